/*
 * Exercises SmallFunction, a move-only-friendly callable wrapper that keeps small captures inside
 * itself and larger ones on the heap. A counting capture shows that moves, Reset and destruction
 * leave no capture alive too long, in both kinds of storage. The remaining tests cover empty
 * sources and captures that cannot be copied.
 */
#include "engine/tween/SmallFunction.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

using Engine::SmallFunction;

namespace
{
// Counts how many copies of a capture are alive.
struct Tracked
{
    int* alive;
    explicit Tracked(int* a) : alive(a) { ++*alive; }
    Tracked(const Tracked& o) : alive(o.alive) { ++*alive; }
    Tracked(Tracked&& o) noexcept : alive(o.alive) { ++*alive; }
    ~Tracked() { --*alive; }
};

// Padding alone decides the size of the closure, so the same code yields one callable that fits
// inside and one that does not.
template <std::size_t Padding> auto MakeCallable(int* alive, int* calls)
{
    return [t = Tracked(alive), calls, pad = std::array<char, Padding>{}]
    {
        (void)pad;
        (void)t;
        return ++*calls;
    };
}
} // namespace

TEST(SmallFunction, CapturesLiveExactlyAsLongAsTheCallableInsideOrOnTheHeap)
{
    const auto check = [](auto makeCallable, bool inside)
    {
        int alive = 0, calls = 0;
        {
            auto callable = makeCallable(&alive, &calls);
            using F = decltype(callable);
            EXPECT_EQ(SmallFunction<int()>::Fits<F>(), inside);
            SmallFunction<int()> a(std::move(callable));
            SmallFunction<int()> b(std::move(a));
            EXPECT_FALSE(a);
            SmallFunction<int()> c;
            c = std::move(b);
            EXPECT_EQ(c(), 1);
            EXPECT_EQ(c(), 2);
            // The empty call does not reach the lambda, so the counter stays at 2 and the next
            // call of c returns 3.
            EXPECT_EQ(a(), 0) << "an empty one returns a default value";
            SmallFunction<int()>& same = c;
            c = std::move(same); // moving onto itself keeps it
            EXPECT_EQ(c(), 3);
            c.Reset();
            EXPECT_FALSE(c);
            EXPECT_EQ(alive, 1) << "only the moved-from lambda remains";
        }
        EXPECT_EQ(alive, 0);
    };
    check(MakeCallable<8>, true);
    check(MakeCallable<128>, false);
}

TEST(SmallFunction, EmptyFunctionPointersAndStdFunctionsMakeEmptyOnes)
{
    void (*none)() = nullptr;
    EXPECT_FALSE(SmallFunction<void()>(none));
    // An empty std::function is an object that exists but throws when called, so it has to be
    // recognised and not wrapped.
    EXPECT_FALSE(SmallFunction<void()>(std::function<void()>()));
    SmallFunction<void()> empty(std::function<void()>{});
    empty(); // no bad_function_call
    int hits = 0;
    SmallFunction<void(int)> add(std::function<void(int)>([&](int n) { hits += n; }));
    add(5);
    EXPECT_EQ(hits, 5);
}

TEST(SmallFunction, MoveOnlyCapturesWork)
{
    auto owned = std::make_unique<int>(7);
    // A unique_ptr capture makes the lambda uncopyable, so std::function could not hold it.
    SmallFunction<int()> f([p = std::move(owned)] { return *p; });
    SmallFunction<int()> g(std::move(f));
    EXPECT_EQ(g(), 7);
}
