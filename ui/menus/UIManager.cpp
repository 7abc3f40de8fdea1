/*
 * Registers UIManager as a component type under its own name.
 */
#include "ui/menus/UIManager.h"

#include "engine/assets/TypeRegistry.h"

namespace Loomwork::UI
{
namespace
{
const auto registration = Engine::ComponentType<UIManager>("UIManager");
} // namespace
} // namespace Loomwork::UI
