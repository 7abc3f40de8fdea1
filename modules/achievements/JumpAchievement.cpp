/*
 * Adds a persistent jump counter to the base achievement, whose Setup and Save run first and
 * handle the reached flag.
 */
#include "modules/achievements/JumpAchievement.h"

#include "engine/assets/TypeRegistry.h"
#include "modules/shared/SaveStoreAccess.h"

#include <limits>

namespace Loomwork::Modules::AchievementSystem
{
namespace
{
const auto registration = Engine::AssetType<JumpAchievement>("JumpAchievement")
                              .Field("achievementName", &JumpAchievement::achievementName)
                              .Field("description", &JumpAchievement::description)
                              .Field("jumpCount", &JumpAchievement::jumpCount);
} // namespace

void JumpAchievement::Setup(AchievementManager& achievementManager)
{
    Achievement::Setup(achievementManager);
    // Must follow the base Setup, which loads the flag tested here.
    if (IsAchieved()) return;
    _jumpedCount = 0;
    Engine::SaveStore* store = nullptr;
    if (Shared::SaveStoreAccess::TryGetSaveStore("JumpAchievement " + achievementName, store))
        _jumpedCount = store->Load(JumpCount, 0);
}

void JumpAchievement::AddJump()
{
    if (IsAchieved()) return;
    // Stops at the largest int, since overflowing a signed int is undefined. With jumpCount 20 and
    // 19 jumps loaded, the next call makes 20 and completes.
    if (_jumpedCount < std::numeric_limits<int>::max()) ++_jumpedCount;
    if (_jumpedCount >= jumpCount) Complete();
    // Set for jumps that complete nothing as well, so partial progress is saved.
    _hasChanged = true;
}

void JumpAchievement::Save()
{
    Achievement::Save();
    if (!_hasChanged) return;
    Engine::SaveStore* store = nullptr;
    if (Shared::SaveStoreAccess::TryGetSaveStore("JumpAchievement " + achievementName, store))
        store->Save(JumpCount, _jumpedCount);
}
} // namespace Loomwork::Modules::AchievementSystem
