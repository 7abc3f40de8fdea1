#pragma once

#include "engine/core/Ref.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Engine
{
class Collider;
class Component;
class Runtime;
class Scene;
class SceneObject;

// Calls the components' lifecycle steps. Activation of a subtree (a scene going live, SetActive,
// a new child or component under an active object) creates and enables its components in execution
// order, hierarchy order breaking ties; a component destroyed or deactivated by an earlier call of
// the same batch is skipped. Each notice (frame, focus, quit) has its own list, holding only the enabled
// components whose type answers it (Component::Hooks); the per-frame list takes additions after the pass
// (they run from the next frame) and compacts removals after it.
class Lifecycle
{
public:
    explicit Lifecycle(Runtime& runtime);
    ~Lifecycle();

    // The active-in-hierarchy flags of `root`'s subtree may have changed: run the matching calls.
    void Refresh(SceneObject& root);
    void RefreshScene(Scene& scene);
    void ComponentAttached(Component& component);
    void ComponentEnabledChanged(Component& component);

    // Marks for destruction at the end of the frame (children and components with it).
    void RequestDestroy(SceneObject& object);
    void RequestDestroy(Component& component);
    // Frees what was destroyed this frame; runs OnDisable and OnDestroy first.
    void FlushDestroyed();
    // Unloading a scene: every object is disabled, destroyed and freed now.
    void DestroyNow(SceneObject& object);

    void RunStarts();
    void RunFrame();
    void SendFocus(bool hasFocus);
    void SendQuit();
    // Calls OnTriggerEntered(other) on every active-and-enabled component of `object`.
    void SendTriggerEntered(SceneObject& object, Collider& other);

    // Entries of the per-frame list (enabled components that override OnFrame), removed ones included
    // until the next compaction.
    std::size_t FrameListSize() const { return _lists[FrameList].live.size(); }
    std::size_t FocusListSize() const { return _lists[FocusList].live.size(); }
    std::size_t QuitListSize() const { return _lists[QuitList].live.size(); }
    std::uint64_t NextSequence() { return ++_sequence; }

private:
    struct Entry
    {
        int order;
        std::uint64_t sequence;
        Component* component;
    };
    // One list per notice, in execution order then creation order: the live entries a dispatch walks by
    // index, the additions waiting for the next merge, and a spare buffer kept for its capacity.
    struct HookList
    {
        std::vector<Entry> live;
        std::vector<Entry> pending;
        std::vector<Entry> merged;
        bool dirty = false; // a live entry was removed (nulled)
    };
    enum ListIndex : std::size_t
    {
        FrameList = 0,
        FocusList = 1,
        QuitList = 2,
    };
    void Enable(Component& c);
    void Disable(Component& c);
    void MergePending();
    void Merge(std::size_t list);
    static void MarkDestroyed(SceneObject& object);
    struct BatchEntry
    {
        int order;
        std::uint32_t position;
        Ref<Component> component;
    };
    struct Scratch
    {
        std::vector<SceneObject*> activated;
        std::vector<SceneObject*> deactivated;
        std::vector<BatchEntry> batch;
    };
    Scratch& TakeScratch();
    void RunBatch(Scratch& scratch);
    void CollectChanged(SceneObject& object, bool parentActive, std::vector<SceneObject*>& activated,
                        std::vector<SceneObject*>& deactivated);
    template <class F> void ForEachEnabled(std::size_t list, F&& f);

    Runtime& _runtime;
    std::array<HookList, 3> _lists;
    std::vector<Ref<Component>> _toStart;
    std::vector<Ref<Component>> _startBatch; // the round being started; kept for its capacity
    std::vector<Ref<SceneObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    std::uint64_t _sequence = 0;
    int _frameDepth = 0;
    std::vector<std::unique_ptr<Scratch>> _scratch;
    std::size_t _scratchDepth = 0;
    std::deque<std::vector<Ref<Component>>> _triggerScratch; // a deque: nested sends keep theirs in place
    std::size_t _triggerDepth = 0;
    bool _warnedStartCap = false;
    bool _warnedDestroyCap = false;
};
} // namespace Engine
