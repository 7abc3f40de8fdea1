#pragma once

#include "core/ISetup.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "ui/popups/NotificationIcon.h"
#include "ui/popups/NotificationIconType.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Loomwork::Modules::NotificationSystem
{
class NotificationPopup;

// The notification service: shows a short message with an icon in its one popup. There is no
// queue: while a notification shows (or still disappears) a normal request is dropped without a
// trace, and a forced one replaces it at once.
//
// Choices: a request with no popup set is refused with a warning (IsNotifying stays as it was). A
// duration that is negative or not a number shows for 0 seconds, with a warning; an infinite one
// shows until the player dismisses it.
class NotificationManager : public Engine::Component, public Core::ISetup
{
public:
    // The popup, below this manager in the hierarchy.
    Engine::Ref<NotificationPopup> notificationPopup;
    // Icons by kind; for a kind listed twice the first entry counts.
    std::vector<NotificationIcon> icons;

    // The service set up last; null before Setup and once it is freed.
    static NotificationManager* Instance() { return s_instance.Get(); }
    // A notification is showing or still disappearing.
    bool IsNotifying() const { return _isNotifying; }

    // Takes Instance, builds the icon table and hides the popup.
    void Setup(Core::LoomworkManager& loomworkManager) override;
    // Shows `text` for `duration` seconds of real time with the icon of `type`; see the class comment.
    void Notify(std::string_view text, float duration = 2.0f,
                NotificationIconType type = NotificationIconType::Idle, bool force = false);
    // The popup's report that it is hidden again.
    void NotificationDone() { _isNotifying = false; }
    // The sprite of a kind; false (and `sprite` empty) for a kind without an icon.
    bool TryGetIcon(NotificationIconType type, std::string& sprite) const;

private:
    static inline Engine::Ref<NotificationManager> s_instance;
    bool _isNotifying = false;
    std::unordered_map<NotificationIconType, std::string> _iconsDic;
};
} // namespace Loomwork::Modules::NotificationSystem
