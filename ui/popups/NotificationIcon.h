#pragma once

#include "engine/animation/RecordCodec.h"
#include "ui/popups/NotificationIconType.h"

#include <string>
#include <tuple>

namespace Loomwork::Modules::NotificationSystem
{
// One entry of the manager's icon table: the picture shown for a kind of notification.
class NotificationIcon
{
public:
    NotificationIconType type = NotificationIconType::Idle;
    // Sprite name (an image path below assets/); empty for none.
    std::string sprite;
};
} // namespace Loomwork::Modules::NotificationSystem

// In files an icon is {"type": "Warning", "sprite": "ui/icons/Warning.png"}.
namespace Engine
{
template <> struct RecordLayout<Loomwork::Modules::NotificationSystem::NotificationIcon>
{
    static constexpr auto Fields()
    {
        using Icon = Loomwork::Modules::NotificationSystem::NotificationIcon;
        return std::tuple{RecordMember("type", &Icon::type), RecordMember("sprite", &Icon::sprite)};
    }
};
} // namespace Engine
