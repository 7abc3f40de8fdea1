#include "battle/health/Health.h"
#include "battle/waves/LevelCatalogue.h"
#include "battle/waves/LevelContent.h"
#include "battle/waves/LevelWaves.h"
#include "tests/battle/waves/WaveFixture.h"

#include <fmt/format.h>

using BattleTesting::WaveTest;
using Kestrune::Core::DamageData;
using Kestrune::Core::Health;
using Kestrune::World::LevelCatalogue;
using Kestrune::World::LevelContent;
using Kestrune::World::LevelWaves;

namespace
{
std::string LevelJson(const std::string& healthScale, const std::string& rewardScale)
{
    return fmt::format(R"({{"type": "LevelWaves", "fields": {{"waves": ["test/Wave1.json"],
                          "healthScale": {}, "rewardScale": {}}}}})",
                       healthScale, rewardScale);
}

std::string CatalogueJson(const std::string& level, const std::string& healthGrowth,
                          const std::string& rewardGrowth)
{
    return fmt::format(R"({{"type": "LevelCatalogue", "fields": {{"levels": ["{}"],
                          "repeatLast": 1, "healthGrowth": {}, "rewardGrowth": {}}}}})",
                       level, healthGrowth, rewardGrowth);
}
} // namespace

// A factor outside its range would make enemies that never die (a health factor of 0), pay billions
// for a kill (a reward factor of -1e9), or turn the generated levels so (a negative growth): each is a
// load error that names the file and the field, and nothing of the file is used.
TEST_F(WaveTest, LevelFactorsOutsideTheirRangeAreLoadErrorsNamingTheField)
{
    const struct
    {
        std::string health, reward, healthGrowth, rewardGrowth;
        std::string error; // empty: loads
    } cases[] = {
        {"1", "1", "0", "0", ""},
        {"0.1", "100", "1", "0", ""},
        {"0", "1", "0", "0", "/fields/healthScale: 0 is outside the allowed 0.1 to 100"},
        {"-2", "1", "0", "0", "/fields/healthScale: -2 is outside the allowed 0.1 to 100"},
        {"1", "-1e9", "0", "0", "/fields/rewardScale: -1e+09 is outside the allowed 0.1 to 100"},
        {"1", "100.5", "0", "0", "/fields/rewardScale: 100.5 is outside the allowed 0.1 to 100"},
        {"1e300", "1", "0", "0", "/fields/healthScale: number out of range"},
        {"\"x\"", "1", "0", "0", "/fields/healthScale: expected a number"},
        {"1", "1", "-0.5", "0", "/fields/healthGrowth: -0.5 is outside the allowed 0 to 1"},
        {"1", "1", "0", "2", "/fields/rewardGrowth: 2 is outside the allowed 0 to 1"},
    };
    int file = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(fmt::format("{} {} {} {}", c.health, c.reward, c.healthGrowth, c.rewardGrowth));
        // Files are read once a run: every case has its own.
        ++file;
        const std::string level = fmt::format("test/Level{}.json", file);
        const std::string levels = fmt::format("test/Levels{}.json", file);
        Serve(level, LevelJson(c.health, c.reward));
        Serve(levels, CatalogueJson(level, c.healthGrowth, c.rewardGrowth));
        log.Clear();
        const LevelCatalogue* catalogue = assets.Load<LevelCatalogue>(levels);
        if (c.error.empty())
        {
            ASSERT_NE(catalogue, nullptr);
            EXPECT_TRUE(log.Lines().empty());
            continue;
        }
        EXPECT_EQ(catalogue, nullptr);
        // The growths are the catalogue's fields, the scales the level's.
        const bool growth = c.error.find("Growth") != std::string::npos;
        const std::string expected = (growth ? levels : level) + ": " + c.error;
        EXPECT_TRUE(Logged(expected)) << expected << (log.Lines().empty() ? "" : "\n" + log.Lines()[0].text);
    }
}

// A factor that leaves a fraction (15 hit points x 2.668 is 40.02) would leave 0.02 after eight hits of
// 5. The level content rounds scaled health to whole hit points, and the eighth hit kills.
TEST_F(WaveTest, ScaledHealthIsWholeAndFallsToItsLastHit)
{
    const struct
    {
        float scale;
        float health; // the foe has 10
        int hitsOfFive;
    } cases[] = {{4.002f, 40.0f, 8}, {1.55f, 16.0f, 4}, {0.1f, 1.0f, 1}, {1.0f, 10.0f, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scale);
        LevelWaves level;
        level.waves.push_back(LoadTemplate("test/Wave1.json"));
        level.healthScale = c.scale;
        level.rewardScale = 1.5f;
        LevelCatalogue catalogue;
        catalogue.levels.push_back(&level);
        MakeManagers({});
        Make("Content",
             [&](Engine::SceneObject& o)
             {
                 auto& content = o.AddComponent<LevelContent>();
                 content.waveManager = waves;
                 content.catalogue = &catalogue;
             });
        waves->SpawnNextWave();
        ASSERT_NE(waves->CurrentWave(), nullptr);
        const auto alive = waves->CurrentWave()->AllAliveEnemies();
        ASSERT_EQ(alive.size(), 1u);
        Health& health = *alive[0]->Owner().GetComponent<Health>();
        EXPECT_FLOAT_EQ(health.maxHealth, c.health);
        EXPECT_FLOAT_EQ(health.CurrentHealth(), c.health);
        EXPECT_EQ(alive[0]->reward, 6);
        for (int hit = 1; hit <= c.hitsOfFive; ++hit)
        {
            EXPECT_TRUE(health.IsAlive()) << "before hit " << hit;
            health.Damage(DamageData(5, nullptr));
        }
        EXPECT_FALSE(health.IsAlive());
        EXPECT_EQ(waves->CurrentWave()->AllAliveEnemies().size(), 0u);
    }
}
