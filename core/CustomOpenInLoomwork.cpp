/*
 * Registers the component with the type registry, exposing its sprite and text members as fields
 * under those same names.
 */
#include "core/CustomOpenInLoomwork.h"

#include "engine/assets/TypeRegistry.h"

namespace Loomwork::Core
{
namespace
{
const auto registration = Engine::ComponentType<CustomOpenInLoomwork>("CustomOpenInLoomwork")
                              .Field("sprite", &CustomOpenInLoomwork::sprite)
                              .Field("text", &CustomOpenInLoomwork::text);
} // namespace
} // namespace Loomwork::Core
