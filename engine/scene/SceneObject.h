#pragma once

#include "engine/core/EngineObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine
{
class Scene;
class Transform;

// A node of a scene: a name, tag and layer, an active flag, a transform, ordered children and
// components in attachment order. A scene owns its root objects; an object owns its children and
// its components. Create objects through Scene::CreateObject or SceneObject::CreateChild.
class SceneObject final : public EngineObject
{
public:
    explicit SceneObject(std::string name);
    ~SceneObject() override;

    // Scene objects alive in the process (in scenes, templates' copies and pools alike).
    static std::size_t LiveCount() { return s_liveCount; }
    // Counts the changes of any object's parent in the process (placing an object under a parent or at a
    // scene's root): while it stands still, every parent chain does too.
    static std::uint64_t HierarchyChanges() { return s_hierarchyChanges; }
    // Counts the changes of any object's layer in the process: while it stands still, every layer does.
    static std::uint64_t LayerChanges() { return s_layerChanges; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    // 0 to 31; values outside are refused with a warning.
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Activation cascades to the children: components are created at the first activation and
    // enabled or disabled as the object enters or leaves the active hierarchy.
    void SetActive(bool active);

    Transform& GetTransform() const { return *_transform; }
    SceneObject* Parent() const { return _parent; }
    Scene* GetScene() const;
    std::size_t ChildCount() const { return _children.size(); }
    SceneObject& Child(std::size_t index) const { return *_children[index]; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // "a/b/c" below this object; null when absent.
    SceneObject* Find(std::string_view path) const;
    // Slash-separated names from the scene root down to this object.
    std::string Path() const;
    bool IsDescendantOf(const SceneObject& ancestor) const;

    // Makes a new child at the end of the child list (inactive parent: the child waits inactive).
    SceneObject& CreateChild(std::string name);
    // Takes an object built detached (a clone) as the last child; it keeps its local transform.
    SceneObject& AdoptChild(std::unique_ptr<SceneObject> child);
    // Moves this object under `parent` (null: to the root of its scene). With worldPositionStays the
    // world position, rotation and scale are kept. Refused (warning) if `parent` is inside this object.
    bool SetParent(SceneObject* parent, bool worldPositionStays = true);

    template <class T, class... Args> T& AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = Component::Make<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // Attaches a component made elsewhere (the registry's factories).
    Component& Attach(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    template <class T> T* GetComponent() const
    {
        for (const auto& c : _components)
            if (auto* t = CastComponent<T>(c.get()); t && !c->IsDestroyRequested()) return t;
        return nullptr;
    }
    template <class T> bool TryGetComponent(T*& out) const
    {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& c : _components)
            if (auto* t = CastComponent<T>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
    }
    // This object first, then the children depth first in child order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents(out);
        for (const auto& child : _children)
            child->GetComponentsInChildren(out, includeInactive);
    }
    // This object first, then its parents upwards.
    template <class T> T* GetComponentInParent() const
    {
        for (const SceneObject* o = this; o; o = o->_parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Calls OnMessage(message, arg) on every component of this object and its descendants
    // (active ones), in hierarchy order. No receiver is no error.
    void Broadcast(std::string_view message, const MessageArg& arg = {});

    bool IsDestroyRequested() const { return _destroyRequested; }

private:
    friend class Scene;
    friend class Lifecycle;

    void RefreshActiveInHierarchy();

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false; // true once placed in a loaded scene under active parents
    bool _destroyRequested = false;
    bool _placed = false; // has been under a parent or at a scene's root
    Scene* _scene = nullptr;
    SceneObject* _parent = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;

    static inline std::size_t s_liveCount = 0;
    static inline std::uint64_t s_hierarchyChanges = 0;
    static inline std::uint64_t s_layerChanges = 0;
};
} // namespace Engine

namespace Engine
{
// Destroys at the end of the frame: the object with its children and components, or one component.
// Until then it stays reachable but receives no further calls; Refs to it read null afterwards.
void Destroy(SceneObject& object);
void Destroy(Component& component);
} // namespace Engine
