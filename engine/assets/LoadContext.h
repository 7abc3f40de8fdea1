#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine
{
class Asset;
class AssetDatabase;
class SceneObject;
class Template;
struct TypeInfo;

// One problem found while reading a data file.
struct LoadError
{
    std::string file;    // relative to the assets root, "scenes/Game.json"
    std::string place;   // "/objects/2/components/0/fields/speed", or "line 3, column 7" for bad JSON
    std::string message; // "expected a number"
    // "file: place: message" (or "file: message" when there is no place).
    std::string Text() const;
};

// The state of reading one file: the file name, the place being read (a JSON pointer), the errors
// found, and the references to objects of the same file that are bound once every object exists.
// Every error is logged at once as an error line and kept; nested loads (a template or data asset
// that the file refers to) report into the same list.
class LoadContext
{
public:
    // Binds a reference once its target object is known; returns false after reporting a problem.
    using Bind = std::function<bool(SceneObject& target, LoadContext& context)>;

    // `assets` may be null: asset and template references are then refused.
    LoadContext(AssetDatabase* assets, std::string file);
    // A context for a file loaded on behalf of `parent`; errors go to the parent's list, so the
    // parent must outlive it.
    LoadContext(LoadContext& parent, std::string file);
    LoadContext(const LoadContext&) = delete;
    LoadContext& operator=(const LoadContext&) = delete;

    const std::string& File() const { return _file; }
    AssetDatabase* Assets() const { return _assets; }

    // The JSON pointer of the value being read; "/" at the top of the document.
    std::string Place() const;
    // Enters an object key or an array index below the current place.
    void Push(std::string_view key);
    void Push(std::size_t index);
    void Pop();
    // Replaces the whole place (a place kept from earlier, as returned by Place()).
    void SetPlace(std::string_view place);

    // Records an error at the current place (or at `place`); always returns false.
    bool Fail(std::string_view message);
    bool FailAt(std::string_view place, std::string_view message);
    // Whether Fail was called on this context (errors of nested files count once, through the
    // "could not load" error their requester records).
    bool HasErrors() const { return _failures > 0; }
    std::size_t FailureCount() const { return _failures; }
    // Errors of this context and every context sharing its list, in the order found.
    const std::vector<LoadError>& Errors() const { return *_errors; }
    // Most errors kept and logged for one top-level load; past it one line says the rest are dropped.
    static constexpr std::size_t MaximumErrors = 50;

    // Reads an object reference ("Root/Child", {"path": "Root/Child"} or {"id": "player"}) and
    // keeps it until ResolveReferences; `bind` is then called with the target object.
    bool ReadReference(const nlohmann::json& value, Bind bind);
    // Whether the file may refer to scene objects (data assets may not).
    void SetReferencesAllowed(bool allowed) { _referencesAllowed = allowed; }
    std::size_t PendingReferenceCount() const { return _references.size(); }
    // Binds every kept reference. `findPath` looks up a slash-separated path from the file's top;
    // ids were declared with DeclareId. Returns false when some reference could not be bound.
    bool ResolveReferences(const std::function<SceneObject*(std::string_view path)>& findPath);
    // Declares an "id" of an object of this file; false (error reported) if the id is taken.
    bool DeclareId(const std::string& id, SceneObject& object);

    // Reads the "fields" object of a component or data asset into `instance` (a TypeInfo::self
    // pointer): unknown keys are errors, absent fields keep their constructor defaults.
    bool ReadFields(const TypeInfo& type, void* instance, const nlohmann::json& fields);

    // Loads the data asset a field names by path (a string relative to the assets root).
    bool ReadAsset(const nlohmann::json& value, Asset*& out);
    // Loads the template a field names by path (or only names it, to be built on first use, while
    // templates are deferred).
    bool ReadTemplate(const nlohmann::json& value, Template& out);
    // Set around the read of a field whose templates are built on first use.
    void SetTemplatesDeferred(bool deferred) { _templatesDeferred = deferred; }

    // Keeps the place for the lifetime of the scope: Scope s(context, "fields");
    class Scope
    {
    public:
        Scope(LoadContext& context, std::string_view key) : _context(context) { _context.Push(key); }
        Scope(LoadContext& context, std::size_t index) : _context(context) { _context.Push(index); }
        ~Scope() { _context.Pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& _context;
    };

private:
    struct PendingReference
    {
        bool byId;
        std::string key;
        std::string place;
        Bind bind;
    };
    AssetDatabase* _assets;
    std::string _file;
    std::string _place;
    std::vector<std::size_t> _marks;
    std::vector<LoadError> _ownErrors;
    std::vector<LoadError>* _errors;
    std::size_t _failures = 0;
    bool _referencesAllowed = true;
    bool _templatesDeferred = false;
    std::vector<PendingReference> _references;
    std::unordered_map<std::string, SceneObject*> _ids;
    std::unordered_map<std::string, std::string> _idPlaces;
};
} // namespace Engine
