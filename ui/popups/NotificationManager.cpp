/*
 * Takes notification requests, looks up the icon for each kind and hands message and duration to
 * one NotificationPopup. Setup copies the icon list into a map, so later changes to the list count
 * only after another Setup. Notify closes the gate by setting _isNotifying, and the popup opens it
 * again through NotificationDone.
 */
#include "ui/popups/NotificationManager.h"

#include "core/LoomworkManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "ui/popups/NotificationData.h"
#include "ui/popups/NotificationPopup.h"

#include <cmath>
#include <fmt/format.h>

namespace Loomwork::Modules::NotificationSystem
{
namespace
{
const auto registration = Engine::ComponentType<NotificationManager>("NotificationManager")
                              .Field("notificationPopup", &NotificationManager::notificationPopup)
                              .Field("icons", &NotificationManager::icons);
} // namespace

void NotificationManager::Setup(Core::LoomworkManager& loomworkManager)
{
    (void)loomworkManager;
    s_instance = this;
    _iconsDic.clear();
    // try_emplace leaves an existing key alone, which is what makes the first entry of a kind win;
    // plain assignment would keep the last.
    for (const NotificationIcon& icon : icons)
        _iconsDic.try_emplace(icon.type, icon.sprite);
    if (NotificationPopup* popup = notificationPopup.Get())
        popup->Owner().SetActive(false);
    else
        Engine::Log::Warning(
            fmt::format("NotificationManager on '{}': no notification popup is set", Owner().Name()));
}

bool NotificationManager::TryGetIcon(NotificationIconType type, std::string& sprite) const
{
    const auto it = _iconsDic.find(type);
    if (it == _iconsDic.end())
    {
        sprite.clear();
        return false;
    }
    sprite = it->second;
    return true;
}

void NotificationManager::Notify(std::string_view text, float duration, NotificationIconType type, bool force)
{
    if (!force && _isNotifying) return;
    NotificationPopup* popup = notificationPopup.Get();
    if (!popup)
    {
        Engine::Log::Warning(fmt::format("NotificationManager on '{}': no notification popup to show \"{}\"",
                                         Owner().Name(), text));
        return;
    }
    // Written as a negated comparison because any comparison with NaN is false: -1 and NaN both
    // end up as 0, while infinity passes.
    if (!(duration >= 0.0f))
    {
        Engine::Log::Warning(
            fmt::format("NotificationManager: duration {} of \"{}\" is not a number of seconds; "
                        "0 is used",
                        duration, text));
        duration = 0.0f;
    }
    // Set before the popup is called, so a NotificationDone that arrives during the call is not
    // overwritten.
    _isNotifying = true;
    std::string sprite;
    // The result is not needed: a kind without an icon leaves the name empty, and the popup then
    // turns its icon off.
    TryGetIcon(type, sprite);
    popup->Notify(NotificationData(std::string(text), std::move(sprite)), duration);
    if (Core::LoomworkManager::DebugMode())
        Engine::Log::Info(fmt::format("Notification => <color=White>{}</color>", text));
}
} // namespace Loomwork::Modules::NotificationSystem
