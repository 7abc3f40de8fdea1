#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace Engine
{
namespace Detail
{
// What a scoped subscription knows of its event: cleared by the event when it goes, so a subscription
// that outlives its event leaves nothing behind and touches nothing.
struct EventAnchor
{
    void* event = nullptr;
    bool (*unsubscribe)(void* event, std::uint64_t id) = nullptr;
};
} // namespace Detail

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

    Event() = default;
    // An event is where its subscriptions point: it is neither copied nor moved.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event()
    {
        if (_anchor) _anchor->event = nullptr;
    }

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

    // Shared with the scoped subscriptions of this event; made at the first one.
    const std::shared_ptr<Detail::EventAnchor>& Anchor()
    {
        if (!_anchor)
            _anchor = std::make_shared<Detail::EventAnchor>(Detail::EventAnchor{
                this, [](void* event, Id id) { return static_cast<Event*>(event)->Unsubscribe(id); }});
        return _anchor;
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
    std::shared_ptr<Detail::EventAnchor> _anchor;
};

// Unsubscribes itself when destroyed or reset. Hold one per subscription in a component. It may
// outlive its event: once the event is gone, resetting it does nothing.
class ScopedSubscription
{
public:
    ScopedSubscription() = default;
    template <class... Args>
    ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : _anchor(event.Anchor()), _id(event.Subscribe(std::move(handler)))
    {
    }
    ScopedSubscription(ScopedSubscription&& o) noexcept : _anchor(std::move(o._anchor)), _id(o._id)
    {
        o._id = 0;
    }
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept
    {
        if (this != &o)
        {
            Reset();
            _anchor = std::move(o._anchor);
            _id = o._id;
            o._id = 0;
        }
        return *this;
    }
    ~ScopedSubscription() { Reset(); }
    void Reset()
    {
        if (_anchor && _anchor->event) _anchor->unsubscribe(_anchor->event, _id);
        _anchor.reset();
        _id = 0;
    }

private:
    std::shared_ptr<Detail::EventAnchor> _anchor;
    std::uint64_t _id = 0;
};
} // namespace Engine
