#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Engine
{
class LoadContext;
class Scene;
class SceneObject;
class Template;

// The data files of a run: data assets and templates, each read once and cached for the whole run.
// A per-runtime service (Runtime::Service<AssetDatabase>()); the command sets the root folder.
// Paths are relative to the root, with '/' separators ("data/wallets/Money.json").
class AssetDatabase
{
public:
    AssetDatabase();
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    // The folder the paths are relative to; "assets" (below the working directory) until set.
    // Set it before the first load: what was cached stays cached.
    void SetRoot(std::string folder) { _root = std::move(folder); }
    const std::string& Root() const { return _root; }

    // The data asset at `path`, read on first use. Null, with error lines naming the file and the
    // place, when the file is missing or malformed or holds another type than T. The asset lives
    // as long as the database.
    template <class T> T* Load(std::string_view path)
    {
        static_assert(std::is_base_of_v<Asset, T>, "Load reads data assets");
        Asset* asset = LoadAsset(path);
        T* typed = dynamic_cast<T*>(asset);
        if (asset && !typed) ReportWrongType(*asset, typeid(T));
        return typed;
    }
    // The same without the type check. `requester` is the file whose field names the asset: its
    // errors and the cycle check then belong to that load.
    Asset* LoadAsset(std::string_view path, LoadContext* requester = nullptr);

    // Reads the template at `path` once (its hierarchy kept, inactive, for copying) and points `out`
    // at it. False, with error lines, when the file is missing or malformed or places itself.
    bool LoadTemplate(std::string_view path, Template& out, LoadContext* requester = nullptr);
    // Points `out` at the template at `path` without building it yet: it is built, and its errors
    // logged, when first used (see Template). Only a path that is invalid or names no file fails here,
    // with the errors LoadTemplate gives.
    bool DeferTemplate(std::string_view path, Template& out, LoadContext* requester = nullptr);
    // Objects in a loaded template's hierarchy (placed templates included); 0 when not loaded.
    std::size_t TemplateObjectCount(const Template& loaded) const;

    // Reads and parses the file at `path` (already normalised) into `out`.
    bool ReadDocument(const std::string& path, nlohmann::json& out, LoadContext& context);
    // Serves `text` as the file at `path` instead of the disk (tests and fuzzers).
    void SetFileText(const std::string& path, std::string text);

    // "a/./b.json" -> "a/b.json". False for paths that are empty, absolute or leave the root.
    static bool NormalizePath(std::string_view path, std::string& out);

    std::size_t LoadedAssetCount() const { return _assets.size(); }
    std::size_t LoadedTemplateCount() const { return _templates.size(); }

private:
    struct TemplateEntry
    {
        Ref<SceneObject> root;
        std::size_t objectCount = 0;
    };

    std::string CycleText(const std::string& path) const;
    // Makes the load context of `normal` in `own` and marks it as loading; false (reported as a cycle
    // between `kind`) when it is already being loaded further up.
    bool BeginLoad(const std::string& normal, LoadContext* requester, std::optional<LoadContext>& own,
                   const char* kind);
    void ReportWrongType(const Asset& asset, const std::type_info& expected) const;
    std::unique_ptr<Asset> ReadAsset(const std::string& path, LoadContext& context);
    bool BuildTemplate(const std::string& path, LoadContext& context, TemplateEntry& entry);

    // Whether a file is there to read (served or on disk); `path` already normalised.
    bool HasFile(const std::string& path) const;

    std::string _root = "assets";
    // Held by templates waiting to be built; reads null once the database is destroyed.
    std::shared_ptr<AssetDatabase*> _handle;
    std::unordered_map<std::string, std::unique_ptr<Asset>> _assets;
    std::unordered_map<std::string, TemplateEntry> _templates;
    std::unordered_map<std::string, std::string> _fileTexts;
    // The store of template hierarchies: a scene that never goes live.
    std::unique_ptr<Scene> _store;
    // Files being loaded now, outermost first: a path met again is a cycle.
    std::vector<std::string> _loading;
};
} // namespace Engine
