#pragma once

#include "engine/math/Vector2.h"

#include <cstdint>
#include <vector>

namespace Loomwork::UI
{
class ActionButton;
}

namespace Kestrune::App
{
class GameHost;

// The bot's hand on the menus of a windowed game: once the start menu has settled it presses Play, and
// after a battle the win or lose panel's button that plays on (Again), so a bot left in a window plays
// level after level until the window closes. It taps through the Input like a finger; a press that
// changed nothing is tried again a few seconds later.
class MenuPresser
{
public:
    // Seconds of unscaled time a menu is left to open (its fade) before the press.
    static constexpr double SettleSeconds = 1.0;
    // Seconds after a press that changed nothing before the next try.
    static constexpr double RetrySeconds = 3.0;

    // Called before each frame, with the window's events already in the Input.
    void BeforeFrame(GameHost& host);

private:
    const void* _manager = nullptr; // the game manager last seen (a new scene brings a new one)
    int _state = -1;
    double _since = 0.0;
    double _pressedAt = -1.0;
    bool _fingerDown = false;
    Engine::Vector2 _at;
    std::vector<Loomwork::UI::ActionButton*> _buttons;
};
} // namespace Kestrune::App
