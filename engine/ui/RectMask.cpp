/*
 * Registers the mask component by name, with no fields of its own.
 */
#include "engine/ui/RectMask.h"

#include "engine/assets/TypeRegistry.h"

namespace Engine
{
namespace
{
const auto registration = ComponentType<RectMask>("RectMask");
}
} // namespace Engine
