#pragma once

#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Runtime;
class LayoutGroup;
class ContentSizeFitter;

// Runs the layout pass of a runtime: first every enabled ContentSizeFitter (deepest first), then
// every enabled layout group whose inputs changed (shallowest first, so a parent places its children
// before they place theirs). The pass runs in an EndFrame hook, and the EventSystem runs it again
// before hit-testing, so changes made between frames are laid out before the pointer sees them.
// A runtime service: Runtime::Service<LayoutSystem>(); groups and fitters register when enabled.
class LayoutSystem
{
public:
    explicit LayoutSystem(Runtime& runtime);
    ~LayoutSystem();
    LayoutSystem(const LayoutSystem&) = delete;
    LayoutSystem& operator=(const LayoutSystem&) = delete;

    void Add(LayoutGroup& group);
    void Remove(LayoutGroup& group);
    void Add(ContentSizeFitter& fitter);
    void Remove(ContentSizeFitter& fitter);

    // Runs the pass now. Returns how many groups were laid out.
    int Flush();

private:
    template <class T> struct Entry
    {
        Ref<T> item;
        int depth = 0;
    };
    template <class T> static void Prepare(std::vector<Entry<T>>& entries);

    Runtime& _runtime;
    std::uint64_t _hook = 0;
    std::vector<Entry<LayoutGroup>> _groups;
    std::vector<Entry<ContentSizeFitter>> _fitters;
    bool _flushing = false;
};
} // namespace Engine
