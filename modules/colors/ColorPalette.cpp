/*
 * Registers ColorPalette as an asset type with its two colours as named fields, by initialising a
 * file-local constant.
 */
#include "modules/colors/ColorPalette.h"

#include "engine/assets/TypeRegistry.h"

namespace Loomwork::Modules::ColorSystem
{
namespace
{
const auto registration = Engine::AssetType<ColorPalette>("ColorPalette")
                              .Field("playerColor", &ColorPalette::playerColor)
                              .Field("backgroundColor", &ColorPalette::backgroundColor);
} // namespace
} // namespace Loomwork::Modules::ColorSystem
