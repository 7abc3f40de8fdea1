/*
 * Exercises scene loading against a real Runtime with a fake source whose builds need four steps,
 * so progress can be checked frame by frame. The fixture hands that source to the manager before
 * each test, and each load gets its scene from a build the source begins. One journal is passed by
 * reference from the fixture through source and build to the component on the root object, which
 * is how a test sees a scene being destroyed.
 */
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/RecordingComponent.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
// Builds a scene of one object in `steps` slices.
class SlowBuild : public SceneBuild
{
public:
    SlowBuild(std::string name, int index, int steps, std::vector<std::string>& journal)
        : _name(std::move(name)), _index(index), _steps(steps), _journal(journal)
    {
    }
    float Step() override
    {
        // Counts this step before dividing, so four steps give 0.25, 0.5, 0.75 and 1.
        ++_done;
        return static_cast<float>(_done) / static_cast<float>(_steps);
    }
    bool Failed() const override { return false; }
    std::unique_ptr<Scene> Take() override
    {
        auto scene = std::make_unique<Scene>(_name, _index, false);
        scene->CreateObject(_name + "Root").AddComponent<Testing::RecordingComponent>(_journal, _name);
        return scene;
    }

private:
    std::string _name;
    int _index;
    int _steps;
    int _done = 0;
    std::vector<std::string>& _journal;
};

class ListSource : public SceneSource
{
public:
    explicit ListSource(std::vector<std::string>& journal) : _journal(journal) {}
    const std::vector<std::string>& BuildList() const override { return _list; }
    std::unique_ptr<SceneBuild> Begin(const std::string& name, int index) override
    {
        return std::make_unique<SlowBuild>(name, index, 4, _journal);
    }

private:
    std::vector<std::string> _list{"Splash", "Game"};
    std::vector<std::string>& _journal;
};

class SceneManagerTest : public testing::Test
{
protected:
    std::vector<std::string> journal; // outlives the runtime, whose teardown still records
    Runtime runtime;
    // Must stay below runtime: members are initialised in declaration order, and this one calls
    // into it.
    SceneManager& scenes = runtime.Scenes();
    void SetUp() override { scenes.SetSource(std::make_unique<ListSource>(journal)); }
};
} // namespace

TEST_F(SceneManagerTest, AsyncLoadSpansFramesAndHoldsAtNinetyPercentUntilActivated)
{
    ASSERT_TRUE(scenes.LoadSceneNow("Splash"));
    std::vector<std::string> loaded;
    scenes.OnSceneLoaded.Subscribe([&](Scene& s, LoadSceneMode) { loaded.push_back(s.Name()); });
    auto op = scenes.LoadSceneAsync("Game");
    std::vector<float> progress;
    // The bound of 10 frames turns a load that never completes into a failed assertion instead of
    // a hang.
    for (int frame = 0; frame < 10 && !op->IsDone(); ++frame)
    {
        runtime.StepFrame();
        progress.push_back(op->Progress());
    }
    ASSERT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Succeeded());
    ASSERT_EQ(progress.size(), 5u);
    // Building fills the first 90 percent: one step of four gives 0.25 * 0.9 = 0.225 and four give
    // 0.9; the fifth frame activates the scene and reports 1.
    EXPECT_FLOAT_EQ(progress[0], 0.225f);
    EXPECT_FLOAT_EQ(progress[3], 0.9f);
    EXPECT_FLOAT_EQ(progress[4], 1.0f);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Game"}));
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Game");
    EXPECT_EQ(scenes.ActiveScene()->BuildIndex(), 1);
    EXPECT_EQ(scenes.FindObject("SplashRoot"), nullptr);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Splash.Destroy"), journal.end());
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheActiveScene)
{
    ASSERT_TRUE(scenes.LoadSceneNow("Splash"));
    auto op = scenes.LoadSceneAsync(1, LoadSceneMode::Additive);
    while (!op->IsDone())
        runtime.StepFrame();
    EXPECT_EQ(scenes.LoadedScenes().size(), 2u);
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Splash");
}

TEST_F(SceneManagerTest, UnknownSceneFailsAtOnceWithAnError)
{
    LogCapture log;
    auto byName = scenes.LoadSceneAsync("Nope");
    // The source lists two scenes, so 7 is out of range. No frame is stepped, so both operations
    // must come back already finished.
    auto byIndex = scenes.LoadSceneAsync(7);
    EXPECT_TRUE(byName->IsDone());
    EXPECT_FALSE(byName->Succeeded());
    EXPECT_TRUE(byIndex->IsDone());
    EXPECT_TRUE(log.Contains("'Nope' couldn't be loaded", LogLevel::Error));
    EXPECT_TRUE(log.Contains("build index 7", LogLevel::Error));
}
