/*
 * Drives the two static event buses, one for game states and one for game actions, with small
 * recording listeners. Tests register listeners, fire triggers and compare what was recorded.
 * Listeners and the remembered state outlive a test because the buses are static, so the fixture
 * resets both buses before and after each one. Two tests also capture the log to see when triggers
 * write lines.
 */
#include "core/GameStateEvent.h"
#include "core/LoomworkManager.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Loomwork::Core;

namespace
{
// Stores the calls as (new state, old state) pairs. The optional react hook runs inside the
// dispatch, which lets a test change the bus while it is still calling listeners.
struct StateRecorder : IGameStateListener
{
    std::vector<std::pair<GameState, GameState>> calls;
    std::function<void()> react;
    void OnGameStateChanged(GameState n, GameState o) override
    {
        calls.emplace_back(n, o);
        // Runs a copy, so a reaction that reassigns react does not destroy the function being
        // executed.
        if (auto r = react) r();
    }
};

// Turns the framework's debug lines on for one test.
struct DebugLines : LoomworkManager
{
    // The switch is static, so constructing this object is enough. The destructor has to clear it,
    // or later tests would run with debug lines on.
    DebugLines() { s_debugMode = true; }
    ~DebugLines() override { s_debugMode = false; }
};

struct ActionRecorder : IGameActionListener
{
    std::vector<GameAction> calls;
    void OnGameAction(GameAction a) override { calls.push_back(a); }
};

// A listener whose lifetime belongs to a scene object, unlike the recorders on the test's stack.
struct ListeningComponent : Engine::Component, IGameActionListener
{
    int calls = 0;
    void OnGameAction(GameAction) override { ++calls; }
};

class BusTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GameStateEvent::Reset();
        GameActionEvent::Reset();
    }
    void TearDown() override { SetUp(); }
};
} // namespace

TEST_F(BusTest, StateBusPassesThePreviousStateAndKeepsOneEntryPerListener)
{
    StateRecorder r;
    GameStateEvent::AddListener(&r);
    GameStateEvent::AddListener(&r);
    GameStateEvent::Trigger(GameState::PreGame);
    GameStateEvent::Trigger(GameState::InGame);
    // Two triggers give two entries. A second registration of the same pointer, if kept, would
    // give four.
    EXPECT_EQ(r.calls, (std::vector<std::pair<GameState, GameState>>{
                           {GameState::PreGame, GameState::None}, {GameState::InGame, GameState::PreGame}}));
    GameStateEvent::Reset();
    EXPECT_EQ(GameStateEvent::OldState(), GameState::None);
    EXPECT_EQ(GameStateEvent::ListenerCount(), 0u);
}

TEST_F(BusTest, RemovingAnUnknownListenerDoesNothing)
{
    ActionRecorder a, b;
    GameActionEvent::AddListener(&a);
    GameActionEvent::RemoveListener(&b);
    GameActionEvent::Trigger(GameAction::Pause);
    EXPECT_EQ(a.calls, (std::vector<GameAction>{GameAction::Pause}));
}

TEST_F(BusTest, ListenersAddedDuringADispatchWaitAndRemovedOnesAreSkipped)
{
    StateRecorder first, second, late;
    first.react = [&]
    {
        GameStateEvent::RemoveListener(&second);
        GameStateEvent::AddListener(&late);
    };
    GameStateEvent::AddListener(&first);
    GameStateEvent::AddListener(&second);
    GameStateEvent::Trigger(GameState::PreGame);
    // The first listener's reaction removed this one before its turn came in the same dispatch.
    EXPECT_TRUE(second.calls.empty());
    EXPECT_TRUE(late.calls.empty());
    // Cleared so that the next trigger does not remove and add listeners again.
    first.react = nullptr;
    GameStateEvent::Trigger(GameState::InGame);
    EXPECT_EQ(late.calls.size(), 1u);
}

// The inner trigger runs to completion, its update of the remembered state included: the outer
// trigger's later listeners and its log line see the inner state as the old one.
TEST_F(BusTest, NestedTriggerRunsToCompletionFirst)
{
    const DebugLines debug;
    Engine::LogCapture log;
    StateRecorder outer, inner;
    outer.react = [&]
    {
        // Reacts to the first call alone; without the check, the nested Win would trigger another
        // Win without end.
        if (outer.calls.size() == 1) GameStateEvent::Trigger(GameState::Win);
    };
    GameStateEvent::AddListener(&outer);
    GameStateEvent::AddListener(&inner);
    GameStateEvent::Trigger(GameState::InGame);
    // Win also reports None as its old state, because InGame is not remembered until the outer
    // dispatch ends.
    EXPECT_EQ(outer.calls, (std::vector<std::pair<GameState, GameState>>{{GameState::InGame, GameState::None},
                                                                         {GameState::Win, GameState::None}}));
    EXPECT_EQ(inner.calls, (std::vector<std::pair<GameState, GameState>>{
                               {GameState::Win, GameState::None}, {GameState::InGame, GameState::Win}}));
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text,
              "New State => <color=White>Win</Color> Old State => <color=White>None</Color>");
    EXPECT_EQ(log.Lines()[1].text,
              "New State => <color=White>InGame</Color> Old State => <color=White>Win</Color>");
    // The outer trigger finishes last, so InGame is remembered although Win was triggered after
    // it.
    EXPECT_EQ(GameStateEvent::OldState(), GameState::InGame);
}

TEST_F(BusTest, NothingIsLoggedWithoutDebugMode)
{
    Engine::LogCapture log;
    GameStateEvent::Trigger(GameState::PreGame);
    GameActionEvent::Trigger(GameAction::StartGame);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(BusTest, AFreedComponentListenerIsSkipped)
{
    Engine::Runtime runtime;
    Engine::SceneObject& o = runtime.Scenes().CreateScene("S").CreateObject("O");
    auto& c = o.AddComponent<ListeningComponent>();
    GameActionEvent::AddListener(&c);
    Engine::Destroy(o);
    runtime.StepFrame();
    GameActionEvent::Trigger(GameAction::Save); // must not touch the freed component
    // The entry is gone from the count although RemoveListener was not called.
    EXPECT_EQ(GameActionEvent::ListenerCount(), 0u);
}
