/*
 * Supplies the list of scene names from build.json and starts a JsonSceneBuild for a requested
 * scene. The list is read on construction and replaced only by ReloadBuildList, while Begin does
 * not consult it.
 */
#include "engine/assets/JsonSceneSource.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonSceneBuild.h"
#include "engine/assets/LoadContext.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Engine
{
JsonSceneSource::JsonSceneSource(AssetDatabase& assets) : _assets(assets)
{
    ReloadBuildList();
}

bool JsonSceneSource::ReloadBuildList()
{
    // Cleared before anything can fail, so a failed reload leaves an empty list, not the previous
    // one.
    _buildList.clear();
    LoadContext context(&_assets, "build.json");
    nlohmann::json document;
    if (!_assets.ReadDocument("build.json", document, context)) return false;
    context.SetPlace("/");
    if (!document.is_object()) return context.Fail(R"(expected an object {"scenes": [...]})");
    for (auto it = document.begin(); it != document.end(); ++it)
    {
        if (it.key() == "scenes") continue;
        LoadContext::Scope scope(context, it.key());
        context.Fail(fmt::format(R"(unknown key '{}' (the build list has "scenes"))", it.key()));
    }
    const auto scenes = document.find("scenes");
    if (scenes == document.end()) return context.Fail(R"(missing "scenes")");
    LoadContext::Scope scope(context, "scenes");
    if (!scenes->is_array()) return context.Fail("expected an array of scene names");
    // Names gather here and reach _buildList only if the whole document passed. A bad entry does
    // not stop the loop, so later ones are checked too. In ["A", "B", "A"] the third entry fails
    // and no name is kept.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < scenes->size(); ++i)
    {
        LoadContext::Scope entry(context, i);
        const nlohmann::json& name = (*scenes)[i];
        if (!name.is_string() || name.get_ref<const std::string&>().empty())
            context.Fail("expected a scene name");
        else if (std::find(names.begin(), names.end(), name.get<std::string>()) != names.end())
            context.Fail(fmt::format("'{}' is listed twice", name.get<std::string>()));
        else
            names.push_back(name.get<std::string>());
    }
    if (context.HasErrors()) return false;
    _buildList = std::move(names);
    return true;
}

std::unique_ptr<SceneBuild> JsonSceneSource::Begin(const std::string& sceneName, int buildIndex)
{
    auto build = std::make_unique<JsonSceneBuild>(_assets, sceneName, buildIndex);
    // The build gets the value current now; a later SetObjectsPerStep affects only builds begun
    // after it.
    build->SetObjectsPerStep(_objectsPerStep);
    return build;
}
} // namespace Engine
