/*
 * Links objects into a tree and keeps ownership, parent pointers and the parallel chain of
 * Transform parents in step as objects move. A placed object sits in one owning list, its parent's
 * children or its scene's roots, and only a root holds the scene pointer. Changes of activity or
 * place end in Lifecycle::Refresh when a runtime is current; without one the tree still changes,
 * but nothing is refreshed. Static counters record moves and layer changes for readers that cache,
 * and Broadcast walks the finished tree to deliver messages.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <deque>

namespace Engine
{
namespace
{
// Null while no runtime is current, so a tree can be built and changed without one; callers test
// the result.
Lifecycle* CurrentLifecycle()
{
    return Runtime::HasCurrent() ? &Runtime::Current().Dispatch() : nullptr;
}
} // namespace

SceneObject::SceneObject(std::string name) : _name(std::move(name))
{
    // Linked by hand, not through Attach: Attach copies _transform into the component, and that is
    // still null here. The transform's own _transform points to itself.
    auto transform = Component::Make<Transform>();
    transform->_owner = this;
    transform->_transform = transform.get();
    _transform = transform.get();
    if (Lifecycle* l = CurrentLifecycle()) transform->_sequence = l->NextSequence();
    _components.push_back(std::move(transform));
    ++s_liveCount;
}

// Children first, then components, each in reverse order of creation.
SceneObject::~SceneObject()
{
    --s_liveCount;
    // Popping from the back fixes the order, which a vector's own destructor leaves unspecified.
    while (!_children.empty())
        _children.pop_back();
    while (!_components.empty())
        _components.pop_back();
}

void SceneObject::SetLayer(int layer)
{
    if (layer < 0 || layer > 31)
    {
        Log::Warning("Layer " + std::to_string(layer) + " of '" + _name + "' is outside 0 to 31; keeping " +
                     std::to_string(_layer));
        return;
    }
    // Setting the same layer again is not counted, so caches keyed on LayerChanges() stay valid.
    if (layer != _layer) ++s_layerChanges;
    _layer = layer;
}

void SceneObject::SetActive(bool active)
{
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (Lifecycle* l = CurrentLifecycle()) l->Refresh(*this);
}

Scene* SceneObject::GetScene() const
{
    // Only the root of a tree holds _scene, hence the climb; a tree that is not in a scene gives
    // null.
    const SceneObject* o = this;
    while (o->_parent)
        o = o->_parent;
    return o->_scene;
}

int SceneObject::SiblingIndex() const
{
    // With neither parent nor scene the object's own child list is searched; it cannot contain the
    // object, so the result is 0.
    const auto& list = _parent ? _parent->_children : (_scene ? _scene->_roots : _children);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index)
{
    auto* list = _parent ? &_parent->_children : (_scene ? &_scene->_roots : nullptr);
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [this](const auto& p) { return p.get() == this; });
    if (it == list->end()) return;
    std::unique_ptr<SceneObject> self = std::move(*it);
    list->erase(it);
    // Clamped against the list without this object: in A, B, C, moving A to 2 gives B, C, A, and
    // any larger index does the same. A negative index means first.
    const auto clamped = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list->size())));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(clamped), std::move(self));
}

SceneObject* SceneObject::Find(std::string_view path) const
{
    const SceneObject* current = this;
    while (!path.empty())
    {
        // "a/b" takes "a", then "b"; without a further slash the rest becomes empty and the loop
        // ends. An empty path therefore returns this object, and among children of equal name the
        // first wins.
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : current->_children)
            if (child->_name == part)
            {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const
{
    std::string path = _name;
    for (const SceneObject* p = _parent; p; p = p->_parent)
        path = p->_name + "/" + path;
    return path;
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const
{
    for (const SceneObject* p = _parent; p; p = p->_parent)
        if (p == &ancestor) return true;
    return false;
}

SceneObject& SceneObject::CreateChild(std::string name)
{
    return AdoptChild(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject& SceneObject::AdoptChild(std::unique_ptr<SceneObject> child)
{
    SceneObject& ref = *child;
    child->_parent = this;
    child->_transform->_parent = _transform;
    // A child reaches its scene through its root, so a pointer of its own could go stale when the
    // root moves.
    child->_scene = nullptr;
    // A new object (a clone, a new child) changes no chain that a reader recorded; one placed before does.
    if (child->_placed) ++s_hierarchyChanges;
    child->_placed = true;
    _children.push_back(std::move(child));
    if (Lifecycle* l = CurrentLifecycle()) l->Refresh(ref);
    return ref;
}

bool SceneObject::SetParent(SceneObject* parent, bool worldPositionStays)
{
    // Already in place: same parent, or a null parent for an object that is a scene root.
    if (parent == _parent && (parent || _scene)) return true;
    // Moving an object below itself would close the parent chain into a loop, and every upward
    // walk would run forever.
    if (parent && (parent == this || parent->IsDescendantOf(*this)))
    {
        Log::Warning("Cannot move '" + _name + "' under its own descendant '" + parent->_name + "'");
        return false;
    }
    // World values and the scene are found through the parent chain, so they must be read before
    // the links are cut.
    const Vector3 position = _transform->Position();
    const Quaternion rotation = _transform->Rotation();
    const Vector3 scale = _transform->LossyScale();
    Scene* scene = GetScene();

    // Owns this object while it is in neither list; without it the erase below would destroy the
    // object in mid-move.
    std::unique_ptr<SceneObject> self;
    if (_parent)
    {
        auto& siblings = _parent->_children;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
        self = std::move(*it);
        siblings.erase(it);
    }
    else if (_scene)
        self = _scene->ReleaseRoot(*this);
    if (!self) return false;

    _parent = nullptr;
    _transform->_parent = nullptr;
    _scene = nullptr;
    ++s_hierarchyChanges;
    if (parent)
    {
        _parent = parent;
        _transform->_parent = parent->_transform;
        parent->_children.push_back(std::move(self));
    }
    else if (scene)
    {
        _scene = scene;
        scene->_roots.push_back(std::move(self));
    }
    if (worldPositionStays)
    {
        _transform->SetPosition(position);
        _transform->SetRotation(rotation);
        // Inverts LossyScale: a world scale of 6 under a parent scale of 2 becomes a local 3.
        // Where the parent scale is 0 the world value is stored undivided.
        const Vector3 parentScale = parent ? parent->_transform->LossyScale() : Vector3::One();
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        _transform->SetLocalScale({safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y),
                                   safeDiv(scale.z, parentScale.z)});
    }
    if (Lifecycle* l = CurrentLifecycle()) l->Refresh(*this);
    return true;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component)
{
    Component& ref = *component;
    // Both links are set before ComponentAttached, so the lifecycle receives a component that
    // already knows its object.
    component->_owner = this;
    component->_transform = _transform;
    _components.push_back(std::move(component));
    if (Lifecycle* l = CurrentLifecycle()) l->ComponentAttached(ref);
    return ref;
}

namespace
{
// Buffers of Broadcast, one per nesting depth (a receiver may broadcast again), kept warm so a
// broadcast allocates nothing once the game has run a little.
struct BroadcastScratch
{
    std::vector<Component*> found;
    std::vector<Ref<Component>> targets;
};
// A deque keeps references to its elements valid when it grows at the end, so the scratch of an
// outer Broadcast survives a nested one that adds a buffer.
std::deque<BroadcastScratch>& BroadcastBuffers()
{
    static std::deque<BroadcastScratch> buffers;
    return buffers;
}
std::size_t& BroadcastDepth()
{
    static std::size_t depth = 0;
    return depth;
}
} // namespace

void SceneObject::Broadcast(std::string_view message, const MessageArg& arg)
{
    if (!_activeInHierarchy) return;
    auto& buffers = BroadcastBuffers();
    std::size_t& depth = BroadcastDepth();
    if (depth == buffers.size()) buffers.emplace_back();
    // The outermost broadcast uses buffer 0, one sent from within OnMessage uses buffer 1, so the
    // inner call cannot clear the list that the outer one is walking.
    BroadcastScratch& scratch = buffers[depth++];
    scratch.found.clear();
    scratch.targets.clear();
    GetComponentsInChildren(scratch.found, false);
    // A receiver may destroy or deactivate others: hold refs and re-check before each call.
    for (Component* c : scratch.found)
        scratch.targets.emplace_back(c);
    for (const Ref<Component>& ref : scratch.targets)
    {
        Component* c = ref.Get();
        if (c && !c->IsDestroyRequested() && c->Owner().ActiveInHierarchy()) c->OnMessage(message, arg);
    }
    // Drops the refs but keeps the capacity for the next broadcast at this depth.
    scratch.targets.clear();
    --depth;
}

void Destroy(SceneObject& object)
{
    // Only files a request with the lifecycle; without a current runtime the call does nothing.
    if (Runtime::HasCurrent()) Runtime::Current().Dispatch().RequestDestroy(object);
}

void Destroy(Component& component)
{
    if (Runtime::HasCurrent()) Runtime::Current().Dispatch().RequestDestroy(component);
}
} // namespace Engine
