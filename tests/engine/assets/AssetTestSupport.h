#pragma once
// Shared set-up of the data-file tests: a runtime whose AssetDatabase reads one of the fixture folders.

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonSceneBuild.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/assets/AssetTestTypes.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Testing
{
// "good": a consistent set of scenes, templates and assets; "bad": one fault per file.
inline std::string FixtureRoot(const std::string& folder)
{
    return std::string(KESTRUNE_TEST_DATA_DIR) + "/scenes/" + folder;
}

// Runs a scene build to its end in one go; null when it failed.
inline std::unique_ptr<Engine::Scene> BuildScene(Engine::AssetDatabase& assets, const std::string& name)
{
    Engine::JsonSceneBuild build(assets, name, -1);
    while (!build.Failed() && build.Step() < 1.0f)
    {
    }
    return build.Take();
}

class AssetFileTest : public testing::Test
{
protected:
    explicit AssetFileTest(const std::string& folder = "good") { assets.SetRoot(FixtureRoot(folder)); }
    void SetUp() override { TestHealth::Created().clear(); }

    Engine::Runtime runtime;
    Engine::AssetDatabase& assets = runtime.Service<Engine::AssetDatabase>();
    Engine::LogCapture log;
};
} // namespace Testing
