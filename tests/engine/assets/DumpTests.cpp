/*
 * Checks the JSON that DumpObject and DumpAsset produce for objects of the fixture scene "Game"
 * and for a wallet asset. References and enumeration values are dumped in the notation scene files
 * are read in. The last test relies on that: it puts dumped fields into a new scene file, builds
 * it and compares the second dump with the first.
 */
#include "engine/assets/Dump.h"
#include "tests/engine/assets/AssetTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Engine;
using namespace Testing;
using nlohmann::json;

TEST_F(AssetFileTest, DumpShowsTheObjectWithEveryRegisteredField)
{
    std::unique_ptr<Scene> scene = BuildScene(assets, "Game");
    ASSERT_TRUE(scene);
    const json player = DumpObject(*scene->Find("Player"));
    EXPECT_EQ(player["name"], "Player");
    EXPECT_EQ(player["active"], true);
    EXPECT_EQ(player["position"], json::parse("[1.0, 2.0, 3.0]"));
    EXPECT_EQ(player["children"], json::array());
    ASSERT_EQ(player["components"].size(), 2u) << "the Transform is not listed";

    // Index 0 is the first component after the Transform, because the dump leaves the Transform
    // out of the list.
    const json& mover = player["components"][0];
    EXPECT_EQ(mover["type"], "TestMover");
    const json& fields = mover["fields"];
    // Every registered field, written in the file's own notation.
    std::vector<std::string> names;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        names.push_back(it.key());
    // Registering another field on TestMover changes this count, so the two must be updated
    // together.
    EXPECT_EQ(names.size(), 16u);
    EXPECT_EQ(fields["mode"], "Chase");
    EXPECT_EQ(fields["target"], "Boss");
    EXPECT_EQ(fields["targetTransform"], "Arena/Spawn");
    EXPECT_EQ(fields["wallet"], "data/wallets/Money.json");
    EXPECT_EQ(fields["spawn"], "templates/Enemy.json");
    EXPECT_EQ(fields["waypoints"], json::parse(R"(["Arena/Spawn", "Boss", "Arena"])"));
    EXPECT_EQ(fields["flags"], json::parse("[true, false, true]"));
    EXPECT_EQ(fields["label"], "hero");
    EXPECT_NEAR(fields["tint"][3].get<float>(), 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(fields["facing"][1].get<float>(), 180.0f, 1e-3f);

    // A component reference is written as the path of the object that holds it; the component's
    // type is implied by the field.
    EXPECT_EQ(player["components"][1],
              json::parse(R"({"type": "TestHealth", "fields": {"hp": 10, "partner": "Boss"}})"));

    // Children are dumped with their world position and their own active flag.
    const json boss = DumpObject(*scene->Find("Boss"));
    ASSERT_EQ(boss["children"].size(), 1u);
    EXPECT_EQ(boss["children"][0]["name"], "Body");
    // World position: Boss at (0, 0, 10) plus Body's local (0, 1, 0) gives (0, 1, 10).
    EXPECT_EQ(boss["children"][0]["position"], json::parse("[0.0, 1.0, 10.0]"));
    EXPECT_EQ(DumpObject(*scene->Find("Arena/Gate"))["active"], false);
    // The reference is written as the full path from the scene root, so the copy under Left names
    // its own parent and not the one under Right.
    EXPECT_EQ(DumpObject(*scene->Find("Squad/Left/Body"))["components"][1]["fields"]["target"], "Squad/Left");
}

TEST_F(AssetFileTest, DumpOfAnAssetListsItsTypeNamePathAndFields)
{
    TestWallet* money = assets.Load<TestWallet>("data/wallets/Money.json");
    ASSERT_TRUE(money);
    EXPECT_EQ(DumpAsset(*money), json::parse(R"({"type": "TestWallet", "name": "Money",
        "path": "data/wallets/Money.json",
        "fields": {"walletID": "Money", "startAmount": 25, "hasMax": true, "max": 99}})"));
}

TEST_F(AssetFileTest, ADumpedObjectReadsBackToTheSameDump)
{
    std::unique_ptr<Scene> scene = BuildScene(assets, "Game");
    ASSERT_TRUE(scene);
    // Rebuild the arena and player from their dumped fields: the dump is in the file notation.
    const json player = DumpObject(*scene->Find("Player"));
    json components = json::array();
    for (const json& c : player["components"])
        components.push_back({{"type", c["type"]}, {"fields", c["fields"]}});
    // The player's fields refer to Arena, Arena/Spawn and Boss, and its health names a TestHealth
    // on Boss as partner. The new scene needs those objects and that component, or the references
    // could not be bound and the build would fail.
    const json file = {{"objects",
                        {{{"name", "Player"}, {"components", components}},
                         {{"name", "Arena"}, {"children", {{{"name", "Spawn"}}}}},
                         {{"name", "Boss"}, {"components", {{{"type", "TestHealth"}}}}}}}};
    assets.SetFileText("scenes/Again.json", file.dump());
    std::unique_ptr<Scene> again = BuildScene(assets, "Again");
    ASSERT_TRUE(again);
    json rebuilt = DumpObject(*again->Find("Player"))["components"];
    json original = player["components"];
    // Euler angles pass through a quaternion: equal within float rounding, not bit for bit.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rebuilt[0]["fields"]["facing"][i].get<float>(),
                    original[0]["fields"]["facing"][i].get<float>(), 1e-3f);
    // With the angles checked above, dropping them lets the remaining fields be compared exactly.
    rebuilt[0]["fields"].erase("facing");
    original[0]["fields"].erase("facing");
    EXPECT_EQ(rebuilt, original);
}
