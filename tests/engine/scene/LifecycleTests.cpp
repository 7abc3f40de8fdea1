/*
 * Drives a whole runtime through scene loads, activation, frames, focus changes, quitting and
 * destruction, and checks which component calls result and in what order. Most tests add recording
 * components that write entries such as "a.Create" to one shared journal, act on the scene, then
 * take the journal and compare it with the expected list. Taking empties it, so a comparison
 * covers only what happened since the last one, and a bare Take() drops the entries of the setup.
 * Callbacks such as onCreate and onFrame let a test change the scene in the middle of a dispatch.
 * Other tests count calls, list sizes or allocations, or capture the log.
 */
#include "engine/app/Application.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/RecordingComponent.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

using Engine::Ref;
using Engine::Runtime;
using Engine::Scene;
using Engine::SceneObject;
using Testing::RecordingComponent;

namespace
{
class LifecycleTest : public testing::Test
{
protected:
    std::vector<std::string> journal; // outlives the runtime, whose teardown still records
    Runtime runtime;

    // A scene built while not live, so everything in it activates as one batch.
    std::unique_ptr<Scene> NewScene() { return std::make_unique<Scene>("Test", -1, false); }
    // Components with a lower order are called first, so negative values run before the default 0.
    // On an active object of a live scene, Create and Enable have already run when this returns,
    // so an onCreate set on the result only works in a scene that is not live yet.
    RecordingComponent& Add(SceneObject& o, const std::string& name, int order = 0)
    {
        return o.AddComponent<RecordingComponent>(journal, name, order);
    }
    // The swap leaves the journal empty, so the next call returns only newer entries.
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(journal);
        return out;
    }
};
} // namespace

TEST_F(LifecycleTest, SceneLoadRunsCreateAndEnableInExecutionOrderThenStartsBeforeTheFirstFrame)
{
    auto scene = NewScene();
    SceneObject& a = scene->CreateObject("A");
    // The components are added in the order plain, manager, game, and the manager sits on a child
    // object. The expected order -100, -50, 0 therefore shows that neither the order of adding nor
    // the depth in the tree decides.
    Add(a, "plain");
    Add(a.CreateChild("B"), "manager", -100);
    Add(a, "game", -50);
    runtime.Scenes().AddScene(std::move(scene));
    // Create and Enable run as a pair for one component before the next has its turn, while below
    // all the Starts are done before the first Frame call.
    EXPECT_EQ(Take(), (std::vector<std::string>{"manager.Create", "manager.Enable", "game.Create",
                                                "game.Enable", "plain.Create", "plain.Enable"}));
    runtime.StepFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"manager.Start", "game.Start", "plain.Start", "manager.Frame",
                                                "game.Frame", "plain.Frame"}));
}

TEST_F(LifecycleTest, InactiveObjectsAreCreatedAtTheirFirstActivationOnly)
{
    Scene& scene = runtime.Scenes().CreateScene("S");
    SceneObject& o = scene.CreateObject("O");
    // This has to come before the component is added, since an active object would have it created
    // at once.
    o.SetActive(false);
    Add(o, "c");
    EXPECT_TRUE(Take().empty());
    o.SetActive(true);
    o.SetActive(false);
    o.SetActive(true);
    // The second activation brings only an Enable, because Create runs once in a component's life.
    // No Start appears, as no frame was stepped.
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.Create", "c.Enable", "c.Disable", "c.Enable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledAndDeactivatingTheParentDisablesChildren)
{
    Scene& scene = runtime.Scenes().CreateScene("S");
    SceneObject& parent = scene.CreateObject("P");
    parent.SetActive(false);
    SceneObject& child = parent.CreateChild("C");
    auto& off = Add(child, "off");
    // The component is switched off while its parent is still inactive, so it has not been created
    // yet. The activation below then creates it without enabling it.
    off.SetEnabled(false);
    Add(child, "on");
    parent.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"off.Create", "on.Create", "on.Enable"}));
    // The child's own flag stays set whatever its parent does; ActiveInHierarchy is what takes the
    // parents into account.
    EXPECT_TRUE(child.ActiveSelf());
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The component "off" gets no Disable, as it was never enabled.
    EXPECT_EQ(Take(), (std::vector<std::string>{"on.Disable"}));
}

TEST_F(LifecycleTest, ActivationDuringADispatchRunsNestedAndSkipsWhatAnEarlierCallRemoved)
{
    auto scene = NewScene();
    SceneObject& root = scene->CreateObject("Root");
    SceneObject& later = scene->CreateObject("Later");
    later.SetActive(false);
    Add(later, "later");
    // The order -10 puts this component ahead of the victim, so its onCreate runs while the victim
    // is still waiting in the same batch.
    auto& first = Add(root, "first", -10);
    auto& victim = Add(root, "victim");
    first.onCreate = [&]
    {
        later.SetActive(true); // nested: runs to completion inside this call
        victim.SetEnabled(false);
    };
    runtime.Scenes().AddScene(std::move(scene));
    // Both calls of "later" fall between first.Create and first.Enable, which shows the nesting.
    // The victim is still created, but its Enable is dropped because it was disabled before its
    // turn.
    EXPECT_EQ(Take(), (std::vector<std::string>{"first.Create", "later.Create", "later.Enable",
                                                "first.Enable", "victim.Create"}));
}

TEST_F(LifecycleTest, ComponentsEnabledDuringAFrameStartInTheNextFrame)
{
    Scene& scene = runtime.Scenes().CreateScene("S");
    SceneObject& o = scene.CreateObject("O");
    auto& spawner = Add(o, "spawner");
    // This frame uses up the spawner's Start, and the Take below clears it away, so the next list
    // begins with its Frame call.
    runtime.StepFrame();
    Take();
    spawner.onFrame = [&]
    {
        spawner.onFrame = nullptr;
        Add(o, "spawned");
    };
    runtime.StepFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"spawner.Frame", "spawned.Create", "spawned.Enable"}));
    runtime.StepFrame();
    // Starts come before the Frame calls of the same step, so the new component starts ahead of
    // the older spawner's Frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"spawned.Start", "spawner.Frame", "spawned.Frame"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndStopsCallsAtOnce)
{
    Scene& scene = runtime.Scenes().CreateScene("S");
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B");
    auto& killer = Add(a, "killer");
    Add(b, "target");
    Add(b.CreateChild("Child"), "child");
    runtime.StepFrame();
    Take();
    Ref<SceneObject> ref(&b);
    killer.onFrame = [&]
    {
        killer.onFrame = nullptr;
        Engine::Destroy(b);
        EXPECT_TRUE(ref); // still there until the end of the frame
    };
    runtime.StepFrame();
    EXPECT_FALSE(ref);
    // The target and the child have no Frame entry, although the killer ran before them in that
    // frame. Both are disabled before either is destroyed, the parent first each time.
    EXPECT_EQ(Take(), (std::vector<std::string>{"killer.Frame", "target.Disable", "child.Disable",
                                                "target.Destroy", "child.Destroy"}));
    EXPECT_EQ(scene.Roots().size(), 1u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject)
{
    Scene& scene = runtime.Scenes().CreateScene("S");
    SceneObject& o = scene.CreateObject("O");
    auto& c = Add(o, "c");
    Ref<Engine::Component> ref(&c);
    Engine::Destroy(c);
    // The lookup stops finding the component as soon as Destroy is called, before the frame that
    // removes it.
    EXPECT_EQ(o.GetComponent<RecordingComponent>(), nullptr);
    runtime.StepFrame();
    EXPECT_FALSE(ref);
    // There is no Start, because the component was destroyed before its first frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.Create", "c.Enable", "c.Disable", "c.Destroy"}));
    EXPECT_EQ(o.Components().size(), 1u); // the transform
}

TEST_F(LifecycleTest, FocusAndQuitReachEveryActiveComponent)
{
    Scene& scene = runtime.Scenes().CreateScene("S");
    Add(scene.CreateObject("A"), "a");
    SceneObject& off = scene.CreateObject("B");
    Add(off, "b");
    off.SetActive(false);
    Take();
    runtime.App().SetFocus(false);
    runtime.App().SetFocus(false); // no change, no notice
    runtime.App().SetFocus(true);
    runtime.App().Quit();
    // The runtime begins with focus, so the first SetFocus(false) is a change and the second is
    // not. Object B is inactive and hears nothing.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Unfocus", "a.Focus", "a.Quit"}));
}

TEST_F(LifecycleTest, KeptObjectsSurviveASingleModeLoad)
{
    Scene& first = runtime.Scenes().CreateScene("First");
    SceneObject& kept = first.CreateObject("Kept");
    Add(kept, "kept");
    Add(first.CreateObject("Gone"), "gone");
    runtime.Scenes().KeepAcrossLoads(kept);
    Take();
    // Single mode removes the scene already loaded within this call: the entries of "gone" are
    // there without a frame being stepped.
    runtime.Scenes().AddScene(std::make_unique<Scene>("Second", -1, false), Engine::LoadSceneMode::Single);
    // The kept component is neither disabled nor enabled again, so moving it across the load is
    // invisible to it.
    EXPECT_EQ(Take(), (std::vector<std::string>{"gone.Disable", "gone.Destroy"}));
    EXPECT_NE(runtime.Scenes().FindObject("Kept"), nullptr);
    EXPECT_TRUE(kept.ActiveInHierarchy());
}

TEST_F(LifecycleTest, TogglingAWarmObjectAllocatesNothing)
{
    Scene& scene = runtime.Scenes().CreateScene("S");
    SceneObject& o = scene.CreateObject("O");
    // Plain components are used because recording ones would allocate for their journal entries
    // and spoil the count.
    o.CreateChild("C").AddComponent<Engine::Component>();
    o.AddComponent<Engine::Component>();
    for (int i = 0; i < 3; ++i) // warm the buffers
    {
        o.SetActive(false);
        o.SetActive(true);
        runtime.StepFrame();
    }
    const std::size_t before = Testing::AllocationCount();
    for (int i = 0; i < 100; ++i)
    {
        o.SetActive(false);
        o.SetActive(true);
        runtime.StepFrame();
    }
    // One allocation in any of the 100 rounds would break the equality, so buffers used for
    // toggling have to keep their capacity when they are emptied.
    EXPECT_EQ(Testing::AllocationCount(), before);
}

namespace
{
// This type and the two after it override one notice each, at a different access level, and count
// calls instead of writing to the journal.
class Ticks : public Engine::Component
{
public:
    int frames = 0;

private:
    void OnFrame() override { ++frames; }
};
class HearsFocus : public Engine::Component
{
public:
    int notices = 0;

protected:
    void OnFocusChanged(bool) override { ++notices; }
};
class HearsQuit : public Engine::Component
{
public:
    int notices = 0;
    void OnQuit() override { ++notices; }
};
class InheritsTicks : public Ticks
{
};

// Which notices a type answers is read from its overrides, private, protected, public or inherited.
static_assert(Engine::Component::HooksOf<Engine::Component>() == 0);
static_assert(Engine::Component::HooksOf<Engine::Transform>() == 0);
static_assert(Engine::Component::HooksOf<Ticks>() == Engine::Component::FrameHook);
static_assert(Engine::Component::HooksOf<InheritsTicks>() == Engine::Component::FrameHook);
static_assert(Engine::Component::HooksOf<HearsFocus>() == Engine::Component::FocusHook);
static_assert(Engine::Component::HooksOf<HearsQuit>() == Engine::Component::QuitHook);
static_assert(Engine::Component::HooksOf<RecordingComponent>() == Engine::Component::AllHooks);
} // namespace

TEST_F(LifecycleTest, EachNoticeListHoldsOnlyTheEnabledComponentsThatAnswerIt)
{
    Scene& scene = runtime.Scenes().CreateScene("S");
    SceneObject& o = scene.CreateObject("O");
    auto& ticks = o.AddComponent<Ticks>();
    auto& inherited = o.AddComponent<InheritsTicks>();
    auto& focus = o.AddComponent<HearsFocus>();
    auto& quit = o.AddComponent<HearsQuit>();
    o.AddComponent<Engine::Component>();
    // Made without its type known (as a factory elsewhere could): it hears everything, as before.
    o.Attach(std::make_unique<Engine::Component>());
    runtime.StepFrame();
    Engine::Lifecycle& dispatch = runtime.Dispatch();
    // The three are Ticks, InheritsTicks and the component attached without its type. The last one
    // is also the second entry in the focus and quit lists, while the plain component from
    // AddComponent is in none.
    EXPECT_EQ(dispatch.FrameListSize(), 3u);
    EXPECT_EQ(dispatch.FocusListSize(), 2u);
    EXPECT_EQ(dispatch.QuitListSize(), 2u);
    EXPECT_EQ(ticks.frames, 1);
    EXPECT_EQ(inherited.frames, 1);

    runtime.App().SetFocus(false);
    runtime.App().Quit();
    EXPECT_EQ(focus.notices, 1);
    EXPECT_EQ(quit.notices, 1);

    // Leaving and coming back moves a component out of its list and into it again.
    ticks.SetEnabled(false);
    focus.SetEnabled(false);
    runtime.StepFrame();
    EXPECT_EQ(dispatch.FrameListSize(), 2u);
    EXPECT_EQ(dispatch.FocusListSize(), 1u);
    runtime.App().SetFocus(true);
    // Focus came back while this component was disabled. The missed notice is not made up for
    // later, so the count stays at 1.
    EXPECT_EQ(focus.notices, 1);
    ticks.SetEnabled(true);
    focus.SetEnabled(true);
    runtime.StepFrame();
    runtime.App().SetFocus(false);
    // Ticks ran in the first and third frames and was disabled in the second, which makes 2, while
    // the inherited one ran in all three. The focus counter heard both losses of focus but not the
    // return between them.
    EXPECT_EQ(ticks.frames, 2);
    EXPECT_EQ(inherited.frames, 3);
    EXPECT_EQ(focus.notices, 2);
    o.SetActive(false);
    runtime.StepFrame();
    EXPECT_EQ(dispatch.FrameListSize(), 0u);
    EXPECT_EQ(dispatch.FocusListSize(), 0u);
    EXPECT_EQ(dispatch.QuitListSize(), 0u);
}

TEST_F(LifecycleTest, AStartThatKeepsEnablingComponentsIsCutAfter64RoundsAndSaidOnce)
{
    Scene& scene = runtime.Scenes().CreateScene("S");
    SceneObject& o = scene.CreateObject("Spawner");
    int started = 0;
    // Each start adds the next component, whose start adds the next, 100 deep.
    std::function<void()> addNext = [&]
    {
        // The count goes up before the check, so c0 makes it 1 and adds c1. The hundredth start
        // adds nothing, which ends the chain at c99.
        if (++started >= 100) return;
        Add(o, "c" + std::to_string(started)).onStart = addNext;
    };
    Add(o, "c0").onStart = addNext;
    // The capture begins after the setup, so the line count below covers the frames only.
    Engine::LogCapture log;
    runtime.StepFrame();
    // Each round starts one component and thereby queues the next. After 64 rounds c0 to c63 have
    // started and c64 is the one the warning counts as waiting.
    EXPECT_EQ(started, 64);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Engine::LogLevel::Warning);
    EXPECT_TRUE(log.Contains("after 64 rounds 1 components wait for the next frame to start"))
        << log.Lines()[0].text;
    EXPECT_TRUE(log.Contains("\"Spawner\""));
    // The cut ones start in the next frames; the cap is said once only.
    runtime.StepFrame();
    // The remaining 36 starts fit into one frame, as they stay below the cap of 64.
    EXPECT_EQ(started, 100);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(LifecycleTest, DestroysThatKeepDestroyingAreCutAfter64RoundsAndSaidOnce)
{
    Scene& scene = runtime.Scenes().CreateScene("S");
    // A chain of 100 objects: destroying one destroys the next from its OnDestroy.
    std::vector<SceneObject*> chain;
    for (int i = 0; i < 100; ++i)
        chain.push_back(&scene.CreateObject("o" + std::to_string(i)));
    // The next object's pointer is copied into the callback, so it does not depend on the loop
    // variable. The last object gets no component, so the chain ends there.
    for (int i = 0; i + 1 < 100; ++i)
        Add(*chain[i], "c" + std::to_string(i)).onDestroy = [next = chain[i + 1]] { Engine::Destroy(*next); };
    runtime.StepFrame();
    Take();
    Engine::LogCapture log;
    Engine::Destroy(*chain[0]);
    runtime.StepFrame();
    // One object goes in each round, o0 to o63, which leaves 100 - 64 = 36. Of these only o64 is
    // already queued, hence the "1 objects" in the message.
    EXPECT_EQ(scene.Roots().size(), 36u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("after 64 rounds 1 objects and 0 components wait for the next frame's flush"))
        << log.Lines()[0].text;
    runtime.StepFrame();
    // The second flush needs just 36 rounds to reach the end of the chain.
    EXPECT_EQ(scene.Roots().size(), 0u);
    EXPECT_EQ(log.Lines().size(), 1u);
}
