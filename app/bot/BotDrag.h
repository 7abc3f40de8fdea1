#pragma once

#include "app/bot/BoardModel.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine
{
class Input;
}

namespace Kestrune::Core
{
class GameButton;
class SafeArea;
} // namespace Kestrune::Core

namespace Kestrune::Player
{
class PlayerController;
}

namespace Kestrune::App
{
class BotHand;

// One drag of a game button, steered a frame at a time: the finger rests on the button until the player
// input has lifted it, slides to the drop point, and lifts there; for a drop on the board it first waits
// for the button, which trails the finger, to come over its cell (the drop takes the cell under the
// button). Drop points are recomputed every frame through the main camera.
class BotDrag
{
public:
    // Seconds the finger rests on the button for its drag to start, and at the drop point for the button
    // to catch up, before the drag is given up (the finger lifted where it is).
    static constexpr float HoldTimeout = 0.8f;
    static constexpr float SettleTimeout = 2.0f;
    // How close, world units on the board plane, a dragged button must come to its cell before the drop.
    static constexpr float SettleDistance = 0.2f;

    bool IsActive() const { return _active; }
    // Puts the finger down at `from` on `button` (a point BotAim found), for a drop on `area`, or on the
    // board with the button's pivot at `cell` when `area` is null; the slide takes `travelSeconds`.
    // False, touching nothing, when the drop point is not on the screen (`margin` pixels inside it).
    bool Start(BotHand& hand, Engine::Input& input, Core::GameButton& button, Engine::Vector2 from,
               Core::SafeArea* area, BoardCell cell, float travelSeconds, float margin, double now);
    // One frame of the drag (unscaled seconds `now`). True when it has just ended: the finger is up.
    bool Step(BotHand& hand, Engine::Input& input, const Player::PlayerController* player, double now);
    // Forgets the drag (the caller has lifted the finger).
    void Cancel() { *this = BotDrag(); }

private:
    enum class Phase
    {
        Hold,
        Travel,
        Settle
    };

    bool TryGetDropPoint(Engine::Vector2& point) const;
    bool End(BotHand& hand, Engine::Input& input);

    bool _active = false;
    bool _toArea = false; // the drop goes on `_area`, otherwise on the board at `_cell`
    Phase _phase = Phase::Hold;
    Engine::Ref<Core::GameButton> _button;
    Engine::Ref<Core::SafeArea> _area;
    BoardCell _cell;
    Engine::Vector3 _grip; // board-plane offset from the button's pivot to the finger
    Engine::Vector2 _from; // where the finger went down, pixels
    double _since = 0.0;   // unscaled seconds the phase began
    float _travelSeconds = 0.0f;
};
} // namespace Kestrune::App
