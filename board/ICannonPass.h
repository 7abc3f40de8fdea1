#pragma once

#include <vector>

namespace Kestrune::Core
{
class GameButton;

// The battle's share of a click step. Each ButtonsManager makes one at its creation through the
// factory the battle registers (ButtonsManager::SetCannonPassFactory); making it is when the scene's
// cannons are gathered. The manager owns it and runs it at the end of every click step.
class ICannonPass
{
public:
    virtual ~ICannonPass() = default;
    // Charges every cannon touching a button of the group. `clickedButtons` is the click group in
    // order of discovery, each button once, none null; valid for the call only.
    virtual void ChargeCannons(const std::vector<GameButton*>& clickedButtons) = 0;
};
} // namespace Kestrune::Core
