/*
 * Checks the data of the battle assets, not their behaviour in play. The first test walks the
 * battle folder and loads each JSON file in it; the second reads components straight from template
 * prototypes, without cloning them or stepping a frame.
 */
#include "battle/cannons/Cannon.h"
#include "battle/enemies/Enemy.h"
#include "battle/health/Health.h"
#include "engine/assets/Asset.h"
#include "tests/battle/BattleFixture.h"

#include <filesystem>
#include <set>
#include <tuple>

using Kestrune::World::Cannon;
using Kestrune::World::Enemy;

namespace
{
using BattleTemplatesTest = BattleTesting::BattleTest;
} // namespace

TEST_F(BattleTemplatesTest, EveryBattleFileLoadsWithoutErrors)
{
    const std::filesystem::path root(KESTRUNE_ASSETS_DIR);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "templates" / "battle"))
    {
        if (entry.path().extension() != ".json") continue;
        ++files;
        // Turns the entry into a path relative to the assets root with forward slashes on every
        // platform, the form used elsewhere, as in "templates/battle/enemies/Grunt.json".
        const std::string path = std::filesystem::relative(entry.path(), root).generic_string();
        SCOPED_TRACE(path);
        // The name of the file's own folder picks the loader: files directly in a "sounds" folder
        // are loaded as assets, the others as templates.
        if (entry.path().parent_path().filename() == "sounds")
            EXPECT_NE(assets.LoadAsset(path), nullptr);
        else
            EXPECT_TRUE(LoadTemplate(path).IsSet());
    }
    // Without this, a folder with no JSON files would pass with nothing checked.
    EXPECT_GT(files, 0);
    EXPECT_FALSE(log.Contains("", Engine::LogLevel::Error));
}

TEST_F(BattleTemplatesTest, EnemyKindsDifferInHealthSpeedAndReward)
{
    // Sets drop duplicates, so a size of 3 proves that all three kinds differ; if two kinds shared
    // a speed, `speeds` would hold 2.
    std::set<float> healths, speeds;
    std::set<int> rewards;
    for (const char* kind : {"Grunt", "Runner", "Brute"})
    {
        const Engine::Template t = LoadTemplate(std::string("templates/battle/enemies/") + kind + ".json");
        ASSERT_TRUE(t.IsSet());
        const Enemy* enemy = t.Prototype()->GetComponent<Enemy>();
        const auto* health = t.Prototype()->GetComponent<Kestrune::Core::Health>();
        // Stops the test here on a missing component, since the lines below dereference both
        // pointers.
        ASSERT_TRUE(enemy && health) << kind;
        EXPECT_TRUE(t.Prototype()->CompareTag("Enemy")) << kind;
        EXPECT_EQ(enemy->health.Get(), health) << kind;
        healths.insert(health->maxHealth);
        speeds.insert(enemy->speed);
        rewards.insert(enemy->reward);
    }
    EXPECT_EQ(healths.size(), 3u);
    EXPECT_EQ(speeds.size(), 3u);
    EXPECT_EQ(rewards.size(), 3u);

    const Cannon* autoCannon =
        LoadTemplate("templates/battle/cannons/AutoCannon.json").Prototype()->GetComponent<Cannon>();
    const Cannon* fillCannon =
        LoadTemplate("templates/battle/cannons/FillCannon.json").Prototype()->GetComponent<Cannon>();
    ASSERT_TRUE(autoCannon && fillCannon);
    EXPECT_EQ(autoCannon->cannonType, Cannon::CannonType::AutoShoot);
    EXPECT_EQ(fillCannon->cannonType, Cannon::CannonType::FillShoot);
}
