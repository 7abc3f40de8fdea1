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
#include <memory>
#include <typeindex>
#include <typeinfo>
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

// Reused from clone to clone, so a warm clone allocates only the new objects.
struct Scratch
{
    CloneMap map;
    std::vector<FieldCopy> fields;
    std::vector<std::pair<const SceneObject*, SceneObject*>> stack;
    // Registry look-ups by C++ type, remembered: a hierarchy repeats a few types many times.
    std::vector<std::pair<const std::type_info*, const TypeInfo*>> types;
    bool busy = false;

    const TypeInfo* FindType(const std::type_info& type)
    {
        for (const auto& [info, found] : types)
            if (info == &type) return found;
        const TypeInfo* found = TypeRegistry::Instance().Find(std::type_index(type));
        // Unregistered types are not remembered: they are rare and may register later.
        if (found) types.emplace_back(&type, found);
        return found;
    }
};

// Hands out the shared scratch, or a fresh one when a clone runs inside another.
class ScratchLease
{
public:
    ScratchLease() : _scratch(Shared().busy ? _own : Shared()) { _scratch.busy = true; }
    ~ScratchLease() { _scratch.busy = false; }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    Scratch& Get() { return _scratch; }

private:
    static Scratch& Shared()
    {
        static Scratch scratch;
        return scratch;
    }
    Scratch _own;
    Scratch& _scratch;
};

void CopyObject(const SceneObject& source, SceneObject& copy, Scratch& scratch)
{
    if (copy.Tag() != source.Tag()) copy.SetTag(source.Tag());
    if (source.Layer() != 0) copy.SetLayer(source.Layer());
    if (!source.ActiveSelf()) copy.SetActive(false);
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
        const TypeInfo* type = scratch.FindType(typeid(component));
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

// Builds the copy detached from any scene, so nothing of it wakes up before every field is set.
std::unique_ptr<SceneObject> BuildDetached(const SceneObject& source, Scratch& scratch)
{
    scratch.map.Clear();
    scratch.fields.clear();
    scratch.stack.clear();
    auto root = std::make_unique<SceneObject>(source.Name());
    scratch.stack.emplace_back(&source, root.get());
    while (!scratch.stack.empty())
    {
        auto [from, to] = scratch.stack.back();
        scratch.stack.pop_back();
        CopyObject(*from, *to, scratch);
        const std::size_t first = scratch.stack.size();
        for (const auto& child : from->Children())
        {
            if (child->IsDestroyRequested()) continue;
            scratch.stack.emplace_back(child.get(), &to->CreateChild(child->Name()));
        }
        // Copied in child order, so components attach in hierarchy order, as a loaded file attaches them.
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
    return root;
}

// Adopting runs the creation and enable calls when the copy lands in the active hierarchy.
SceneObject* Place(std::unique_ptr<SceneObject> copy, Scene* scene, SceneObject* parent)
{
    SceneObject* placed = copy.get();
    if (parent)
        parent->AdoptChild(std::move(copy));
    else
        scene->AdoptRoot(std::move(copy));
    return placed;
}

Scene* TargetScene(const SceneObject& source, SceneObject* parent)
{
    if (parent) return nullptr;
    Scene* scene = Runtime::HasCurrent() ? Runtime::Current().Scenes().ActiveScene() : nullptr;
    if (!scene) Log::Error(fmt::format("Clone: no active scene to place the copy of '{}' in", source.Name()));
    return scene;
}
} // namespace

SceneObject* Clone(const SceneObject& source, SceneObject* parent)
{
    Scene* scene = TargetScene(source, parent);
    if (!parent && !scene) return nullptr;
    std::unique_ptr<SceneObject> copy;
    {
        ScratchLease lease;
        copy = BuildDetached(source, lease.Get());
    }
    return Place(std::move(copy), scene, parent);
}

SceneObject* Clone(const SceneObject& source, const Vector3& position, const Quaternion& rotation,
                   SceneObject* parent)
{
    Scene* scene = TargetScene(source, parent);
    if (!parent && !scene) return nullptr;
    std::unique_ptr<SceneObject> copy;
    {
        ScratchLease lease;
        copy = BuildDetached(source, lease.Get());
    }
    // The copy has no parent yet: turn the world values into the parent's local space here.
    Transform& transform = copy->GetTransform();
    if (parent)
    {
        const Transform& parentTransform = parent->GetTransform();
        transform.SetLocalPosition(parentTransform.InverseTransformPoint(position));
        transform.SetLocalRotation(parentTransform.Rotation().Inverse() * rotation);
    }
    else
    {
        transform.SetLocalPosition(position);
        transform.SetLocalRotation(rotation);
    }
    return Place(std::move(copy), scene, parent);
}

SceneObject* CloneInto(const SceneObject& source, Scene& scene, SceneObject* parent)
{
    std::unique_ptr<SceneObject> copy;
    {
        ScratchLease lease;
        copy = BuildDetached(source, lease.Get());
    }
    return Place(std::move(copy), &scene, parent);
}
} // namespace Engine
