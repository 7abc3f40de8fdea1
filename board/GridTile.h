#pragma once

#include "board/IPlaceable.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Kestrune::Core
{
// A cell of the battle board. It accepts every button; the button itself decides the cell it snaps
// to and whether its footprint fits.
class GridTile : public Engine::Component, public IPlaceable
{
public:
    // The last button placed on the tile; null after Clear or once that button is freed.
    GameButton* CurrentGameButton() const { return _currentGameButton.Get(); }

    bool CanPlace(GameButton& gameButton) override;
    void Place(GameButton& gameButton) override;
    void Clear() override;
    void StartDrag() override {}

private:
    Engine::Ref<GameButton> _currentGameButton;
};
} // namespace Kestrune::Core
