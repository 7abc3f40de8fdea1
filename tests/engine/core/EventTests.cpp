/*
 * Pins down how Event calls its handlers and how subscriptions end. Handlers run in the order they
 * subscribed, and the tests record each call in a vector to see that order. The harder cases
 * change the handler list while a dispatch is running, or let a ScopedSubscription and its event
 * end in either order.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using Engine::Event;
using Engine::ScopedSubscription;

TEST(Event, InvokesInSubscriptionOrderAndUnsubscribes)
{
    Event<int> e;
    std::vector<std::string> calls;
    const auto a = e.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_TRUE(e.Unsubscribe(a));
    // An id works once: a second try finds nothing and reports false.
    EXPECT_FALSE(e.Unsubscribe(a));
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST(Event, ChangesDuringADispatchApplyToLaterHandlersAsDocumented)
{
    Event<> e;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference; the real id is filled
    // in by a later Subscribe, before the first Invoke.
    Event<>::Id second = 0;
    e.Subscribe(
        [&]
        {
            calls.push_back("first");
            e.Unsubscribe(second);                          // removed before its turn: not called
            e.Subscribe([&] { calls.push_back("added"); }); // waits for the next Invoke
        });
    second = e.Subscribe([&] { calls.push_back("second"); });
    e.Subscribe([&] { calls.push_back("third"); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    calls.clear();
    // The first handler runs again and subscribes another "added", which has to wait in turn, so
    // the list holds just one.
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "added"}));
}

TEST(Event, HandlerMayUnsubscribeItselfAndNestedInvokesRunToCompletion)
{
    Event<int> e;
    std::vector<int> calls;
    Event<int>::Id self = 0;
    self = e.Subscribe(
        [&](int depth)
        {
            calls.push_back(depth);
            if (depth == 0) e.Invoke(1);
            e.Unsubscribe(self);
        });
    e.Subscribe([&](int depth) { calls.push_back(10 + depth); });
    e.Invoke(0);
    // The outer call logs 0 and invokes with 1, which logs 1, removes the first handler while its
    // outer call is still running, and logs 11. Then the outer dispatch goes on to 10.
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 11, 10}));
    EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(Event, ScopedSubscriptionLeavesWhenDestroyed)
{
    Event<> e;
    int n = 0;
    {
        Engine::ScopedSubscription s(e, [&] { ++n; });
        e.Invoke();
    }
    e.Invoke();
    EXPECT_EQ(n, 1);
}

// A subscription may outlive its event (a scene unloads its objects in whatever order they were made).
TEST(Event, SubscriptionAndEventMayEndInEitherOrder)
{
    int calls = 0;
    {
        auto event = std::make_unique<Event<int>>();
        ScopedSubscription sub(*event, [&](int) { ++calls; });
        event->Invoke(1);
        event.reset();
        sub.Reset(); // the event is gone: nothing to leave, nothing touched
    }
    {
        Event<int> event;
        auto sub = std::make_unique<ScopedSubscription>(event, [&](int) { ++calls; });
        ScopedSubscription moved = std::move(*sub);
        sub.reset();
        // The moved-from object was destroyed without taking the subscription with it.
        EXPECT_EQ(event.SubscriberCount(), 1u);
        {
            // Takes the subscription over and ends at the brace, which removes the handler, so
            // Invoke(2) reaches nobody.
            const ScopedSubscription gone = std::move(moved);
        }
        EXPECT_EQ(event.SubscriberCount(), 0u);
        event.Invoke(2);
    }
    EXPECT_EQ(calls, 1);
}
