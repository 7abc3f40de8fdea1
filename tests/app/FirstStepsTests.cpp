// The first-run hint of the battle, played through the real command: the three steps, the stored flag,
// and the runs that show no hint.
#include "engine/storage/Storage.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace
{
using Json = nlohmann::json;

constexpr const char* DoneKey = "FirstStepsDoneKey";

class FirstSteps : public testing::Test
{
protected:
    Testing::TempFolder folder{"kestrune-first-steps"};
    std::string DataDir() const { return (folder.Path() / "data").string(); }

    // Dumps the hint before Play, after Play and after each of the three steps.
    Testing::CommandResult Play() const
    {
        const std::string script =
            std::string(KESTRUNE_TEST_DATA_DIR) + "/../app/scenarios/first-steps.jsonl";
        return Testing::RunCommand("run --data-dir " + DataDir() + " --script " + script);
    }
    bool StoredDone() const
    {
        Engine::Storage storage;
        return storage.Open(DataDir()) && storage.Saves().Load(DoneKey, false);
    }
};

Json Child(const Json& dump, const std::string& name)
{
    for (const Json& c : dump.value("children", Json::array()))
        if (c.value("name", "") == name) return c;
    return nullptr;
}

std::string Caption(const Json& hint)
{
    for (const Json& c : Child(hint, "Caption").value("components", Json::array()))
        if (c["type"] == "Text") return c["fields"]["text"];
    return "";
}

bool HandShown(const Json& hint)
{
    return Child(hint, "Hand").value("active", false);
}

Json HandPosition(const Json& hint)
{
    for (const Json& c : Child(hint, "Hand").value("components", Json::array()))
        if (c["type"] == "RectTransform") return c["fields"]["anchoredPosition"];
    return nullptr;
}

TEST_F(FirstSteps, TheHandShowsEachStepUntilItIsDoneThenNeverAgain)
{
    const auto first = Play();
    ASSERT_EQ(first.code, 0) << first.out;
    ASSERT_EQ(first.dumps.size(), 5u) << first.out;
    EXPECT_FALSE(HandShown(first.dumps[0])) << "no hand over the start menu";
    const struct
    {
        const char* after;
        std::string caption;
    } steps[] = {
        {"Play", "Tap the pad to buy a button"},
        {"the purchase", "Drag the button onto a tile"},
        {"the placement", "Tap the button to fire"},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i)
    {
        EXPECT_TRUE(HandShown(first.dumps[i + 1])) << steps[i].after;
        EXPECT_EQ(Caption(first.dumps[i + 1]), steps[i].caption) << steps[i].after;
    }
    EXPECT_NE(HandPosition(first.dumps[1]), HandPosition(first.dumps[3])) << "the hand moves to the button";
    EXPECT_FALSE(HandShown(first.dumps[4])) << "the tap ends the last step";
    EXPECT_NE(first.out.find("[I] First steps done"), std::string::npos) << first.out;
    EXPECT_TRUE(StoredDone());
    // The hint never takes the player's input: the steps were the game's own purchase, drop and shot.
    ASSERT_EQ(first.states.size(), 1u) << first.out;
    EXPECT_EQ(first.states[0]["board"][0]["slot"], "Board/Tiles/Tile13");

    const auto second = Play();
    ASSERT_EQ(second.code, 0) << second.out;
    for (const Json& hint : second.dumps)
        EXPECT_FALSE(HandShown(hint)) << "the second run shows no hint";
    EXPECT_EQ(second.out.find("First steps done"), std::string::npos) << second.out;
}

// A player with progress (past level 1) skips the hint; the flag waits for a finished tour.
TEST_F(FirstSteps, APlayerPastTheFirstLevelSeesNoHint)
{
    {
        Engine::Storage storage;
        ASSERT_TRUE(storage.Open(DataDir()));
        storage.Saves().Save("CurrentLevelKey", 2);
        storage.Saves().Save("CurrentContinuesLevelKey", 2);
    }
    const auto r = Play();
    ASSERT_EQ(r.code, 0) << r.out;
    ASSERT_FALSE(r.dumps.empty()) << r.out;
    for (const Json& hint : r.dumps)
        EXPECT_FALSE(HandShown(hint));
    EXPECT_FALSE(StoredDone());
}
} // namespace
