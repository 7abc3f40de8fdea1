#pragma once

#include <cstdint>

namespace Loomwork::Modules::NotificationSystem
{
// The kind of icon a notification shows; the manager maps each kind to a sprite.
enum class NotificationIconType : std::int32_t
{
    Idle = 0,
    Warning = 1
};
} // namespace Loomwork::Modules::NotificationSystem
