/*
 * Turns relative paths into cached assets and template hierarchies. Both kinds of load normalise
 * the path, look in their cache, then have BeginLoad push the path on _loading before the JSON is
 * parsed and built. The path is popped on success and failure alike, and only a finished result is
 * cached, so a failed file is read again on the next request. Errors go to a LoadContext made for
 * the file, and a failed nested load is also reported to its requester.
 */
#include "engine/assets/AssetDatabase.h"

#include "engine/assets/HierarchyBuilder.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <optional>

namespace Engine
{
AssetDatabase::AssetDatabase() : _handle(std::make_shared<AssetDatabase*>(this)) {}

AssetDatabase::~AssetDatabase()
{
    *_handle = nullptr;
    // Template hierarchies may point at assets: free them first.
    _templates.clear();
    _store.reset();
    _assets.clear();
}

bool AssetDatabase::NormalizePath(std::string_view path, std::string& out)
{
    out.clear();
    // A backslash separates folders on Windows but is an ordinary character elsewhere; refusing it
    // gives a path one meaning on both.
    if (path.empty() || path.find('\0') != std::string_view::npos ||
        path.find('\\') != std::string_view::npos)
        return false;
    const std::filesystem::path p{std::string(path)};
    // Both tests are needed: on Windows "C:a" has a root name only and "/a" a root directory only,
    // yet neither is relative to the root folder.
    if (p.has_root_name() || p.has_root_directory()) return false;
    // Works on the text alone, so the file need not exist. Any ".." that remains is at the front:
    // "a/../b.json" becomes "b.json", while "a/../../b.json" becomes "../b.json" and is refused
    // below.
    std::string normal = p.lexically_normal().generic_string();
    if (normal.empty() || normal == "." || normal == ".." || normal.starts_with("../") ||
        normal.back() == '/')
        return false;
    out = std::move(normal);
    return true;
}

void AssetDatabase::SetFileText(const std::string& path, std::string text)
{
    std::string normal;
    if (!NormalizePath(path, normal))
    {
        Log::Error(fmt::format("AssetDatabase::SetFileText: invalid path '{}'", path));
        return;
    }
    // Replaces earlier text for the path, but an asset or template already cached from it stays as
    // it was.
    _fileTexts[normal] = std::move(text);
}

bool AssetDatabase::ReadDocument(const std::string& path, nlohmann::json& out, LoadContext& context)
{
    if (auto it = _fileTexts.find(path); it != _fileTexts.end())
        return JsonReader::Parse(it->second, out, context);
    std::string text;
    if (!JsonReader::ReadFile(_root + "/" + path, text, context)) return false;
    return JsonReader::Parse(text, out, context);
}

std::string AssetDatabase::CycleText(const std::string& path) const
{
    std::string chain;
    // Starts at the first meeting with the path, leaving out the files that merely led to the
    // cycle: with a, b, c loading and b met again the text is "b -> c -> b".
    auto it = std::find(_loading.begin(), _loading.end(), path);
    for (; it != _loading.end(); ++it)
        chain.append(*it).append(" -> ");
    return chain.append(path);
}

void AssetDatabase::ReportWrongType(const Asset& asset, const std::type_info& expected) const
{
    const std::string_view actual = asset.TypeName();
    Log::Error(fmt::format("{}: is a {}, not a {}", asset.Path(), actual.empty() ? "?" : actual,
                           TypeRegistry::Instance().NameOf(std::type_index(expected))));
}

Asset* AssetDatabase::LoadAsset(std::string_view path, LoadContext* requester)
{
    std::string normal;
    if (!NormalizePath(path, normal))
    {
        const std::string message = fmt::format("invalid data-asset path '{}'", path);
        if (requester)
            requester->Fail(message);
        else
            Log::Error(message);
        return nullptr;
    }
    // An asset enters the cache only when finished, so one still being read is not found here and
    // BeginLoad reports the cycle.
    if (auto it = _assets.find(normal); it != _assets.end()) return it->second.get();

    std::optional<LoadContext> own;
    if (!BeginLoad(normal, requester, own, "data assets")) return nullptr;
    std::unique_ptr<Asset> asset = ReadAsset(normal, *own);
    // Nested loads have popped their own paths by now, so the last entry is this one. It must go
    // before the failure return, or the next request for the path would look like a cycle.
    _loading.pop_back();
    if (!asset)
    {
        if (requester) requester->Fail(fmt::format("could not load data asset '{}'", normal));
        return nullptr;
    }
    Asset* result = asset.get();
    _assets.emplace(normal, std::move(asset));
    return result;
}

std::unique_ptr<Asset> AssetDatabase::ReadAsset(const std::string& path, LoadContext& context)
{
    nlohmann::json document;
    if (!ReadDocument(path, document, context)) return nullptr;
    context.SetPlace("/");
    if (!document.is_object())
    {
        context.Fail(R"(expected an object {"type": ..., "fields": {...}})");
        return nullptr;
    }
    for (auto it = document.begin(); it != document.end(); ++it)
    {
        if (it.key() == "type" || it.key() == "fields") continue;
        LoadContext::Scope scope(context, it.key());
        // No return here: the loop and the type check go on, so one pass reports all the wrong
        // keys and a bad type together.
        context.Fail(fmt::format(R"(unknown key '{}' (a data asset has "type" and "fields"))", it.key()));
    }
    const auto typeIt = document.find("type");
    const TypeInfo* type = nullptr;
    if (typeIt == document.end())
    {
        context.Fail(R"(missing "type")");
    }
    else
    {
        LoadContext::Scope scope(context, "type");
        if (!typeIt->is_string())
        {
            context.Fail("expected a string");
        }
        else
        {
            const std::string& name = typeIt->get_ref<const std::string&>();
            type = TypeRegistry::Instance().Find(name);
            if (!type)
                context.Fail(fmt::format("unknown data-asset type '{}'", name));
            else if (type->kind != TypeInfo::Kind::Asset || !type->makeAsset)
                context.Fail(fmt::format("'{}' is a component type, not a data-asset type", name));
        }
    }
    // Past this line type is a registered asset type with a factory; each failed check above has
    // left an error in the context.
    if (context.HasErrors()) return nullptr;

    std::unique_ptr<Asset> asset = type->makeAsset();
    asset->_name = std::filesystem::path(path).stem().string();
    asset->_path = path;
    context.SetReferencesAllowed(false);
    if (const auto fields = document.find("fields"); fields != document.end())
    {
        LoadContext::Scope scope(context, "fields");
        context.ReadFields(*type, type->self(asset.get()), *fields);
    }
    if (context.HasErrors()) return nullptr;
    // Runs only after an error-free read and before the asset is cached. The path is still in
    // _loading, so loading the same path from OnLoaded is reported as a cycle.
    asset->OnLoaded();
    return asset;
}

bool AssetDatabase::LoadTemplate(std::string_view path, Template& out, LoadContext* requester)
{
    // Emptied first, so a failed load does not leave an earlier template in `out`.
    out = Template();
    std::string normal;
    if (!NormalizePath(path, normal))
    {
        const std::string message = fmt::format("invalid template path '{}'", path);
        if (requester)
            requester->Fail(message);
        else
            Log::Error(message);
        return false;
    }
    // An entry whose root reads null counts as not loaded and is built again.
    if (auto it = _templates.find(normal); it != _templates.end() && it->second.root)
    {
        out._path = normal;
        out._prototype = it->second.root;
        return true;
    }

    std::optional<LoadContext> own;
    if (!BeginLoad(normal, requester, own, "templates")) return false;
    TemplateEntry entry;
    const bool built = BuildTemplate(normal, *own, entry);
    _loading.pop_back();
    if (!built)
    {
        if (requester) requester->Fail(fmt::format("could not load template '{}'", normal));
        return false;
    }
    out._path = normal;
    out._prototype = entry.root;
    // Assigned rather than emplaced, because emplace would keep an old entry whose root reads
    // null. The root was copied to `out` above, before this move.
    _templates[normal] = std::move(entry);
    return true;
}

bool AssetDatabase::DeferTemplate(std::string_view path, Template& out, LoadContext* requester)
{
    out = Template();
    std::string normal;
    // LoadTemplate looks in its cache before the disk, so a template that is already built still
    // succeeds here when its file has gone.
    if (!NormalizePath(path, normal) || !HasFile(normal)) return LoadTemplate(path, out, requester);
    out._path = normal;
    // A built template is usable at once; otherwise `out` gets the shared handle, through which it
    // can reach the database later or see that it is gone.
    if (auto it = _templates.find(normal); it != _templates.end() && it->second.root)
        out._prototype = it->second.root;
    else
        out._buildFrom = _handle;
    return true;
}

bool AssetDatabase::HasFile(const std::string& path) const
{
    if (_fileTexts.contains(path)) return true;
    // The overload with an error code does not throw for a path that cannot be examined; it
    // returns false, which counts as no file.
    std::error_code error;
    return std::filesystem::is_regular_file(_root + "/" + path, error);
}

bool AssetDatabase::BuildTemplate(const std::string& path, LoadContext& context, TemplateEntry& entry)
{
    nlohmann::json document;
    if (!ReadDocument(path, document, context)) return false;
    context.SetPlace("/");
    if (!document.is_object()) return context.Fail(R"(expected an object {"root": {...}})");
    for (auto it = document.begin(); it != document.end(); ++it)
    {
        if (it.key() == "root") continue;
        LoadContext::Scope scope(context, it.key());
        context.Fail(fmt::format(R"(unknown key '{}' (a template has "root"))", it.key()));
    }
    const auto root = document.find("root");
    if (root == document.end()) return context.Fail(R"(missing "root")");
    if (context.HasErrors()) return false;

    // Made with the first template and shared by the later ones.
    if (!_store) _store = std::make_unique<Scene>("Templates", -1, false);
    HierarchyBuilder builder(*this, context, *_store);
    {
        LoadContext::Scope scope(context, "root");
        builder.PlanOne(*root);
    }
    // Each stage needs the one before it: objects are created only from an error-free plan, and
    // references are resolved only once creation has succeeded.
    if (!context.HasErrors())
    {
        builder.CreateAll();
        if (!context.HasErrors()) builder.ResolveReferences();
    }
    if (context.HasErrors() || builder.Roots().empty())
    {
        // The store outlives this call, so roots made before the error have to be taken out of it
        // again.
        for (SceneObject* made : builder.Roots())
            _store->ReleaseRoot(*made);
        return false;
    }
    entry.root = Ref<SceneObject>(builder.Roots().front());
    entry.objectCount = builder.PlannedObjects();
    return true;
}

std::size_t AssetDatabase::TemplateObjectCount(const Template& loaded) const
{
    auto it = _templates.find(loaded.Path());
    return it == _templates.end() ? 0 : it->second.objectCount;
}
bool AssetDatabase::BeginLoad(const std::string& normal, LoadContext* requester,
                              std::optional<LoadContext>& own, const char* kind)
{
    if (requester)
        own.emplace(*requester, normal);
    else
        own.emplace(this, normal);
    // Assets and templates share this one list, so a path is caught whichever kind of load put it
    // there.
    if (std::find(_loading.begin(), _loading.end(), normal) != _loading.end())
    {
        // The requester holds the field that closes the cycle, so the error is reported there; a
        // load without one reports in its own context.
        LoadContext& reporter = requester ? *requester : *own;
        reporter.Fail(std::string("reference cycle between ") + kind + ": " + CycleText(normal));
        return false;
    }
    // Pushed only when true is returned: the caller must then pop exactly once, and must not pop
    // after false.
    _loading.push_back(normal);
    return true;
}
} // namespace Engine
