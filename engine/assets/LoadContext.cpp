/*
 * Carries the state of loading one file: the current place in its JSON, the errors, the declared
 * ids and the references waiting for their targets. Reading code moves the place with Push and
 * Pop, and Fail attaches it to each message. ReadReference and DeclareId only record;
 * ResolveReferences must run after the objects exist and their ids are declared, and then binds
 * what was recorded. A context made from a parent reports into the parent's error list but keeps
 * its own place.
 */
#include "engine/assets/LoadContext.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Engine
{
std::string LoadError::Text() const
{
    if (place.empty()) return fmt::format("{}: {}", file, message);
    return fmt::format("{}: {}: {}", file, place, message);
}

LoadContext::LoadContext(AssetDatabase* assets, std::string file)
    : _assets(assets), _file(std::move(file)), _errors(&_ownErrors)
{
}

// Shares the list by pointer, so the parent must outlive this context, and the error limit counts
// for both together.
LoadContext::LoadContext(LoadContext& parent, std::string file)
    : _assets(parent._assets), _file(std::move(file)), _errors(parent._errors)
{
}

// The root is stored as an empty string and shown as "/"; SetPlace converts back, so a following
// Push gives "/objects" and not "//objects".
std::string LoadContext::Place() const
{
    return _place.empty() ? std::string("/") : _place;
}

void LoadContext::Push(std::string_view key)
{
    // A mark is the length before the step. From "/objects", pushing index 3 stores 8 and gives
    // "/objects/3"; Pop cuts back to 8 characters, whatever the key contained.
    _marks.push_back(_place.size());
    _place.push_back('/');
    // JSON pointer escapes, so a key holding '/' still names one step.
    for (char c : key)
    {
        // '~' needs its own escape, or a key holding "~1" would look like an escaped '/'.
        if (c == '~')
            _place.append("~0");
        else if (c == '/')
            _place.append("~1");
        else
            _place.push_back(c);
    }
}

void LoadContext::Push(std::size_t index)
{
    _marks.push_back(_place.size());
    _place.push_back('/');
    _place.append(std::to_string(index));
}

void LoadContext::Pop()
{
    if (_marks.empty()) return;
    _place.resize(_marks.back());
    _marks.pop_back();
}

void LoadContext::SetPlace(std::string_view place)
{
    // Marks are lengths within the old place and mean nothing in the new one.
    _marks.clear();
    _place = place == "/" ? std::string() : std::string(place);
}

bool LoadContext::Fail(std::string_view message)
{
    return FailAt(Place(), message);
}

// Returns false in every case, so callers can report and leave with one return statement.
bool LoadContext::FailAt(std::string_view place, std::string_view message)
{
    // Counts failures that the limit keeps out of the list as well.
    ++_failures;
    if (_errors->size() > MaximumErrors) return false;
    // The entry at index MaximumErrors is the closing notice, so the list ends at MaximumErrors +
    // 1 entries and later failures are neither stored nor logged.
    if (_errors->size() == MaximumErrors)
    {
        LoadError last{_file, {}, "too many errors; the rest are not reported"};
        Log::Error(last.Text());
        _errors->push_back(std::move(last));
        return false;
    }
    LoadError error{_file, std::string(place), std::string(message)};
    Log::Error(error.Text());
    _errors->push_back(std::move(error));
    return false;
}

bool LoadContext::ReadReference(const nlohmann::json& value, Bind bind)
{
    if (!_referencesAllowed) return Fail("a data asset cannot refer to scene objects");
    // The place is saved now because binding happens later, when the context has moved on.
    PendingReference pending{false, {}, Place(), std::move(bind)};
    if (value.is_string())
    {
        pending.key = value.get<std::string>();
    }
    else if (value.is_object() && value.size() == 1 && (value.contains("path") || value.contains("id")))
    {
        pending.byId = value.contains("id");
        const nlohmann::json& key = pending.byId ? value["id"] : value["path"];
        if (!key.is_string())
        {
            Scope scope(*this, pending.byId ? "id" : "path");
            return Fail("expected a string");
        }
        pending.key = key.get<std::string>();
    }
    else
    {
        return Fail(R"(expected a reference: "Root/Child", {"path": "Root/Child"}, {"id": "name"} or null)");
    }
    if (pending.key.empty()) return Fail("empty reference");
    _references.push_back(std::move(pending));
    return true;
}

bool LoadContext::DeclareId(const std::string& id, SceneObject& object)
{
    // On a duplicate, emplace keeps the first owner, and _idPlaces still tells where that one was
    // declared.
    auto [it, added] = _ids.emplace(id, &object);
    if (!added) return Fail(fmt::format("id '{}' is already used at {}", id, _idPlaces[id]));
    _idPlaces.emplace(id, Place());
    return true;
}

bool LoadContext::ResolveReferences(const std::function<SceneObject*(std::string_view path)>& findPath)
{
    bool ok = true;
    // Binding may not add references, but a bound field could in principle read another; take the list.
    std::vector<PendingReference> references = std::move(_references);
    // A moved-from vector is valid but not guaranteed empty, so it is emptied explicitly.
    _references.clear();
    const std::string saved = _place;
    for (PendingReference& ref : references)
    {
        SceneObject* target = nullptr;
        if (ref.byId)
        {
            auto it = _ids.find(ref.key);
            if (it != _ids.end()) target = it->second;
        }
        else
        {
            target = findPath(ref.key);
        }
        if (!target)
        {
            // Reported at the place where the reference was written. The loop goes on, so one pass
            // lists every missing target.
            ok = FailAt(ref.place, ref.byId ? fmt::format("no object with id '{}' in this file", ref.key)
                                            : fmt::format("no object '{}' in this file", ref.key));
            continue;
        }
        // Lets errors raised inside bind name the reference's own place.
        SetPlace(ref.place);
        if (!ref.bind(*target, *this)) ok = false;
    }
    SetPlace(saved);
    return ok;
}

// Works in two passes: the JSON keys are checked against the type to find unknown names, then the
// type's fields are looked up in the JSON. A field that is absent is not read, so the instance
// keeps its value. Failures do not stop either pass.
bool LoadContext::ReadFields(const TypeInfo& type, void* instance, const nlohmann::json& fields)
{
    if (!fields.is_object()) return Fail("expected an object of field values");
    bool ok = true;
    for (auto it = fields.begin(); it != fields.end(); ++it)
    {
        if (type.FindField(it.key())) continue;
        Scope scope(*this, it.key());
        ok = Fail(fmt::format("unknown field '{}' of {}", it.key(), type.name));
    }
    // In registration order, so a type's fields are read (and their errors listed) as declared.
    for (const FieldInfo& field : type.fields)
    {
        auto it = fields.find(field.name);
        if (it == fields.end()) continue;
        Scope scope(*this, field.name);
        if (!field.read(*it, instance, *this)) ok = false;
    }
    return ok;
}

bool LoadContext::ReadAsset(const nlohmann::json& value, Asset*& out)
{
    out = nullptr;
    if (!value.is_string()) return Fail("expected the path of a data asset (a string) or null");
    if (!_assets) return Fail("data assets cannot be loaded here");
    out = _assets->LoadAsset(value.get<std::string>(), this);
    return out != nullptr;
}

bool LoadContext::ReadTemplate(const nlohmann::json& value, Template& out)
{
    // Reset first, so null means success with an empty template and a failed check leaves no
    // earlier value behind.
    out = Template();
    if (value.is_null()) return true;
    if (!value.is_string()) return Fail("expected the path of a template (a string) or null");
    if (!_assets) return Fail("templates cannot be loaded here");
    const std::string& path = value.get_ref<const std::string&>();
    return _templatesDeferred ? _assets->DeferTemplate(path, out, this)
                              : _assets->LoadTemplate(path, out, this);
}
} // namespace Engine
