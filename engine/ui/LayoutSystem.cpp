/*
 * Keeps lists of registered fitters and groups and runs them in depth order at the end of a frame
 * or on request. Each pass first drops dead entries and sorts by depth, then fits, then lays out.
 * Fitting or layout may register or unregister items mid-pass, so the flushing flag defers erasure
 * and blocks nested passes.
 */
#include "engine/ui/LayoutSystem.h"

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

namespace Engine
{
namespace
{
int DepthOf(const SceneObject& o)
{
    int depth = 0;
    for (const SceneObject* p = o.Parent(); p; p = p->Parent())
        ++depth;
    return depth;
}

template <class T, class Entry> void AddEntry(std::vector<Entry>& entries, T& item)
{
    // Registering twice keeps one entry; the depth stays 0 until the next pass computes it.
    for (const Entry& e : entries)
        if (e.item.Get() == &item) return;
    entries.push_back({Ref<T>(&item), 0});
}

template <class T, class Entry> void RemoveEntry(std::vector<Entry>& entries, T& item, bool flushing)
{
    for (Entry& e : entries)
        if (e.item.Get() == &item) e.item.Reset();
    // Erasing during a pass would shift later entries under the running index and skip one, so the
    // emptied entry waits for the next Prepare.
    if (!flushing) std::erase_if(entries, [](const Entry& e) { return !e.item; });
}
} // namespace

LayoutSystem::LayoutSystem(Runtime& runtime) : _runtime(runtime)
{
    _hook = runtime.AddHook(Runtime::Phase::EndFrame, [this] { Flush(); });
}

LayoutSystem::~LayoutSystem()
{
    // The hook captures this object and must not outlive it.
    _runtime.RemoveHook(_hook);
}

void LayoutSystem::Add(LayoutGroup& group)
{
    AddEntry(_groups, group);
}
void LayoutSystem::Remove(LayoutGroup& group)
{
    RemoveEntry(_groups, group, _flushing);
}
void LayoutSystem::Add(ContentSizeFitter& fitter)
{
    AddEntry(_fitters, fitter);
}
void LayoutSystem::Remove(ContentSizeFitter& fitter)
{
    RemoveEntry(_fitters, fitter, _flushing);
}

template <class T> void LayoutSystem::Prepare(std::vector<Entry<T>>& entries)
{
    // Comes before the depth loop, which dereferences every item.
    std::erase_if(entries, [](const Entry<T>& e) { return !e.item; });
    for (Entry<T>& e : entries)
        e.depth = DepthOf(e.item->Owner());
    // Insertion sort: stable, allocation-free, and linear on the already sorted list of most frames.
    for (std::size_t i = 1; i < entries.size(); ++i)
        for (std::size_t j = i; j > 0 && entries[j - 1].depth > entries[j].depth; --j)
            std::swap(entries[j - 1], entries[j]);
}

int LayoutSystem::Flush()
{
    // A flush requested from within a pass does nothing, as sorting would reorder the lists being
    // walked.
    if (_flushing) return 0;
    Prepare(_fitters);
    Prepare(_groups);
    _flushing = true;
    // Deepest fitters first: a parent's preferred size reads its children's fitted sizes.
    for (std::size_t i = _fitters.size(); i-- > 0;)
        if (ContentSizeFitter* f = _fitters[i].item.Get(); f && f->IsActiveAndEnabled()) f->Fit();
    int laidOut = 0;
    // Walks by index and rereads the size, since a group added meanwhile may reallocate the list.
    // Such a group is appended and handled in this same pass, whatever its depth.
    for (std::size_t i = 0; i < _groups.size(); ++i)
        if (LayoutGroup* g = _groups[i].item.Get(); g && g->IsActiveAndEnabled() && g->LayoutIfNeeded())
            ++laidOut;
    _flushing = false;
    return laidOut;
}
} // namespace Engine
