/*
 * Shows one notification and takes it down after its time, on a click or on a long enough drag.
 * Notify starts the routine IENotify, which passes through Appearing, Showing and Disappearing;
 * ForceQuit stops that routine and continues with Dismissing instead. Both ways end in Finish,
 * which hides the popup and reports to the manager.
 */
#include "ui/popups/NotificationPopup.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/WaitForTween.h"
#include "engine/ui/SpriteSizes.h"
#include "ui/popups/NotificationManager.h"

#include <fmt/format.h>

namespace Loomwork::Modules::NotificationSystem
{
namespace
{
const auto registration = Engine::ComponentType<NotificationPopup>("NotificationPopup")
                              .Field("text", &NotificationPopup::text)
                              .Field("iconImage", &NotificationPopup::iconImage)
                              .Field("container", &NotificationPopup::container);
} // namespace

void NotificationPopup::OnCreate()
{
    _animates.Collect(Owner());
    _notificationManager = Owner().GetComponentInParent<NotificationManager>();
    if (!_notificationManager)
        Engine::Log::Warning(
            fmt::format("NotificationPopup '{}' is not below a NotificationManager; it reports "
                        "to the service instance instead",
                        Owner().Name()));
}

void NotificationPopup::Notify(const NotificationData& notificationData, float duration)
{
    // A dismissal or closing animation still running must not hide the new notification when it ends.
    KillSequence();
    _isNotifying = true;
    Owner().SetActive(true);
    // A forced notification can arrive while the previous routine is still waiting; left running,
    // that routine would reach Finish and hide the new message early.
    StopAllRoutines();
    _show = StartRoutine(IENotify(notificationData, duration));
}

// The data is taken by value because a coroutine outlives the call that starts it; a reference
// would dangle, as NotificationManager passes a temporary.
Engine::Routine NotificationPopup::IENotify(NotificationData data, float duration)
{
    Show(data);
    if (!_animates.IsEmpty())
    {
        _phase = Phase::Appearing;
        // Scaled time on purpose: the appear animation waits while the game is paused.
        _sequence = _animates.Join(true);
        co_await Engine::WaitForTween{_sequence};
    }
    _phase = Phase::Showing;
    // The wait counts real time and starts after the appear animation, so a duration of 2 means
    // two full seconds in view, even with the time scale at 0.
    co_await Engine::WaitUnscaledSeconds{duration};
    if (!_animates.IsEmpty())
    {
        _phase = Phase::Disappearing;
        _sequence = _animates.Join(false).SetUnscaled(true);
        co_await Engine::WaitForTween{_sequence};
    }
    Finish();
}

void NotificationPopup::Show(const NotificationData& data)
{
    _notificationData = data;
    if (Engine::Text* label = text.Get()) label->text = data.Text;
    if (Engine::Image* icon = iconImage.Get())
    {
        icon->spriteName = data.Sprite;
        // The popup is reused, so the icon is switched both ways: off for a message without one,
        // on again for the next that has one.
        icon->SetEnabled(!data.Sprite.empty());
        // A sprite of no known size (an icon drawn from SVG at any size) keeps the authored box.
        Engine::Vector2 size;
        // HasCurrent is tested before Current is used. The size itself is not read; the call only
        // tells whether one is known.
        if (!data.Sprite.empty() && Engine::Runtime::HasCurrent() &&
            Engine::Runtime::Current().Service<Engine::SpriteSizes>().TryGetSize(data.Sprite, size))
            icon->SetNativeSize();
    }
    Owner().SetActive(true);
}

void NotificationPopup::ForceQuit()
{
    // A popup that is hidden has nothing to close, and one that is already closing would start its
    // animation over.
    if (_phase == Phase::Hidden || _phase == Phase::Disappearing || _phase == Phase::Dismissing) return;
    // Cleared at once so that further drag events do nothing; the manager's own flag stays set
    // until Finish.
    _isNotifying = false;
    // The routine has to stop here, or it would go on to its own closing animation and a second
    // Finish.
    StopRoutine(_show);
    _show = {};
    KillSequence();
    if (_animates.IsEmpty())
    {
        Finish();
        return;
    }
    _phase = Phase::Dismissing;
    _sequence = _animates.Join(false).SetUnscaled(true).OnComplete(
        [self = Engine::Ref<NotificationPopup>(this)]
        {
            if (self) self->Finish();
        });
}

void NotificationPopup::Finish()
{
    _phase = Phase::Hidden;
    _sequence = {};
    Owner().SetActive(false);
    NotificationManager* manager = _notificationManager.Get();
    // The service instance also steps in when the manager found in OnCreate no longer exists.
    if (!manager) manager = NotificationManager::Instance();
    if (manager) manager->NotificationDone();
    _isNotifying = false;
}

void NotificationPopup::KillSequence()
{
    _sequence.Kill();
    _sequence = {};
}

void NotificationPopup::OnPointerClick(const Engine::PointerEventData& data)
{
    (void)data;
    ForceQuit();
}

void NotificationPopup::OnDrag(const Engine::PointerEventData& data)
{
    if (_isNotifying && data.position.y - data.pressPosition.y > DismissDragPixels) ForceQuit();
}
} // namespace Loomwork::Modules::NotificationSystem
