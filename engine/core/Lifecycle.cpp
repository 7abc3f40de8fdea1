#include "engine/core/Lifecycle.h"

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace Engine
{
Lifecycle::Lifecycle(Runtime& runtime) : _runtime(runtime) {}
Lifecycle::~Lifecycle() = default;

void Lifecycle::CollectChanged(SceneObject& object, bool parentActive, std::vector<SceneObject*>& activated,
                               std::vector<SceneObject*>& deactivated)
{
    const bool now = parentActive && object._activeSelf && !object._destroyRequested;
    if (now != object._activeInHierarchy)
    {
        object._activeInHierarchy = now;
        (now ? activated : deactivated).push_back(&object);
    }
    for (const auto& child : object._children)
        CollectChanged(*child, now, activated, deactivated);
}

Lifecycle::Scratch& Lifecycle::TakeScratch()
{
    // One set of buffers per nesting depth: activation inside an activation call gets its own, and
    // warm buffers make a SetActive allocate nothing.
    if (_scratchDepth == _scratch.size()) _scratch.push_back(std::make_unique<Scratch>());
    Scratch& s = *_scratch[_scratchDepth++];
    s.activated.clear();
    s.deactivated.clear();
    s.batch.clear();
    return s;
}

void Lifecycle::Refresh(SceneObject& root)
{
    const SceneObject* parent = root._parent;
    bool parentActive;
    if (parent)
        parentActive = parent->_activeInHierarchy;
    else
    {
        const Scene* scene = root.GetScene();
        parentActive = scene && scene->IsLive();
    }
    Scratch& s = TakeScratch();
    CollectChanged(root, parentActive, s.activated, s.deactivated);
    RunBatch(s);
    s.batch.clear(); // drop the refs now, not at the next use
    --_scratchDepth;
}

void Lifecycle::RefreshScene(Scene& scene)
{
    // One batch for the whole scene, so execution order holds across its roots.
    Scratch& s = TakeScratch();
    for (const auto& root : scene._roots)
        CollectChanged(*root, scene.IsLive(), s.activated, s.deactivated);
    RunBatch(s);
    s.batch.clear();
    --_scratchDepth;
}

void Lifecycle::RunBatch(Scratch& s)
{
    // Leaving the hierarchy: disable (hierarchy order) and end the routines.
    for (SceneObject* o : s.deactivated)
    {
        for (const auto& c : o->_components)
        {
            if (c->_enabledNow) Disable(*c);
            _runtime.Routines().StopAll(*c);
        }
    }
    if (s.activated.empty()) return;

    std::uint32_t position = 0;
    for (SceneObject* o : s.activated)
        for (const auto& c : o->_components)
            s.batch.push_back({c->ExecutionOrder(), position++, Ref<Component>(c.get())});
    // Execution order first, hierarchy order within it (the position makes the sort stable).
    std::sort(s.batch.begin(), s.batch.end(),
              [](const BatchEntry& a, const BatchEntry& b)
              { return a.order != b.order ? a.order < b.order : a.position < b.position; });
    for (const BatchEntry& entry : s.batch)
    {
        const Ref<Component>& ref = entry.component;
        Component* c = ref.Get();
        if (!c || c->_destroyRequested || !c->_owner->_activeInHierarchy) continue;
        if (!c->_created)
        {
            c->_created = true;
            c->OnCreate();
        }
        // OnCreate may have disabled, destroyed or deactivated it.
        c = ref.Get();
        if (c && c->_enabled && !c->_enabledNow && !c->_destroyRequested && c->_owner->_activeInHierarchy)
            Enable(*c);
    }
}

void Lifecycle::ComponentAttached(Component& component)
{
    component._sequence = NextSequence();
    if (!component._owner->_activeInHierarchy) return;
    Ref<Component> ref(&component);
    component._created = true;
    component.OnCreate();
    Component* c = ref.Get();
    if (c && c->_enabled && !c->_enabledNow && !c->_destroyRequested && c->_owner->_activeInHierarchy)
        Enable(*c);
}

void Lifecycle::ComponentEnabledChanged(Component& c)
{
    const bool should = c._enabled && c._owner->_activeInHierarchy && !c._destroyRequested;
    if (should && !c._created)
    {
        Ref<Component> ref(&c);
        c._created = true;
        c.OnCreate();
        if (!ref.Get()) return;
    }
    if (should && !c._enabledNow)
        Enable(c);
    else if (!should && c._enabledNow)
        Disable(c);
}

void Lifecycle::Enable(Component& c)
{
    c._enabledNow = true;
    for (std::size_t k = 0; k < _lists.size(); ++k)
    {
        if (!(c._hooks & (1u << k))) continue;
        HookList& list = _lists[k];
        assert(c._slots[k] == -1 && "a disabled component sits in no hook list");
        // A pending entry's slot is stored as -2 - its index, so Disable finds it without a scan.
        c._slots[k] = -2 - static_cast<std::int32_t>(list.pending.size());
        list.pending.push_back({c.ExecutionOrder(), c._sequence, &c});
    }
    if (!c._started) _toStart.emplace_back(&c);
    c.OnEnable();
}

void Lifecycle::Disable(Component& c)
{
    c._enabledNow = false;
    for (std::size_t k = 0; k < _lists.size(); ++k)
    {
        std::int32_t& slot = c._slots[k];
        HookList& list = _lists[k];
        if (slot >= 0)
        {
            assert(static_cast<std::size_t>(slot) < list.live.size() && list.live[slot].component == &c &&
                   "a live slot names the component's own entry");
            list.live[static_cast<std::size_t>(slot)].component = nullptr;
            list.dirty = true;
        }
        else if (slot <= -2)
        {
            assert(static_cast<std::size_t>(-2 - slot) < list.pending.size() &&
                   list.pending[static_cast<std::size_t>(-2 - slot)].component == &c &&
                   "a pending slot names the component's own entry");
            list.pending[static_cast<std::size_t>(-2 - slot)].component = nullptr;
        }
        slot = -1;
    }
    c.OnDisable();
}

void Lifecycle::MergePending()
{
    // Never under the per-frame pass: it walks the list by index.
    if (_frameDepth > 0) return;
    for (std::size_t k = 0; k < _lists.size(); ++k)
        if (_lists[k].dirty || !_lists[k].pending.empty()) Merge(k);
}

void Lifecycle::Merge(std::size_t k)
{
    HookList& list = _lists[k];
    const auto before = [](const Entry& a, const Entry& b)
    { return a.order != b.order ? a.order < b.order : a.sequence < b.sequence; };
    std::erase_if(list.pending, [](const Entry& e) { return e.component == nullptr; });
    // The list stays sorted: sort only the newcomers, then merge them in one pass into the spare
    // buffer (no allocation once warm), dropping removed entries on the way.
    std::sort(list.pending.begin(), list.pending.end(), before);
    list.merged.clear();
    std::size_t p = 0;
    for (const Entry& e : list.live)
    {
        if (!e.component) continue;
        while (p < list.pending.size() && before(list.pending[p], e))
            list.merged.push_back(list.pending[p++]);
        list.merged.push_back(e);
    }
    while (p < list.pending.size())
        list.merged.push_back(list.pending[p++]);
    list.pending.clear();
    list.live.swap(list.merged);
    for (std::size_t i = 0; i < list.live.size(); ++i)
        list.live[i].component->_slots[k] = static_cast<std::int32_t>(i);
    list.dirty = false;
}

void Lifecycle::RunStarts()
{
    // Components enabled by an OnStart start in this same pass; the bound only guards against a
    // start that enables a new component every time.
    constexpr int MaxRounds = 64;
    for (int round = 0; round < MaxRounds && !_toStart.empty(); ++round)
    {
        std::vector<Ref<Component>>& batch = _startBatch;
        batch.swap(_toStart);
        // Sequences are unique, so a plain sort is deterministic (and allocates nothing).
        std::sort(batch.begin(), batch.end(),
                  [](const Ref<Component>& a, const Ref<Component>& b)
                  {
                      Component* x = a.Get();
                      Component* y = b.Get();
                      if (!x || !y) return x != nullptr && y == nullptr;
                      return x->ExecutionOrder() != y->ExecutionOrder()
                                 ? x->ExecutionOrder() < y->ExecutionOrder()
                                 : x->_sequence < y->_sequence;
                  });
        for (const Ref<Component>& ref : batch)
        {
            Component* c = ref.Get();
            if (!c || c->_started || !c->_enabledNow || c->_destroyRequested) continue;
            c->_started = true;
            c->OnStart();
        }
        batch.clear();
    }
    if (!_toStart.empty() && !_warnedStartCap)
    {
        // The rest start at the next pass; said once, as a start that enables a component each time would
        // repeat it every frame.
        _warnedStartCap = true;
        const Component* first = _toStart.front().Get();
        Log::Warning("Lifecycle: components kept enabling new components from OnStart; after " +
                     std::to_string(MaxRounds) + " rounds " + std::to_string(_toStart.size()) +
                     " components wait for the next frame to start (first on \"" +
                     (first ? first->Owner().Name() : std::string("a freed object")) + "\")");
    }
}

void Lifecycle::RunFrame()
{
    MergePending();
    ++_frameDepth;
    const std::vector<Entry>& frame = _lists[FrameList].live;
    const std::size_t count = frame.size();
    // Components lie all over the heap: once thousands of them outgrow the caches, fetching each a couple
    // of dozen calls ahead (many calls are short) hides much of the wait for it. Two lines, as a heap block
    // need not start on a line.
    constexpr std::size_t Ahead = 24;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (i + Ahead < count)
        {
            // Removed entries are null until the pass ends: no address to fetch (nor to add to).
            if (const auto* bytes = reinterpret_cast<const char*>(frame[i + Ahead].component))
            {
                __builtin_prefetch(bytes);
                __builtin_prefetch(bytes + 64);
            }
        }
        Component* c = frame[i].component;
        if (!c || !c->_started || c->_destroyRequested) continue;
        assert(c->_slots[FrameList] == static_cast<std::int32_t>(i) && "a live entry's slot is its index");
        c->OnFrame();
    }
    --_frameDepth;
    MergePending();
}

template <class F> void Lifecycle::ForEachEnabled(std::size_t list, F&& f)
{
    MergePending();
    // Rare notices: the receivers are taken as refs first, as a receiver may disable or destroy others.
    std::vector<Ref<Component>> targets;
    targets.reserve(_lists[list].live.size());
    for (const Entry& e : _lists[list].live)
        targets.emplace_back(e.component);
    for (const Ref<Component>& ref : targets)
    {
        Component* c = ref.Get();
        if (c && c->_enabledNow && !c->_destroyRequested) f(*c);
    }
}

void Lifecycle::SendFocus(bool hasFocus)
{
    ForEachEnabled(FocusList, [hasFocus](Component& c) { c.OnFocusChanged(hasFocus); });
}

void Lifecycle::SendQuit()
{
    ForEachEnabled(QuitList, [](Component& c) { c.OnQuit(); });
}

void Lifecycle::SendTriggerEntered(SceneObject& object, Collider& other)
{
    // Receivers may destroy or add components: call through refs taken before the first call.
    // Nested sends (a receiver moving a trigger) get their own buffer.
    if (_triggerDepth == _triggerScratch.size()) _triggerScratch.emplace_back();
    std::vector<Ref<Component>>& targets = _triggerScratch[_triggerDepth++];
    targets.clear();
    for (const auto& c : object._components)
        targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets)
    {
        Component* c = ref.Get();
        if (c && c->_enabledNow && !c->_destroyRequested) c->OnTriggerEntered(other);
    }
    targets.clear();
    --_triggerDepth;
}

void Lifecycle::RequestDestroy(SceneObject& object)
{
    if (object._destroyRequested) return;
    MarkDestroyed(object);
    _destroyObjects.emplace_back(&object);
}

void Lifecycle::RequestDestroy(Component& component)
{
    if (component._destroyRequested) return;
    if (&component == static_cast<Component*>(component._owner->_transform))
    {
        Log::Warning("A transform cannot be destroyed on its own; destroy its scene object instead");
        return;
    }
    component._destroyRequested = true;
    _destroyComponents.emplace_back(&component);
}

void Lifecycle::MarkDestroyed(SceneObject& o)
{
    o._destroyRequested = true;
    for (const auto& c : o._components)
        c->_destroyRequested = true;
    for (const auto& child : o._children)
        MarkDestroyed(*child);
}

namespace
{
void CollectSubtree(SceneObject& o, std::vector<SceneObject*>& out)
{
    out.push_back(&o);
    for (const auto& child : o.Children())
        CollectSubtree(*child, out);
}
} // namespace

void Lifecycle::DestroyNow(SceneObject& object)
{
    MarkDestroyed(object);
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    for (SceneObject* o : subtree)
    {
        o->_activeInHierarchy = false;
        for (const auto& c : o->_components)
        {
            if (c->_enabledNow) Disable(*c);
            _runtime.Routines().StopAll(*c);
        }
    }
    for (SceneObject* o : subtree)
        for (const auto& c : o->_components)
            if (c->_created) c->OnDestroy();
    // Free: detach from the parent or the scene; the unique_ptr releases the whole subtree.
    if (SceneObject* parent = object._parent)
    {
        auto& siblings = parent->_children;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
        if (it != siblings.end()) siblings.erase(it);
    }
    else if (Scene* scene = object._scene)
    {
        auto& roots = scene->_roots;
        auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == &object; });
        if (it != roots.end()) roots.erase(it);
    }
}

void Lifecycle::FlushDestroyed()
{
    // OnDestroy may destroy more: loop until nothing is left (bounded against a destroy storm).
    constexpr int MaxRounds = 64;
    for (int round = 0; round < MaxRounds && (!_destroyObjects.empty() || !_destroyComponents.empty());
         ++round)
    {
        std::vector<Ref<Component>> components;
        components.swap(_destroyComponents);
        for (const Ref<Component>& ref : components)
        {
            Component* c = ref.Get();
            if (!c || c->_owner->_destroyRequested) continue; // goes with its object
            if (c->_enabledNow) Disable(*c);
            _runtime.Routines().StopAll(*c);
            if (c->_created) c->OnDestroy();
            auto& list = c->_owner->_components;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        std::vector<Ref<SceneObject>> objects;
        objects.swap(_destroyObjects);
        for (const Ref<SceneObject>& ref : objects)
        {
            SceneObject* o = ref.Get();
            if (o) DestroyNow(*o);
        }
    }
    if ((!_destroyObjects.empty() || !_destroyComponents.empty()) && !_warnedDestroyCap)
    {
        // What is left is freed at the next flush; said once, as a storm would repeat it every frame.
        _warnedDestroyCap = true;
        Log::Warning("Lifecycle: OnDestroy kept destroying more; after " + std::to_string(MaxRounds) +
                     " rounds " + std::to_string(_destroyObjects.size()) + " objects and " +
                     std::to_string(_destroyComponents.size()) +
                     " components wait for the next frame's flush");
    }
    MergePending();
}
} // namespace Engine
