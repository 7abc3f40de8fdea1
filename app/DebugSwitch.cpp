/*
 * Overrides one field of the scene files in memory, leaving the files on disk as they are. Each
 * scene is read from under the asset root, changed as a JSON tree and handed back to the
 * AssetDatabase as the text for that path. The asset root and the scene source must therefore be
 * set beforehand, as StartEngineServices does.
 */
#include "app/DebugSwitch.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

namespace Kestrune::App
{
namespace
{
// Sets debugControl on the managers among `objects` and their children; true when one was found.
bool SetDebugControl(nlohmann::json& objects, bool on)
{
    if (!objects.is_array()) return false;
    bool found = false;
    for (nlohmann::json& object : objects)
    {
        if (!object.is_object()) continue;
        if (auto components = object.find("components"); components != object.end() && components->is_array())
            for (nlohmann::json& component : *components)
            {
                if (!component.is_object() || component.value("type", "") != "LoomworkManager") continue;
                // Indexing adds a null "fields" when the component has none; the next line turns
                // that, or any other non-object, into an empty object so the key can be set.
                nlohmann::json& fields = component["fields"];
                if (!fields.is_object()) fields = nlohmann::json::object();
                fields["debugControl"] = on;
                found = true;
            }
        // The recursive call stands left of || so that it still runs when a manager was already
        // found; the other way round, later children would be skipped.
        if (auto children = object.find("children"); children != object.end())
            found = SetDebugControl(*children, on) || found;
    }
    return found;
}
} // namespace

void ServeDebugControl(Engine::Runtime& runtime, bool on, const std::string& extraScene)
{
    Engine::AssetDatabase& assets = runtime.Service<Engine::AssetDatabase>();
    std::vector<std::string> scenes;
    if (const Engine::SceneSource* source = runtime.Scenes().Source()) scenes = source->BuildList();
    if (!extraScene.empty()) scenes.push_back(extraScene);
    for (const std::string& scene : scenes)
    {
        std::string path;
        if (!Engine::AssetDatabase::NormalizePath("scenes/" + scene + ".json", path)) continue;
        std::ifstream file(std::filesystem::path(assets.Root()) / path);
        if (!file) continue;
        // With exceptions off, malformed text gives a discarded value, which fails the object test
        // below.
        nlohmann::json document = nlohmann::json::parse(file, nullptr, false);
        if (!document.is_object()) continue;
        if (auto objects = document.find("objects");
            objects != document.end() && SetDebugControl(*objects, on))
            assets.SetFileText(path, document.dump());
    }
}
} // namespace Kestrune::App
