/*
 * Tests building a scene from JSON in small steps, first by driving JsonSceneBuild directly and
 * then through the scene manager's asynchronous load. A build reads the file, checks it, creates
 * objects in slices and binds references, with progress rising to 1, after which Take hands over
 * the scene once. An error in one object fails the whole build and leaves no scene. The last test
 * covers the list of scene names that JsonSceneSource reads from build.json.
 */
#include "engine/assets/JsonSceneBuild.h"
#include "engine/assets/JsonSceneSource.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/assets/AssetTestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Testing;

namespace
{
// A scene of `count` root objects, each with a health; object `badAt` (if any) has a wrong value.
std::string CrowdScene(int count, int badAt = -1)
{
    // Object i is named "O" plus i and has hp i, so i = 2 gives "O2" with hp 2. The default badAt
    // of -1 matches no index; a matching one gets the JSON string "lots" where an integer is
    // needed.
    std::string objects;
    for (int i = 0; i < count; ++i)
    {
        const std::string hp = i == badAt ? "\"lots\"" : std::to_string(i);
        objects += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) +
                   R"(", "components": [{"type": "TestHealth", "fields": {"hp": )" + hp + "}}]}";
    }
    return R"({"objects": [)" + objects + "]}";
}

class SceneBuildTest : public AssetFileTest
{
protected:
    // The base fixture is set up first, then its build list is replaced. Positions in the list are
    // the build indices the tests use: Crowd is 1 and Broken is 2.
    void SetUp() override
    {
        AssetFileTest::SetUp();
        assets.SetFileText("build.json", R"({"scenes": ["Start", "Crowd", "Broken"]})");
        assets.SetFileText("scenes/Crowd.json", CrowdScene(200));
        assets.SetFileText("scenes/Broken.json", CrowdScene(200, 150));
    }
};
} // namespace

TEST_F(SceneBuildTest, BuildsInSlicesWithRisingProgress)
{
    JsonSceneBuild build(assets, "Crowd", 1);
    build.SetObjectsPerStep(16);
    std::vector<float> progress;
    // Runs until the build fails or reports 1. The empty check must come first, since back() on an
    // empty vector is undefined.
    while (!build.Failed() && (progress.empty() || progress.back() < 1.0f))
    {
        EXPECT_EQ(build.Take(), nullptr) << "not ready before the progress reaches 1";
        progress.push_back(build.Step());
        // Ends the test if progress never reaches 1, which would otherwise loop forever.
        ASSERT_LT(progress.size(), 100u);
    }
    ASSERT_FALSE(build.Failed());
    // Parse, check, 200 / 16 = 13 slices of objects, bind references.
    EXPECT_EQ(progress.size(), 16u);
    // Reading the file brings progress to 0.05 and checking it to 0.1; the remaining 0.9 is shared
    // by the object slices and the binding.
    EXPECT_FLOAT_EQ(progress[0], 0.05f);
    EXPECT_FLOAT_EQ(progress[1], 0.1f);
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i], progress[i - 1]) << "step " << i;
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    std::unique_ptr<Scene> scene = build.Take();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->Name(), "Crowd");
    EXPECT_EQ(scene->BuildIndex(), 1);
    EXPECT_EQ(scene->Roots().size(), 200u);
    EXPECT_EQ(build.Take(), nullptr) << "taken once";
    EXPECT_TRUE(TestHealth::Created().empty()) << "a built scene is not live";
}

TEST_F(SceneBuildTest, SceneManagerLoadsAsynchronouslyOverSeveralFrames)
{
    auto source = std::make_unique<JsonSceneSource>(assets);
    // Set before the source is moved into the scene manager. 200 objects at 20 a step make 10
    // slices; with reading, checking and binding that is 13 steps, which is why the test can
    // expect more than 10 frames.
    source->SetObjectsPerStep(20);
    runtime.Scenes().SetSource(std::move(source));
    auto operation = runtime.Scenes().LoadSceneAsync("Crowd");
    int frames = 0;
    float last = -1.0f;
    while (!operation->IsDone() && frames < 100)
    {
        runtime.StepFrame();
        ++frames;
        EXPECT_GE(operation->Progress(), last);
        last = operation->Progress();
        if (!operation->IsDone())
        {
            // Until the scene is activated, progress is held at 0.9 or below, so a loading bar
            // cannot show a finished load too early.
            EXPECT_LE(operation->Progress(), 0.9f);
            EXPECT_TRUE(TestHealth::Created().empty()) << "nothing wakes before the scene is activated";
        }
    }
    EXPECT_TRUE(operation->Succeeded());
    EXPECT_GT(frames, 10);
    ASSERT_TRUE(runtime.Scenes().ActiveScene());
    EXPECT_EQ(runtime.Scenes().ActiveScene()->Name(), "Crowd");
    EXPECT_EQ(TestHealth::Created().size(), 200u);
    // Entries have the form name:hp and follow file order, so the last of the 200 is object 199
    // with hp 199.
    EXPECT_EQ(TestHealth::Created()[199], "O199:199");
}

TEST_F(SceneBuildTest, AnErrorPartWayFailsTheWholeLoad)
{
    JsonSceneBuild build(assets, "Broken", 2);
    // Slices cover objects 0 to 49, 50 to 99, 100 to 149 and 150 to 199, so the bad object is the
    // first of the last slice, after 150 good ones have been built.
    build.SetObjectsPerStep(50);
    int steps = 0;
    while (!build.Failed() && steps < 100)
    {
        ++steps;
        if (build.Step() >= 1.0f) break;
    }
    EXPECT_TRUE(build.Failed());
    // Read, check, and four slices: the fourth meets object 150.
    EXPECT_EQ(steps, 6);
    EXPECT_EQ(build.Take(), nullptr);
    ASSERT_EQ(build.Errors().size(), 1u);
    EXPECT_EQ(build.Errors()[0].Text(),
              "scenes/Broken.json: /objects/150/components/0/fields/hp: expected an integer");

    // The same file through the scene manager: the operation must still finish, or a caller
    // waiting on IsDone would wait forever, and it must leave neither a scene nor a created
    // component.
    runtime.Scenes().SetSource(std::make_unique<JsonSceneSource>(assets));
    auto operation = runtime.Scenes().LoadSceneAsync("Broken");
    for (int frame = 0; frame < 100 && !operation->IsDone(); ++frame)
        runtime.StepFrame();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Succeeded());
    EXPECT_EQ(runtime.Scenes().FindScene("Broken"), nullptr);
    EXPECT_TRUE(TestHealth::Created().empty());
}

TEST_F(SceneBuildTest, BuildListMustBeWellFormed)
{
    // A null error marks a list that must be accepted. A malformed list is refused as a whole and
    // reads as empty, even when its other names are good. A repeated name is reported at its
    // second place, so ["A", "A"] points at /scenes/1.
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"scenes": ["A", "B"]})", nullptr},
        {R"({"scenes": "A"})", "build.json: /scenes: expected an array of scene names"},
        {R"({"scenes": ["A", ""]})", "build.json: /scenes/1: expected a scene name"},
        {R"({"scenes": ["A", "A"]})", "build.json: /scenes/1: 'A' is listed twice"},
        {R"({"levels": []})", "build.json: /levels: unknown key 'levels' (the build list has \"scenes\")"},
        {"{",
         "build.json: line 1, column 2: syntax error while parsing object key - unexpected end of input; "
         "expected string literal"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Removes earlier rows' messages, so the error looked for below comes from this row.
        log.Clear();
        assets.SetFileText("build.json", c.text);
        JsonSceneSource source(assets);
        EXPECT_EQ(source.BuildList().empty(), c.error != nullptr);
        if (c.error)
        {
            EXPECT_TRUE(log.Contains(c.error, LogLevel::Error));
        }
    }
}
