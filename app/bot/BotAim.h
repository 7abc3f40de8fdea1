#pragma once

#include "engine/math/Vector2.h"
#include "engine/physics/LayerMask.h"

namespace Kestrune::Core
{
class GameButton;
}

namespace Kestrune::Player
{
class PlayerController;
}

namespace Kestrune::App
{
// Where a finger lands on a game button: a screen point whose cast from the main camera, the sphere cast
// the player input makes through the pointer, finds that very button first. A button half hidden by
// another in front of it is touched where it shows.
class BotAim
{
public:
    // Tries the top of the visual's centre, of the collider and of each footprint cell, and hands back
    // the first that is on the screen (`margin` pixels inside its edges) and hits the button on `mask`.
    static bool TryAim(const Player::PlayerController& player, const Core::GameButton& button,
                       Engine::LayerMask mask, float margin, Engine::Vector2& point);
    // Whether the player input's cast through `point` on `mask` finds `button` (or a child of it) first.
    static bool HitsButton(const Player::PlayerController& player, Engine::Vector2 point,
                           const Core::GameButton& button, Engine::LayerMask mask);
};
} // namespace Kestrune::App
