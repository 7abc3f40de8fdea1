#pragma once

namespace Kestrune::Core
{
class GameButton;

// A slot a game button can be dropped on (a grid tile, a safe area). Implemented by components only.
class IPlaceable
{
public:
    virtual ~IPlaceable() = default;
    // Whether the slot accepts `gameButton` now.
    virtual bool CanPlace(GameButton& gameButton) = 0;
    // Takes the button.
    virtual void Place(GameButton& gameButton) = 0;
    // Forgets the button it holds.
    virtual void Clear() = 0;
    // The button it holds is being lifted.
    virtual void StartDrag() = 0;
};
} // namespace Kestrune::Core
