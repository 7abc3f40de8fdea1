#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace Engine
{
// Multicast notification, invoked synchronously in subscription order.
// Changes during a dispatch (also from nested dispatches of the same event):
// - a handler subscribed during a dispatch is first called by the next Invoke;
// - a handler unsubscribed during a dispatch is not called afterwards, not even by that dispatch;
// - removed entries are compacted once the outermost dispatch has returned.
template <class... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    // Returns an id for Unsubscribe (never 0).
    Id Subscribe(Handler handler)
    {
        const Id id = ++_nextId;
        _entries.push_back({id, std::move(handler)});
        return id;
    }

    // Unknown or stale ids are ignored. Returns whether a subscriber was removed.
    bool Unsubscribe(Id id)
    {
        for (Entry& e : _entries)
        {
            if (e.id == id)
            {
                e.id = 0;
                if (_depth == 0) Compact();
                return true;
            }
        }
        return false;
    }

    void Invoke(Args... args)
    {
        ++_depth;
        // Only the entries present at the start; indices stay valid because removal only marks.
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            if (_entries[i].id == 0) continue;
            // A deque keeps the handler in place while it subscribes others; removal only marks.
            _entries[i].handler(args...);
        }
        if (--_depth == 0) Compact();
    }

    std::size_t SubscriberCount() const
    {
        std::size_t n = 0;
        for (const Entry& e : _entries)
            n += e.id != 0;
        return n;
    }
    void Clear()
    {
        for (Entry& e : _entries)
            e.id = 0;
        if (_depth == 0) Compact();
    }

private:
    struct Entry
    {
        Id id;
        Handler handler;
    };
    void Compact()
    {
        std::erase_if(_entries, [](const Entry& e) { return e.id == 0; });
    }

    std::deque<Entry> _entries;
    Id _nextId = 0;
    int _depth = 0;
};

// Unsubscribes itself when destroyed or reset. Hold one per subscription in a component.
class ScopedSubscription
{
public:
    ScopedSubscription() = default;
    template <class... Args>
    ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
    {
        const auto id = event.Subscribe(std::move(handler));
        _unsubscribe = [&event, id] { event.Unsubscribe(id); };
    }
    ScopedSubscription(ScopedSubscription&& o) noexcept : _unsubscribe(std::move(o._unsubscribe))
    {
        o._unsubscribe = nullptr;
    }
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept
    {
        if (this != &o)
        {
            Reset();
            _unsubscribe = std::move(o._unsubscribe);
            o._unsubscribe = nullptr;
        }
        return *this;
    }
    ~ScopedSubscription() { Reset(); }
    void Reset()
    {
        if (_unsubscribe) _unsubscribe();
        _unsubscribe = nullptr;
    }

private:
    std::function<void()> _unsubscribe;
};
} // namespace Engine
