/*
 * Steers one drag through three phases: hold until the button is lifted, travel to the drop point,
 * settle there. Start checks the drop point and presses; Step must then be called each frame and
 * moves the finger until End lifts it and resets the drag. _since restarts with each phase, so
 * every timeout counts from that phase's own beginning.
 */
#include "app/bot/BotDrag.h"

#include "app/bot/BattleView.h"
#include "app/bot/BotHand.h"
#include "app/input/ScreenTargets.h"
#include "board/GameButton.h"
#include "board/PlayerController.h"
#include "board/SafeArea.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Kestrune::App
{
// The finger must be up beforehand, because Press ignores a finger already down.
bool BotDrag::Start(BotHand& hand, Engine::Input& input, Core::GameButton& button, Engine::Vector2 from,
                    Core::SafeArea* area, BoardCell cell, float travelSeconds, float margin, double now)
{
    Engine::Vector3 onPlane;
    if (!ScreenTargets::TryGetBoardPoint(from, onPlane)) return false;
    const Engine::Vector3 pivot = button.GetTransform().Position();
    // Built in a local copy, so a failed check leaves the current drag and the finger untouched.
    BotDrag drag;
    drag._active = true;
    drag._toArea = area != nullptr;
    drag._button = &button;
    drag._area = area;
    drag._cell = cell;
    // With the pivot at (3,5) and the finger at (3.2,5.1) the grip is (0.2,0.1); for cell (6,4)
    // the finger then goes to (6.2,4.1).
    drag._grip = {onPlane.x - pivot.x, 0.0f, onPlane.z - pivot.z};
    drag._from = from;
    drag._since = now;
    drag._travelSeconds = travelSeconds;
    Engine::Vector2 to;
    if (!drag.TryGetDropPoint(to) || !ScreenTargets::IsOnScreen(to, margin)) return false;
    *this = drag;
    hand.Press(input, from);
    return true;
}

bool BotDrag::TryGetDropPoint(Engine::Vector2& point) const
{
    if (_toArea)
    {
        // When the area is gone this fails and Step ends the drag; _toArea keeps it from being
        // taken for a drop on the board.
        const Core::SafeArea* area = _area.Get();
        return area && ScreenTargets::TryGetWorldPoint(area->GetTransform().Position(), point);
    }
    // The finger keeps its grip on the button, so the pivot lands on the cell.
    const Engine::Vector3 at{static_cast<float>(_cell.x) + _grip.x, 0.0f,
                             static_cast<float>(_cell.z) + _grip.z};
    return ScreenTargets::TryGetWorldPoint(at, point);
}

bool BotDrag::End(BotHand& hand, Engine::Input& input)
{
    hand.Lift(input);
    Cancel();
    return true;
}

bool BotDrag::Step(BotHand& hand, Engine::Input& input, const Player::PlayerController* player, double now)
{
    if (!_active) return false;
    Core::GameButton* button = _button.Get();
    Engine::Vector2 to;
    // Losing the button, the player or the drop point lifts the finger at once, so it is not left
    // pressed.
    if (!button || !player || !TryGetDropPoint(to)) return End(hand, input);
    const float elapsed = static_cast<float>(now - _since);
    switch (_phase)
    {
    case Phase::Hold:
        // The finger rests until the player input lifts this very button.
        if (player->IsDragging() && BattleView::IsLifted(*button))
        {
            _phase = Phase::Travel;
            _since = now;
            return false;
        }
        return elapsed > HoldTimeout ? End(hand, input) : false;
    case Phase::Travel:
    {
        const float t = std::min(1.0f, elapsed / std::max(_travelSeconds, 1e-3f));
        // The end point is computed afresh each frame, so the slide bends towards it if the camera
        // moves. The floor on the travel time avoids dividing by zero.
        hand.MoveTo(input, _from + (to - _from) * t);
        if (t >= 1.0f)
        {
            _phase = Phase::Settle;
            _since = now;
        }
        return false;
    }
    case Phase::Settle:
    {
        hand.MoveTo(input, to);
        bool settled = true;
        if (!_toArea)
        {
            const Engine::Vector3 p = button->GetTransform().Position();
            const float dx = p.x - static_cast<float>(_cell.x);
            const float dz = p.z - static_cast<float>(_cell.z);
            settled = dx * dx + dz * dz <= SettleDistance * SettleDistance;
        }
        // A drop on an area ends here on the first settling frame. True means only that the finger
        // is up, since a timeout returns it as well.
        return settled || elapsed > SettleTimeout ? End(hand, input) : false;
    }
    }
    return false;
}
} // namespace Kestrune::App
