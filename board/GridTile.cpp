/*
 * Keeps a reference to the last button placed on a board cell; a new placement overwrites the old
 * one, with no merging or refusal.
 */
#include "board/GridTile.h"

#include "board/GameButton.h"
#include "engine/assets/TypeRegistry.h"

namespace Kestrune::Core
{
namespace
{
const auto registration = Engine::ComponentType<GridTile>("GridTile");
} // namespace

bool GridTile::CanPlace(GameButton& gameButton)
{
    (void)gameButton;
    return true;
}

void GridTile::Place(GameButton& gameButton)
{
    _currentGameButton = &gameButton;
}

void GridTile::Clear()
{
    _currentGameButton.Reset();
}
} // namespace Kestrune::Core
