#pragma once

#include "engine/scene/SceneManager.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class AssetDatabase;

// The scenes of a run from the assets folder: the build list from build.json
// ({"scenes": ["Splash", "Game"]}) and JsonSceneBuild for each scene. Install it with
//   runtime.Scenes().SetSource(std::make_unique<JsonSceneSource>(runtime.Service<AssetDatabase>()));
// The database must outlive the source.
class JsonSceneSource final : public SceneSource
{
public:
    // Reads build.json at once; a missing or malformed file logs an error and leaves the list empty.
    explicit JsonSceneSource(AssetDatabase& assets);

    const std::vector<std::string>& BuildList() const override { return _buildList; }
    std::unique_ptr<SceneBuild> Begin(const std::string& sceneName, int buildIndex) override;

    // Reads build.json again; false (error lines) when it is missing or malformed.
    bool ReloadBuildList();
    // Objects each build creates per frame (64 by default).
    void SetObjectsPerStep(std::size_t count) { _objectsPerStep = count; }

private:
    AssetDatabase& _assets;
    std::vector<std::string> _buildList;
    std::size_t _objectsPerStep = 64;
};
} // namespace Engine
