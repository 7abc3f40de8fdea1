/*
 * Registers the settings asset type with the engine and ties four field names to its members,
 * whose initial values are the defaults set in the class.
 */
#include "core/LoomworkSettings.h"

#include "engine/assets/TypeRegistry.h"

namespace Loomwork::Core
{
namespace
{
const auto registration = Engine::AssetType<LoomworkSettings>("LoomworkSettings")
                              .Field("gameName", &LoomworkSettings::gameName)
                              .Field("privacyPolicy", &LoomworkSettings::privacyPolicy)
                              .Field("instagramLink", &LoomworkSettings::instagramLink)
                              .Field("facebookLink", &LoomworkSettings::facebookLink);
} // namespace
} // namespace Loomwork::Core
