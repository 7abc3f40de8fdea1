#pragma once

#include "engine/assets/LoadContext.h"
#include "engine/scene/SceneManager.h"

#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Engine
{
class AssetDatabase;
class HierarchyBuilder;

// Builds a scene from assets/scenes/<Name>.json over several Steps: the first reads and parses the
// file, the second checks it and loads the templates and assets it names, the next ones create a
// slice of objects each, the last binds the references. Any error fails the whole build (no scene).
// The database must outlive the build.
class JsonSceneBuild final : public SceneBuild
{
public:
    JsonSceneBuild(AssetDatabase& assets, std::string sceneName, int buildIndex);
    ~JsonSceneBuild() override;

    // Returns the progress in [0, 1]: 0.05 once parsed, 0.1 once checked, up to 0.95 while creating
    // objects, 1 when Take() is ready. After a failure it stays where it was.
    float Step() override;
    bool Failed() const override { return _stage == Stage::Failed; }
    // The built scene, not live; null before the build is done, after a failure or a second call.
    std::unique_ptr<Scene> Take() override;

    // Objects created per Step (64 by default, at least 1); a placed template counts all its objects.
    void SetObjectsPerStep(std::size_t count) { _objectsPerStep = count == 0 ? 1 : count; }
    // "scenes/<Name>.json".
    const std::string& File() const { return _file; }
    // Every error found, in order (they were also logged).
    const std::vector<LoadError>& Errors() const { return _context.Errors(); }

private:
    enum class Stage
    {
        Read,
        Plan,
        Create,
        Resolve,
        Ready,
        Taken,
        Failed
    };

    float Fail();

    AssetDatabase& _assets;
    std::string _sceneName;
    int _buildIndex;
    std::string _file;
    LoadContext _context;
    std::unique_ptr<nlohmann::json> _document;
    std::unique_ptr<Scene> _scene;
    std::unique_ptr<HierarchyBuilder> _builder;
    std::size_t _objectsPerStep = 64;
    Stage _stage = Stage::Read;
    float _progress = 0.0f;
};
} // namespace Engine
