#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenSequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/popups/NotificationData.h"
#include "ui/popups/PopupAnimations.h"

namespace Loomwork::Modules::NotificationSystem
{
class NotificationManager;

// The popup of the notification service. Notify shows a message: the appear animation (every
// IAnimate on the popup and its active descendants, joined; on scaled time, so it waits while the
// game is paused), `duration` seconds of real time, the disappear animation (real time), then the
// popup hides and tells its manager. A tap, or a drag upwards by more than 20 pixels, dismisses it
// early through the disappear animation (real time).
//
// Choices: a forced notification that arrives while a dismissal or the closing animation runs
// cancels that animation's end, so the new notification is not hidden by it. A tap or drag while
// the popup is already going away does nothing (the closing animation is not restarted). A
// notification without an icon hides the icon image instead of drawing it blank.
class NotificationPopup : public Engine::Component,
                          public Engine::IPointerClickHandler,
                          public Engine::IDragHandler
{
public:
    // A drag dismisses once the pointer is more than this far above where it was pressed, pixels.
    static constexpr float DismissDragPixels = 20.0f;

    // Shows the message.
    Engine::Ref<Engine::Text> text;
    // Shows the icon, sized to the sprite.
    Engine::Ref<Engine::Image> iconImage;
    // The popup's frame (layout only).
    Engine::Ref<Engine::RectTransform> container;

    // Shows `notificationData` for `duration` seconds of real time, replacing what shows now.
    void Notify(const NotificationData& notificationData, float duration = 2.0f);
    // Dismisses: the disappear animation, then hidden. Ignored while hidden or already going away.
    void ForceQuit();
    // Showing and not yet being dismissed or disappearing by itself.
    bool IsNotifying() const { return _isNotifying; }
    // The notification shown last.
    const NotificationData& CurrentNotification() const { return _notificationData; }

    void OnPointerClick(const Engine::PointerEventData& data) override;
    void OnDrag(const Engine::PointerEventData& data) override;

protected:
    void OnCreate() override;

private:
    enum class Phase
    {
        Hidden,
        Appearing,
        Showing,
        Disappearing,
        Dismissing
    };
    Engine::Routine IENotify(NotificationData data, float duration);
    void Show(const NotificationData& data);
    // Hides the popup and reports the end to the manager.
    void Finish();
    void KillSequence();

    NotificationData _notificationData;
    Engine::Ref<NotificationManager> _notificationManager;
    UI::PopupAnimations _animates;
    bool _isNotifying = false;
    Phase _phase = Phase::Hidden;
    // The appear, disappear or dismiss sequence running now (killed when a notification replaces it).
    Engine::TweenSequence _sequence;
    Engine::RoutineHandle _show;
};
} // namespace Loomwork::Modules::NotificationSystem
