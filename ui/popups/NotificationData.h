#pragma once

#include <string>
#include <utility>

namespace Loomwork::Modules::NotificationSystem
{
// What one notification shows: the message and its icon.
struct NotificationData
{
    NotificationData() = default;
    NotificationData(std::string text, std::string sprite) : Text(std::move(text)), Sprite(std::move(sprite))
    {
    }

    // The message.
    std::string Text;
    // The icon's sprite name; empty when the kind has no icon.
    std::string Sprite;
};
} // namespace Loomwork::Modules::NotificationSystem
