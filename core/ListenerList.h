#pragma once

#include "engine/core/EngineObject.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Loomwork::Core
{
// The listener list of a bus: registration order, no duplicates. Changes during a dispatch follow the
// engine's event rule: a listener added during a dispatch is first called by the next trigger; one
// removed during a dispatch is not called afterwards; removals are compacted after the outermost
// dispatch. A listener that is a scene component and was freed without leaving is skipped.
template <class Listener> class ListenerList
{
public:
    void Clear()
    {
        for (Entry& e : _entries)
            e.listener = nullptr;
        Compact();
    }

    void Add(Listener* listener)
    {
        if (!listener || Contains(listener)) return;
        auto* object = dynamic_cast<Engine::EngineObject*>(listener);
        std::weak_ptr<Engine::Liveness> liveness;
        if (object) liveness = object->LivenessToken();
        _entries.push_back({listener, liveness, object != nullptr});
    }

    void Remove(Listener* listener)
    {
        for (Entry& e : _entries)
            if (e.listener == listener) e.listener = nullptr;
        Compact();
    }

    bool Contains(const Listener* listener) const
    {
        return std::any_of(_entries.begin(), _entries.end(),
                           [&](const Entry& e) { return e.listener == listener; });
    }

    std::size_t Count() const
    {
        return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(),
                                                      [](const Entry& e) { return e.listener != nullptr; }));
    }

    template <class F> void ForEach(F&& call)
    {
        ++_depth;
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            Entry& e = _entries[i];
            if (!e.listener) continue;
            if (e.tracked)
            {
                auto alive = e.liveness.lock();
                if (!alive || !alive->alive)
                {
                    e.listener = nullptr;
                    continue;
                }
            }
            Listener* listener = e.listener; // `e` may move if a listener registers another
            call(*listener);
        }
        --_depth;
        Compact();
    }

private:
    struct Entry
    {
        Listener* listener;
        std::weak_ptr<Engine::Liveness> liveness;
        bool tracked;
    };
    void Compact()
    {
        if (_depth == 0) std::erase_if(_entries, [](const Entry& e) { return e.listener == nullptr; });
    }

    std::vector<Entry> _entries;
    int _depth = 0;
};
} // namespace Loomwork::Core
