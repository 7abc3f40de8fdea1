#include "engine/assets/Clone.h"

#include "engine/assets/CloneMap.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <fmt/format.h>
#include <optional>
#include <utility>
#include <vector>

namespace Engine
{
namespace
{
struct FieldCopy
{
    const Component* source;
    Component* copy;
    const TypeInfo* type;
};

// Reused from clone to clone so a warm clone allocates only the new objects.
struct Scratch
{
    CloneMap map;
    std::vector<FieldCopy> fields;
    std::vector<std::pair<const SceneObject*, SceneObject*>> stack;
    bool busy = false;
};

Scratch& SharedScratch()
{
    static Scratch scratch;
    return scratch;
}

void CopyObject(const SceneObject& source, SceneObject& copy, Scratch& scratch)
{
    if (copy.Tag() != source.Tag()) copy.SetTag(source.Tag());
    if (source.Layer() != 0) copy.SetLayer(source.Layer());
    const Transform& from = source.GetTransform();
    Transform& to = copy.GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    scratch.map.Add(source, copy);
    scratch.map.Add(from, to);
    for (const auto& owned : source.Components())
    {
        const Component& component = *owned;
        if (&component == &from || component.IsDestroyRequested()) continue;
        const TypeInfo* type = TypeRegistry::Instance().Find(typeid(component));
        if (!type || !type->makeComponent)
        {
            Log::Warning(fmt::format("Clone: a component of '{}' has an unregistered type and was not copied",
                                     source.Name()));
            continue;
        }
        Component& made = copy.Attach(type->makeComponent());
        if (!component.Enabled()) made.SetEnabled(false);
        scratch.map.Add(component, made);
        scratch.fields.push_back({&component, &made, type});
    }
}

SceneObject* CloneWith(const SceneObject& source, Scene* scene, SceneObject* parent, Scratch& scratch,
                       const std::optional<std::pair<Vector3, Quaternion>>& world)
{
    scratch.map.Clear();
    scratch.fields.clear();
    scratch.stack.clear();

    // A parent inside the source would grow the hierarchy being copied: build at the root, move after.
    const bool parentInside = parent && (parent == &source || parent->IsDescendantOf(source));
    Scene* home = parent && !parentInside ? nullptr : (parentInside ? parent->GetScene() : scene);
    if (!parent && !home)
    {
        Log::Error(fmt::format("Clone: no scene to place the copy of '{}' in", source.Name()));
        return nullptr;
    }
    if (parentInside && !home)
    {
        Log::Error(fmt::format("Clone: '{}' cannot be copied under its own descendant", source.Name()));
        return nullptr;
    }
    SceneObject& root = home ? home->CreateObject(source.Name()) : parent->CreateChild(source.Name());
    // Nothing of the copy may wake up before every field is in place.
    root.SetActive(false);

    scratch.stack.emplace_back(&source, &root);
    while (!scratch.stack.empty())
    {
        auto [from, to] = scratch.stack.back();
        scratch.stack.pop_back();
        CopyObject(*from, *to, scratch);
        const std::size_t first = scratch.stack.size();
        for (const auto& child : from->Children())
        {
            if (child->IsDestroyRequested()) continue;
            SceneObject& made = to->CreateChild(child->Name());
            if (!child->ActiveSelf()) made.SetActive(false);
            scratch.stack.emplace_back(child.get(), &made);
        }
        // Reverse the pushed children so they are copied in child order (components attach in
        // hierarchy order, as a loaded file would attach them).
        std::reverse(scratch.stack.begin() + static_cast<std::ptrdiff_t>(first), scratch.stack.end());
    }

    scratch.map.Seal();
    for (const FieldCopy& f : scratch.fields)
    {
        // self only converts the pointer; the source is read, never written.
        const void* from = f.type->self(const_cast<Component*>(f.source));
        void* to = f.type->self(f.copy);
        for (const FieldInfo& field : f.type->fields)
            field.copy(from, to, scratch.map);
    }

    if (parentInside) root.SetParent(parent, false);
    if (world)
    {
        root.GetTransform().SetPosition(world->first);
        root.GetTransform().SetRotation(world->second);
    }
    return &root;
}

Scene* ActiveScene()
{
    if (!Runtime::HasCurrent()) return nullptr;
    return Runtime::Current().Scenes().ActiveScene();
}

SceneObject* CloneAndActivate(const SceneObject& source, SceneObject* parent,
                              const std::optional<std::pair<Vector3, Quaternion>>& world)
{
    Scratch& shared = SharedScratch();
    // A creation call of an earlier copy may clone again while the shared scratch is in use.
    Scratch local;
    Scratch& scratch = shared.busy ? local : shared;
    scratch.busy = true;
    SceneObject* copy = CloneWith(source, parent ? nullptr : ActiveScene(), parent, scratch, world);
    scratch.busy = false;
    // Activation last, after the scratch is released: creation calls may clone.
    if (copy && source.ActiveSelf()) copy->SetActive(true);
    return copy;
}
} // namespace

SceneObject* Clone(const SceneObject& source, SceneObject* parent)
{
    return CloneAndActivate(source, parent, std::nullopt);
}

SceneObject* Clone(const SceneObject& source, const Vector3& position, const Quaternion& rotation,
                   SceneObject* parent)
{
    return CloneAndActivate(source, parent, std::make_pair(position, rotation));
}

SceneObject* CloneInto(const SceneObject& source, Scene& scene, SceneObject* parent)
{
    Scratch& shared = SharedScratch();
    Scratch local;
    Scratch& scratch = shared.busy ? local : shared;
    scratch.busy = true;
    SceneObject* copy = CloneWith(source, parent ? nullptr : &scene, parent, scratch, std::nullopt);
    scratch.busy = false;
    if (copy && source.ActiveSelf()) copy->SetActive(true);
    return copy;
}
} // namespace Engine
