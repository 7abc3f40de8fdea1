/*
 * Runs a scene load as a state machine that does one stage's work per Step. Read, Plan and Resolve
 * take one call each, while Create repeats until the builder has no entries left; Take then hands
 * the scene over once. The stages share one LoadContext for errors and one JSON document, which
 * the builder points into and which therefore stays until references are bound. Every failing
 * stage leaves through Fail.
 */
#include "engine/assets/JsonSceneBuild.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/HierarchyBuilder.h"
#include "engine/scene/Scene.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Engine
{
namespace
{
std::string SceneFile(const std::string& sceneName)
{
    // Falls back to the raw path when the name is not acceptable, so errors still show what was
    // asked for; Step repeats the check and refuses to read it.
    std::string normal;
    const std::string raw = "scenes/" + sceneName + ".json";
    return AssetDatabase::NormalizePath(raw, normal) && normal.starts_with("scenes/") ? normal : raw;
}
} // namespace

// The initializers depend on member order: _file is made from _sceneName, and _context from _file.
JsonSceneBuild::JsonSceneBuild(AssetDatabase& assets, std::string sceneName, int buildIndex)
    : _assets(assets), _sceneName(std::move(sceneName)), _buildIndex(buildIndex),
      _file(SceneFile(_sceneName)), _context(&assets, _file), _document(std::make_unique<nlohmann::json>())
{
}

// Defined here because the header only forward-declares the types that the unique_ptr members must
// delete.
JsonSceneBuild::~JsonSceneBuild() = default;

float JsonSceneBuild::Fail()
{
    _stage = Stage::Failed;
    // The builder goes first, as it holds a reference to the scene.
    _builder.reset();
    _scene.reset();
    return _progress;
}

float JsonSceneBuild::Step()
{
    switch (_stage)
    {
    case Stage::Read:
    {
        std::string normal;
        if (_sceneName.empty() || !AssetDatabase::NormalizePath(_file, normal) ||
            !normal.starts_with("scenes/"))
        {
            _context.FailAt({}, fmt::format("invalid scene name '{}'", _sceneName));
            return Fail();
        }
        if (!_assets.ReadDocument(_file, *_document, _context)) return Fail();
        _progress = 0.05f;
        _stage = Stage::Plan;
        return _progress;
    }
    case Stage::Plan:
    {
        const nlohmann::json& document = *_document;
        _context.SetPlace("/");
        if (!document.is_object())
        {
            _context.Fail(R"(expected an object {"objects": [...]})");
            return Fail();
        }
        for (auto it = document.begin(); it != document.end(); ++it)
        {
            if (it.key() == "objects") continue;
            LoadContext::Scope scope(_context, it.key());
            // Does not return, so one attempt lists all unknown keys along with the planning
            // errors; the HasErrors check below ends the build.
            _context.Fail(fmt::format(R"(unknown key '{}' (a scene has "objects"))", it.key()));
        }
        _scene = std::make_unique<Scene>(_sceneName, _buildIndex, false);
        _builder = std::make_unique<HierarchyBuilder>(_assets, _context, *_scene);
        if (const auto objects = document.find("objects"); objects != document.end())
        {
            LoadContext::Scope scope(_context, "objects");
            _builder->PlanList(*objects);
        }
        if (_context.HasErrors()) return Fail();
        _progress = 0.1f;
        _stage = Stage::Create;
        return _progress;
    }
    case Stage::Create:
    {
        if (!_builder->CreateSome(_objectsPerStep)) return Fail();
        const std::size_t planned = _builder->PlannedObjects();
        // A scene without objects counts as complete, which avoids dividing by zero. With 64 of
        // 256 objects made, progress is 0.1 + 0.85 * 0.25 = 0.3125.
        const float fraction =
            planned == 0 ? 1.0f
                         : static_cast<float>(_builder->CreatedObjects()) / static_cast<float>(planned);
        _progress = 0.1f + 0.85f * fraction;
        if (_builder->IsCreated()) _stage = Stage::Resolve;
        return _progress;
    }
    case Stage::Resolve:
    {
        if (!_builder->ResolveReferences()) return Fail();
        _builder.reset();
        _document.reset();
        _progress = 1.0f;
        _stage = Stage::Ready;
        return _progress;
    }
    case Stage::Ready:
    case Stage::Taken:
    case Stage::Failed:
        return _progress;
    }
    return _progress;
}

std::unique_ptr<Scene> JsonSceneBuild::Take()
{
    if (_stage != Stage::Ready) return nullptr;
    _stage = Stage::Taken;
    return std::move(_scene);
}
} // namespace Engine
