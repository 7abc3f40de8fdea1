/*
 * Builds a scene hierarchy from JSON in three steps that must run in order. Planning (PlanList or
 * PlanOne) checks the description and flattens it into _items, parents before children, without
 * touching _scene. CreateSome then works through _items in slices of a given budget, and
 * ResolveReferences finally connects references once the objects they name exist. Each item points
 * into the JSON it was planned from, so that document must stay alive and unchanged until creation
 * is finished. Errors go to the shared LoadContext, and planning carries on where it can after
 * one, so a single load can report several.
 */
#include "engine/assets/HierarchyBuilder.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Clone.h"
#include "engine/assets/FieldCodecs.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <initializer_list>
#include <nlohmann/json.hpp>

namespace Engine
{
namespace
{
using Json = nlohmann::json;

// Reports each key outside the allowed list, not just the first, so a misspelt key fails the load
// instead of being ignored.
bool CheckKeys(const Json& node, std::initializer_list<std::string_view> allowed, std::string_view what,
               LoadContext& context)
{
    bool ok = true;
    for (auto it = node.begin(); it != node.end(); ++it)
    {
        if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
        LoadContext::Scope scope(context, it.key());
        ok = context.Fail(
            fmt::format("unknown key '{}' ({} takes {})", it.key(), what, fmt::join(allowed, ", ")));
    }
    return ok;
}

// Reads an optional string member; false (error reported) when present and not a non-empty string.
bool ReadOptionalString(const Json& node, std::string_view key, std::string& out, bool& present,
                        LoadContext& context, bool allowEmpty)
{
    present = false;
    const auto it = node.find(key);
    if (it == node.end()) return true;
    LoadContext::Scope scope(context, key);
    if (!it->is_string()) return context.Fail("expected a string");
    out = it->get<std::string>();
    if (!allowEmpty && out.empty()) return context.Fail("expected a non-empty string");
    present = true;
    return true;
}

bool ReadOptionalBool(const Json& node, std::string_view key, bool& out, bool& present, LoadContext& context)
{
    present = false;
    const auto it = node.find(key);
    if (it == node.end()) return true;
    LoadContext::Scope scope(context, key);
    if (!it->is_boolean()) return context.Fail("expected true or false");
    out = it->get<bool>();
    present = true;
    return true;
}
} // namespace

HierarchyBuilder::HierarchyBuilder(AssetDatabase& assets, LoadContext& context, Scene& scene)
    : _assets(assets), _context(context), _scene(scene)
{
}

bool HierarchyBuilder::PlanList(const Json& objects)
{
    if (!objects.is_array()) return _context.Fail("expected an array of objects");
    bool ok = true;
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        LoadContext::Scope scope(_context, i);
        // The call stands left of the && so that an earlier failure does not short-circuit the
        // remaining entries; the other planning loops use the same order.
        ok = PlanObject(objects[i], NoParent) && ok;
    }
    return ok;
}

bool HierarchyBuilder::PlanOne(const Json& object)
{
    return PlanObject(object, NoParent);
}

bool HierarchyBuilder::PlanObject(const Json& node, std::size_t parent)
{
    // The limit was already passed and reported, so the rest of the recursion ends without
    // repeating the error.
    if (_planned > MaximumObjects) return false;
    if (!node.is_object()) return _context.Fail("expected an object");
    Item item;
    item.node = &node;
    // Creation happens later, outside these scopes, so the item keeps its place in the file for
    // errors reported then.
    item.place = _context.Place();
    item.parent = parent;
    const bool placement = node.contains("template");
    if (!(placement ? PlanPlacement(node, item) : PlanPlain(node, item))) return false;
    // The limit counts objects, not entries: with room for 3 more, a placement of a 5-object
    // template is refused. Setting _planned one past the maximum is the mark that the check at the
    // top looks for.
    if (_planned + item.weight > MaximumObjects)
    {
        _planned = MaximumObjects + 1;
        return _context.Fail(fmt::format("the file builds more than {} objects", MaximumObjects));
    }
    _planned += item.weight;
    // Children refer to their parent by index because _items may reallocate as it grows. The
    // parent is pushed before its children are planned, so its index is lower and CreateSome
    // reaches it first.
    const std::size_t index = _items.size();
    _items.push_back(std::move(item));
    if (placement) return true;

    const auto children = node.find("children");
    if (children == node.end()) return true;
    LoadContext::Scope scope(_context, "children");
    if (!children->is_array()) return _context.Fail("expected an array of objects");
    bool ok = true;
    for (std::size_t i = 0; i < children->size(); ++i)
    {
        LoadContext::Scope childScope(_context, i);
        ok = PlanObject((*children)[i], index) && ok;
    }
    return ok;
}

bool HierarchyBuilder::PlanPlacement(const Json& node, Item& item)
{
    bool ok =
        CheckKeys(node, {"template", "id", "name", "active", "transform"}, "a template placement", _context);
    bool present = false;
    ok = ReadOptionalString(node, "id", item.id, present, _context, false) && ok;
    // Name and active state are stored with a flag, so that creation overrides the template's own
    // values only where the placement gives them.
    ok = ReadOptionalString(node, "name", item.name, item.hasName, _context, true) && ok;
    ok = ReadOptionalBool(node, "active", item.active, item.hasActive, _context) && ok;
    ok = PlanTransform(node, item) && ok;
    LoadContext::Scope scope(_context, "template");
    const Json& path = node["template"];
    if (!path.is_string()) return _context.Fail("expected the path of a template (a string)");
    if (!_assets.LoadTemplate(path.get<std::string>(), item.placed, &_context)) return false;
    // The template is loaded while planning because its object count feeds both the limit and the
    // creation budget. At least 1 is charged, so even a count of 0 uses up some of the budget.
    item.weight = std::max<std::size_t>(1, _assets.TemplateObjectCount(item.placed));
    return ok;
}

bool HierarchyBuilder::PlanPlain(const Json& node, Item& item)
{
    bool ok = CheckKeys(node, {"name", "id", "tag", "layer", "active", "transform", "components", "children"},
                        "an object", _context);
    if (!node.contains("name"))
        ok = _context.Fail(R"(missing "name")");
    else
        ok = ReadOptionalString(node, "name", item.name, item.hasName, _context, true) && ok;
    bool present = false;
    ok = ReadOptionalString(node, "id", item.id, present, _context, false) && ok;
    bool hasTag = false;
    ok = ReadOptionalString(node, "tag", item.tag, hasTag, _context, false) && ok;
    // An empty tag tells CreateItem to leave the new object's tag alone.
    if (!hasTag) item.tag.clear();
    ok = ReadOptionalBool(node, "active", item.active, item.hasActive, _context) && ok;
    if (const auto layer = node.find("layer"); layer != node.end())
    {
        LoadContext::Scope scope(_context, "layer");
        // The type test must come first, as get would throw on a string. An unsigned number too
        // large for int64 turns negative in the conversion and is refused with the other
        // negatives.
        if (!layer->is_number_integer() || layer->get<std::int64_t>() < 0 || layer->get<std::int64_t>() > 31)
            ok = _context.Fail("expected a layer number from 0 to 31");
        else
            item.layer = layer->get<int>();
    }
    ok = PlanTransform(node, item) && ok;
    if (const auto components = node.find("components"); components != node.end())
    {
        LoadContext::Scope scope(_context, "components");
        ok = PlanComponents(*components) && ok;
    }
    return ok;
}

bool HierarchyBuilder::PlanTransform(const Json& node, Item& item)
{
    const auto transform = node.find("transform");
    if (transform == node.end()) return true;
    LoadContext::Scope scope(_context, "transform");
    if (!transform->is_object())
        return _context.Fail(R"(expected an object {"position", "rotation", "scale"})");
    bool ok = CheckKeys(*transform, {"position", "rotation", "scale"}, "a transform", _context);
    if (const auto p = transform->find("position"); p != transform->end())
    {
        LoadContext::Scope inner(_context, "position");
        // The flag is set only when the value was read in full. Parts that are missing stay
        // unflagged, so a placement keeps the template's value and a plain object the value it was
        // created with.
        item.hasPosition = FieldCodec<Vector3>::Read(*p, item.position, _context);
        ok = item.hasPosition && ok;
    }
    if (const auto r = transform->find("rotation"); r != transform->end())
    {
        LoadContext::Scope inner(_context, "rotation");
        item.hasRotation = FieldCodec<Quaternion>::Read(*r, item.rotation, _context);
        ok = item.hasRotation && ok;
    }
    if (const auto s = transform->find("scale"); s != transform->end())
    {
        LoadContext::Scope inner(_context, "scale");
        item.hasScale = FieldCodec<Vector3>::Read(*s, item.scale, _context);
        ok = item.hasScale && ok;
    }
    return ok;
}

// Checks the shape of the entries and their type names. Field values can't be read yet, because
// ReadFields needs a component instance to write into; that happens in CreateItem.
bool HierarchyBuilder::PlanComponents(const Json& components)
{
    if (!components.is_array()) return _context.Fail("expected an array of components");
    bool ok = true;
    for (std::size_t i = 0; i < components.size(); ++i)
    {
        LoadContext::Scope scope(_context, i);
        const Json& entry = components[i];
        if (!entry.is_object())
        {
            ok = _context.Fail(R"(expected an object {"type": ..., "fields": {...}})");
            continue;
        }
        ok = CheckKeys(entry, {"type", "enabled", "fields"}, "a component", _context) && ok;
        bool enabled = true;
        bool present = false;
        ok = ReadOptionalBool(entry, "enabled", enabled, present, _context) && ok;
        if (const auto fields = entry.find("fields"); fields != entry.end() && !fields->is_object())
        {
            LoadContext::Scope inner(_context, "fields");
            ok = _context.Fail("expected an object of field values");
        }
        const auto type = entry.find("type");
        if (type == entry.end())
        {
            ok = _context.Fail(R"(missing "type")");
            continue;
        }
        LoadContext::Scope inner(_context, "type");
        if (!type->is_string())
        {
            ok = _context.Fail("expected a string");
            continue;
        }
        const std::string& name = type->get_ref<const std::string&>();
        const TypeInfo* info = TypeRegistry::Instance().Find(name);
        if (name == "Transform")
            ok = _context.Fail(
                R"(the Transform is set by the object's "transform" entry, not as a component)");
        else if (!info)
            ok = _context.Fail(fmt::format("unknown component type '{}'", name));
        else if (info->kind != TypeInfo::Kind::Component || !info->makeComponent)
            ok = _context.Fail(fmt::format("'{}' is a data-asset type, not a component type", name));
    }
    return ok;
}

// Picks up at _next, so it can be called repeatedly until the items run out. True means that this
// call added no failure, not that everything has been created.
bool HierarchyBuilder::CreateSome(std::size_t budget)
{
    const std::size_t failuresBefore = _context.FailureCount();
    std::size_t spent = 0;
    // The budget is tested before an item and an item is never split, so the last one may
    // overshoot: with a budget of 10 and weights 1 and 20, both are made and 21 is spent. A budget
    // of 0 makes nothing.
    while (_next < _items.size() && spent < budget)
    {
        Item& item = _items[_next++];
        spent += item.weight;
        CreateItem(item);
    }
    return _context.FailureCount() == failuresBefore;
}

bool HierarchyBuilder::CreateItem(Item& item)
{
    _context.SetPlace(item.place);
    SceneObject* parent = nullptr;
    if (item.parent != NoParent)
    {
        parent = _items[item.parent].made;
        // Its parent was not made: the error was reported there.
        if (!parent) return false;
    }

    SceneObject* made = nullptr;
    // A placement with a live prototype is cloned whole; one that has only a path has lost its
    // prototype and fails; an item with neither is built as a plain object.
    if (const SceneObject* prototype = item.placed.Prototype())
    {
        made = CloneInto(*prototype, _scene, parent);
        if (!made) return _context.Fail("the template could not be copied");
        if (item.hasName) made->SetName(item.name);
        if (item.hasActive) made->SetActive(item.active);
    }
    else if (!item.placed.Path().empty())
    {
        return _context.Fail(fmt::format("the template '{}' is no longer loaded", item.placed.Path()));
    }
    else
    {
        made = parent ? &parent->CreateChild(item.name) : &_scene.CreateObject(item.name);
        if (!item.tag.empty()) made->SetTag(item.tag);
        if (item.layer != 0) made->SetLayer(item.layer);
        if (!item.active) made->SetActive(false);
        if (const auto components = item.node->find("components"); components != item.node->end())
        {
            LoadContext::Scope scope(_context, "components");
            for (std::size_t i = 0; i < components->size(); ++i)
            {
                LoadContext::Scope entryScope(_context, i);
                const Json& entry = (*components)[i];
                // Checked while planning; looked up again rather than kept per entry.
                const auto typeName = entry.find("type");
                const TypeInfo* type =
                    typeName != entry.end() && typeName->is_string()
                        ? TypeRegistry::Instance().Find(typeName->get_ref<const std::string&>())
                        : nullptr;
                if (!type || !type->makeComponent)
                {
                    _context.Fail("unknown component type");
                    continue;
                }
                std::unique_ptr<Component> component = type->makeComponent();
                if (const auto fields = entry.find("fields"); fields != entry.end())
                {
                    LoadContext::Scope fieldsScope(_context, "fields");
                    // Fields are filled in before Attach, so the component joins the object with
                    // its file values. Attach takes over the pointer, so the slots that Ref fields
                    // recorded for later still lie in the same component. The result is not tested
                    // here: the component is attached even when a field fails.
                    _context.ReadFields(*type, type->self(component.get()), *fields);
                }
                Component& attached = made->Attach(std::move(component));
                if (const auto enabled = entry.find("enabled");
                    enabled != entry.end() && enabled->is_boolean() && !enabled->get<bool>())
                    attached.SetEnabled(false);
            }
        }
    }

    // Applied last for both kinds, as local values; on a placement, the given parts replace those
    // of the copied root.
    Transform& transform = made->GetTransform();
    if (item.hasPosition) transform.SetLocalPosition(item.position);
    if (item.hasRotation) transform.SetLocalRotation(item.rotation);
    if (item.hasScale) transform.SetLocalScale(item.scale);
    if (!item.id.empty())
    {
        LoadContext::Scope scope(_context, "id");
        _context.DeclareId(item.id, *made);
    }
    // Set only on success: children of a failed item find a null parent here and are skipped.
    item.made = made;
    if (item.parent == NoParent) _roots.push_back(made);
    _created += item.weight;
    return true;
}

bool HierarchyBuilder::ResolveReferences()
{
    return _context.ResolveReferences([this](std::string_view path) { return FindPath(path); });
}

SceneObject* HierarchyBuilder::FindPath(std::string_view path) const
{
    SceneObject* current = nullptr;
    std::size_t start = 0;
    // With <= a trailing slash still yields a final empty segment, so "Root/" looks for a child
    // with an empty name instead of matching Root. For "Root/Child" the segments run from 0 to 4
    // and from 5 to 10; start then becomes 11, past the size of 10, and the loop ends.
    while (start <= path.size())
    {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        SceneObject* next = nullptr;
        // The first segment is looked up among the roots and later ones among the children. The
        // first object with a matching name is taken, and the search does not go back to try a
        // namesake.
        if (!current)
        {
            for (SceneObject* root : _roots)
            {
                if (root->Name() == segment)
                {
                    next = root;
                    break;
                }
            }
        }
        else
        {
            for (const auto& child : current->Children())
            {
                if (child->Name() == segment)
                {
                    next = child.get();
                    break;
                }
            }
        }
        if (!next) return nullptr;
        current = next;
        start = end + 1;
    }
    return current;
}
} // namespace Engine
