/*
 * Checks an animator driven by a table of typed parameters and an ordered list of states, in which
 * an earlier state whose conditions hold beats a later one. Setters change a parameter and note it
 * in a bounded history at once, but the state moves only in the frame step, so most tests set
 * values, run frames and then ask for the current state. MakeEnemy supplies the shared table, with
 * an edit hook for variations. The last test reads such a table from template text and checks the
 * errors for bad keys and values.
 */
#include "engine/animation/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
using Kind = Animator::Change::Kind;
using Mode = AnimatorCondition::Mode;
using Type = AnimatorParameter::Type;

// The default mode makes When("Die") a complete trigger test; a value test has to name its mode
// and threshold.
AnimatorCondition When(std::string parameter, Mode mode = Mode::Triggered, float threshold = 0.0f)
{
    return {std::move(parameter), mode, threshold};
}

// The enemy's table: two deaths picked by "AnimationCount", a short hit reaction, walking, standing.
class AnimatorTest : public testing::Test
{
protected:
    Runtime runtime;
    LogCapture log;
    // Declared after the runtime it refers to, because members are initialised in the order of
    // their declaration.
    Scene& scene = runtime.Scenes().CreateScene("Animation");

    static void FillEnemyTable(Animator& a, float speedDefault = 0.0f)
    {
        a.parameters = {{"Speed", Type::Float, speedDefault},
                        {"Damage", Type::Trigger, 0.0f},
                        {"Die", Type::Trigger, 0.0f},
                        {"AnimationCount", Type::Integer, 0.0f}};
        // The order is the priority: deaths, then the hit, then walking. Idle has no conditions,
        // so it always holds and has to stand last, or it would hide the states after it. Only Hit
        // has a duration; the states with 0 are not ended by time.
        a.states = {{"Die0", {When("Die"), When("AnimationCount", Mode::Equals, 0)}, 0.0f, ""},
                    {"Die1", {When("Die"), When("AnimationCount", Mode::Equals, 1)}, 0.0f, ""},
                    {"Hit", {When("Damage")}, 0.3f, ""},
                    {"Walk", {When("Speed", Mode::Greater, 0.5f)}, 0.0f, ""},
                    {"Idle", {}, 0.0f, ""}};
    }

    // An animator filled before its object wakes, as a loaded scene fills it.
    Animator& MakeEnemy(float speedDefault = 0.0f, const std::function<void(Animator&)>& edit = {})
    {
        SceneObject& object = scene.CreateObject("Enemy");
        // Kept inactive while the component is added and filled. Otherwise the animator would wake
        // with empty lists and choose its first state from them.
        object.SetActive(false);
        Animator& a = object.AddComponent<Animator>();
        FillEnemyTable(a, speedDefault);
        // Runs after the table is filled, so an edit can change entries by index, as states[2] for
        // Hit, or append to them.
        if (edit) edit(a);
        object.SetActive(true);
        return a;
    }

    // The default step is 0.1 s, so the 0.3 s of Hit last three frames.
    void Frames(int n, float dt = 0.1f)
    {
        for (int i = 0; i < n; ++i)
            runtime.StepFrame(dt);
    }
};
} // namespace

TEST_F(AnimatorTest, EntersTheFirstStateWhoseConditionsHoldAtCreation)
{
    // No frame has run yet: the first state is chosen when the object wakes, from the parameters'
    // default values.
    EXPECT_EQ(MakeEnemy(0.0f).CurrentState(), "Idle");
    EXPECT_EQ(MakeEnemy(1.0f).CurrentState(), "Walk");
    // Without states the animator has an empty name and index -1, stays that way through later
    // frames and reports nothing.
    Animator& empty = MakeEnemy(0.0f, [](Animator& a) { a.states.clear(); });
    EXPECT_EQ(empty.CurrentState(), "");
    EXPECT_EQ(empty.CurrentStateIndex(), -1);
    Frames(2);
    EXPECT_EQ(empty.CurrentState(), "");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimatorTest, KeepsEachParameterAndRecordsEveryChangeWithItsFrame)
{
    Animator& a = MakeEnemy();
    // Separates the two moments: the first state is recorded with frame 0, the changes below with
    // frame 3.
    Frames(3);
    EXPECT_TRUE(a.SetFloat("Speed", 0.25f));
    EXPECT_TRUE(a.SetInteger("AnimationCount", 1));
    EXPECT_TRUE(a.SetTrigger("Damage"));
    EXPECT_TRUE(a.IsTriggerSet("Damage"));
    // No frame runs between raising and lowering, so no state takes the trigger; the history still
    // keeps both changes.
    EXPECT_TRUE(a.ResetTrigger("Damage"));
    EXPECT_FALSE(a.IsTriggerSet("Damage"));
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.25f);
    EXPECT_EQ(a.GetInteger("AnimationCount"), 1);

    const struct
    {
        Kind kind;
        const char* name;
        double value;
        std::uint64_t frame;
    } expected[] = {{Kind::State, "Idle", 0.0, 0},
                    {Kind::Float, "Speed", 0.25, 3},
                    {Kind::Integer, "AnimationCount", 1.0, 3},
                    {Kind::Trigger, "Damage", 0.0, 3},
                    {Kind::TriggerReset, "Damage", 0.0, 3}};
    // Fatal on a mismatch, because the loop reads the history by index up to this count.
    ASSERT_EQ(a.HistoryCount(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(expected[i].name);
        const Animator::Change& c = a.HistoryAt(i);
        EXPECT_EQ(c.kind, expected[i].kind);
        EXPECT_EQ(a.NameOf(c), expected[i].name);
        EXPECT_DOUBLE_EQ(c.value, expected[i].value);
        EXPECT_EQ(c.frame, expected[i].frame);
    }
    // Counts one kind only, so the TriggerReset entry of the same name is left out.
    EXPECT_EQ(a.CountInHistory("Damage", Kind::Trigger), 1u);
    EXPECT_EQ(a.CountInHistory("Die", Kind::Trigger), 0u);
}

TEST_F(AnimatorTest, RefusesUnknownAndWrongTypedParametersWithAWarning)
{
    Animator& a = MakeEnemy(1.0f);
    const std::size_t historyBefore = a.HistoryCount();
    const struct
    {
        const char* what;
        // Every row gives false when refused: setters return it directly, and a refused read
        // returns 0, which the comparison turns into false.
        std::function<bool()> call;
        const char* warning;
    } cases[] = {
        {"unknown float", [&] { return a.SetFloat("Sped", 2.0f); }, "SetFloat: no parameter is named 'Sped'"},
        {"unknown trigger", [&] { return a.SetTrigger("Dye"); }, "SetTrigger: no parameter is named 'Dye'"},
        {"float as integer", [&] { return a.SetInteger("Speed", 3); },
         "SetInteger: 'Speed' is a Float parameter, not a Integer one"},
        {"integer as float", [&] { return a.SetFloat("AnimationCount", 1.0f); },
         "SetFloat: 'AnimationCount' is a Integer parameter, not a Float one"},
        {"float as trigger", [&] { return a.SetTrigger("Speed"); },
         "SetTrigger: 'Speed' is a Float parameter, not a Trigger one"},
        {"reset of a float", [&] { return a.ResetTrigger("Speed"); },
         "ResetTrigger: 'Speed' is a Float parameter, not a Trigger one"},
        {"read of unknown", [&] { return a.GetFloat("Nothing") != 0.0f; },
         "GetFloat: no parameter is named 'Nothing'"},
        {"read of trigger as integer", [&] { return a.GetInteger("Die") != 0; },
         "GetInteger: 'Die' is a Trigger parameter, not a Integer one"},
        {"empty name", [&] { return a.SetFloat("", 1.0f); }, "SetFloat: no parameter is named ''"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Without this, a warning from an earlier row could satisfy the check of a later one.
        log.Clear();
        EXPECT_FALSE(c.call());
        EXPECT_TRUE(log.Contains(c.warning, LogLevel::Warning))
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
    // Nothing is converted between types: SetInteger("Speed", 3) left the float at its default of
    // 1, and no refused call entered the history.
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.0f);
    EXPECT_EQ(a.GetInteger("AnimationCount"), 0);
    EXPECT_EQ(a.HistoryCount(), historyBefore);
    Frames(2);
    EXPECT_EQ(a.CurrentState(), "Walk");
}

TEST_F(AnimatorTest, AHitInterruptsWalkingAndWalkingResumesWhenItsDurationEnds)
{
    Animator& a = MakeEnemy();
    a.SetFloat("Speed", 1.0f);
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Walk");
    a.SetTrigger("Damage");
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Hit");
    EXPECT_FALSE(a.IsTriggerSet("Damage")) << "entering the state lowers the trigger it took";
    // Hit was entered in the frame before, so these two bring it to 0.2 s. The next frame
    // completes 0.3 s, and Walk follows because Speed is still 1.
    Frames(2);
    EXPECT_EQ(a.CurrentState(), "Hit") << "0.2 s of a 0.3 s reaction";
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Walk");
    EXPECT_EQ(a.CountInHistory("Hit", Kind::State), 1u);
}

TEST_F(AnimatorTest, ADeathPicksItsStateByCountWhateverTheOrderOfTheSetsInTheFrame)
{
    for (int count : {0, 1})
    {
        SCOPED_TRACE(count);
        // A new enemy for each count, since a death state is not left again by itself.
        Animator& a = MakeEnemy(1.0f);
        // The trigger first: the table is only read in the frame step, after both are set.
        a.SetTrigger("Die");
        a.SetInteger("AnimationCount", count);
        Frames(1);
        EXPECT_EQ(a.CurrentState(), count == 0 ? "Die0" : "Die1");
    }
}

TEST_F(AnimatorTest, DeathIsNotLeftForLaterStatesAndLeftoverTriggersStayRaised)
{
    Animator& a = MakeEnemy(1.0f);
    a.SetInteger("AnimationCount", 1);
    a.SetTrigger("Die");
    Frames(1);
    ASSERT_EQ(a.CurrentState(), "Die1");
    a.SetTrigger("Damage");
    a.SetFloat("Speed", 0.0f);
    // Die1 was entered with the count at 1. Changing the count now doesn't end it, unlike Walk,
    // which is tested by value alone and gives way as soon as its condition fails.
    a.SetInteger("AnimationCount", 0);
    Frames(5);
    EXPECT_EQ(a.CurrentState(), "Die1") << "Hit, Walk and Idle come after it; Die0 needs a new trigger";
    EXPECT_TRUE(a.IsTriggerSet("Damage")) << "no state took it";
    a.ResetTrigger("Damage");
    EXPECT_FALSE(a.IsTriggerSet("Damage"));
    // The count is 0 by now, so the new trigger fits Die0, which stands before Die1 in the table
    // and may therefore interrupt it.
    a.SetTrigger("Die");
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Die0") << "an earlier state whose conditions hold takes over";
}

TEST_F(AnimatorTest, AValueConditionThatStopsHoldingHandsOverToALaterState)
{
    Animator& a = MakeEnemy(1.0f);
    ASSERT_EQ(a.CurrentState(), "Walk");
    // Exactly the threshold. Both are the same float and 0.5 has an exact binary form, so rounding
    // plays no part in the result.
    a.SetFloat("Speed", 0.5f);
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Idle") << "Greater 0.5 fails at exactly 0.5";
    a.SetFloat("Speed", 0.6f);
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Walk");
}

TEST_F(AnimatorTest, ADurationEndsInItsNextStateOrTheFirstOtherStateThatHolds)
{
    // Hit goes to Idle even while walking.
    Animator& a = MakeEnemy(1.0f, [](Animator& an) { an.states[2].next = "Idle"; });
    a.SetTrigger("Damage");
    Frames(1);
    ASSERT_EQ(a.CurrentState(), "Hit");
    // Three frames of 0.1 s use up Hit's 0.3 s. Speed is 1 all along, so without `next` the
    // animator would have gone straight to Walk; it spends one frame in Idle first.
    Frames(3);
    EXPECT_EQ(a.CurrentState(), "Idle") << "next is entered without its conditions";
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Walk") << "an earlier state holding takes over again";
}

TEST_F(AnimatorTest, ReportsFaultsOfTheTableOnceWhenItIsRead)
{
    // Each added entry carries one fault. The added states stand after the unconditional Idle, so
    // none of them is entered and the enemy still behaves as usual.
    Animator& a = MakeEnemy(0.0f,
                            [](Animator& an)
                            {
                                // The default of 9 would show in GetFloat if the second
                                // declaration replaced the first.
                                an.parameters.push_back({"Speed", Type::Float, 9.0f});
                                an.states.push_back({"Typo", {When("Sped", Mode::Greater, 0.0f)}, 0.0f, ""});
                                an.states.push_back({"Mixed", {When("Speed")}, 0.0f, ""});
                                an.states.push_back({"Pulse", {When("Die", Mode::Greater)}, 0.0f, ""});
                                an.states.push_back({"Lost", {}, 1.0f, "Nowhere"});
                                an.states.push_back({"Idle", {}, 0.0f, ""});
                                an.historyCapacity = 100000;
                            });
    const char* warnings[] = {
        "the parameter 'Speed' is declared twice; the first is used",
        "state 'Typo' tests the unknown parameter 'Sped', which never holds",
        "state 'Mixed' tests the Float parameter 'Speed' with Triggered, which never holds",
        "state 'Pulse' tests the Trigger parameter 'Die' with Greater, which never holds",
        "state 'Lost' names 'Nowhere' as next, which is not a state",
        "the state 'Idle' is listed twice",
        "historyCapacity 100000 is outside 0 to 4096; 4096 is used",
    };
    // Counts instead of searching, so a warning repeated at a second reading would fail. With the
    // total compared after three frames, this also rules out further lines.
    for (const char* w : warnings)
        EXPECT_EQ(log.Count(w), 1u) << w;
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.0f);
    Frames(3);
    EXPECT_EQ(a.CurrentState(), "Idle");
    EXPECT_EQ(log.Lines().size(), std::size(warnings)) << "read once, not every frame";
}

TEST_F(AnimatorTest, HistoryKeepsTheNewestChangesUpToItsCapacity)
{
    // The first state and the five sets make six changes; with room for three, the sets to 0.3,
    // 0.4 and 0.5 remain, the oldest of them at index 0.
    Animator& a = MakeEnemy(0.0f, [](Animator& an) { an.historyCapacity = 3; });
    for (int i = 1; i <= 5; ++i)
        a.SetFloat("Speed", static_cast<float>(i) / 10.0f);
    ASSERT_EQ(a.HistoryCount(), 3u);
    // The history holds a float widened to double, so it has to be compared with 0.3f; the double
    // 0.3 is a different number.
    EXPECT_DOUBLE_EQ(a.HistoryAt(0).value, 0.3f);
    EXPECT_DOUBLE_EQ(a.HistoryAt(2).value, 0.5f);

    // A capacity of 0 turns the history off but leaves the parameters working.
    Animator& none = MakeEnemy(0.0f, [](Animator& an) { an.historyCapacity = 0; });
    none.SetFloat("Speed", 1.0f);
    EXPECT_EQ(none.HistoryCount(), 0u);
    EXPECT_FLOAT_EQ(none.GetFloat("Speed"), 1.0f);
}

TEST_F(AnimatorTest, DurationsWaitWhileTheGameIsPausedUnlessUnscaled)
{
    Animator& scaled = MakeEnemy(1.0f);
    Animator& unscaled = MakeEnemy(1.0f, [](Animator& an) { an.unscaledTime = true; });
    scaled.SetTrigger("Damage");
    unscaled.SetTrigger("Damage");
    // Brings both enemies into Hit while time still runs normally, so the pause falls within the
    // reaction.
    Frames(1);
    runtime.Clock().SetTimeScale(0.0f);
    // Five frames are 0.5 s of unscaled time, enough to end the 0.3 s reaction, but no scaled time
    // at all.
    Frames(5);
    EXPECT_EQ(scaled.CurrentState(), "Hit");
    EXPECT_EQ(unscaled.CurrentState(), "Walk");
    runtime.Clock().SetTimeScale(1.0f);
    Frames(3);
    EXPECT_EQ(scaled.CurrentState(), "Walk");
}

TEST_F(AnimatorTest, RebuildRereadsTheTablesAfterCodeChangedThem)
{
    Animator& a = MakeEnemy(1.0f);
    // Raised only to show below that rereading the table drops it.
    a.SetTrigger("Damage");
    a.parameters.push_back({"Stun", Type::Trigger, 0.0f});
    // Put at the front, so it takes priority over the deaths as well.
    a.states.insert(a.states.begin(), AnimatorState{"Stunned", {When("Stun")}, 0.0f, ""});
    // Reading or setting after an edit of the lists rereads them by itself, too.
    EXPECT_TRUE(a.SetTrigger("Stun"));
    EXPECT_FALSE(a.IsTriggerSet("Damage")) << "values went back to their defaults";
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Stunned");
    // Takes effect without a frame: the values return to their defaults, Walk is entered because
    // Speed defaults to 1, and the history starts again with that single entry.
    a.Rebuild();
    EXPECT_EQ(a.CurrentState(), "Walk");
    EXPECT_EQ(a.HistoryCount(), 1u);
}

TEST(AnimatorFile, ReadsParametersAndStatesFromATemplateAndReportsBadKeys)
{
    Runtime runtime;
    LogCapture log;
    AssetDatabase& assets = runtime.Service<AssetDatabase>();
    // Keys left out take their defaults: "Speed" has no type and is used as a float starting at 0,
    // and the condition on "Die" has no mode and counts as a trigger test.
    assets.SetFileText("templates/Enemy.json", R"({"root": {"name": "Enemy", "components": [
        {"type": "Animator", "fields": {
            "parameters": [{"name": "Speed"}, {"name": "Die", "type": "Trigger"},
                           {"name": "AnimationCount", "type": "Integer", "defaultValue": 1}],
            "states": [{"name": "Dead", "conditions": [{"parameter": "Die"}]},
                       {"name": "Walk", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5}]},
                       {"name": "Idle"}],
            "historyCapacity": 8}}]}})");
    Template enemy;
    ASSERT_TRUE(assets.LoadTemplate("templates/Enemy.json", enemy));
    Scene& scene = runtime.Scenes().CreateScene("Battle");
    // Cloned under a scene object, so the animator wakes with the fields from the file and has
    // already chosen Idle before the first frame.
    SceneObject* copy = enemy.Clone(&scene.CreateObject("Wave"));
    ASSERT_TRUE(copy);
    Animator* a = copy->GetComponent<Animator>();
    ASSERT_TRUE(a);
    ASSERT_EQ(a->states.size(), 3u);
    EXPECT_EQ(a->states[1].conditions[0].mode, Mode::Greater);
    EXPECT_EQ(a->GetInteger("AnimationCount"), 1);
    EXPECT_EQ(a->CurrentState(), "Idle");
    a->SetFloat("Speed", 1.0f);
    runtime.StepFrame();
    EXPECT_EQ(a->CurrentState(), "Walk");
    // The well-formed template has to go through loading, cloning and a frame without a single
    // line in the log.
    EXPECT_TRUE(log.Lines().empty());

    // Fragments for the component's fields, each with one fault: a misspelt key, an unknown type
    // name, an object where a list belongs, and a string where an object belongs. The first row
    // also expects the full path to the faulty key.
    const struct
    {
        const char* fields;
        const char* error;
    } bad[] = {
        {R"({"states": [{"name": "Walk", "conditions": [{"parameter": "Speed", "treshold": 1}]}]})",
         "/root/components/0/fields/states/0/conditions/0/treshold: unknown key 'treshold'; expected one of: "
         "parameter, mode, threshold"},
        {R"({"parameters": [{"name": "Speed", "type": "Bool"}]})",
         "unknown value 'Bool'; expected one of: Float, Integer, Trigger"},
        {R"({"states": [{"name": "Walk", "conditions": {"parameter": "Speed"}}]})", "expected an array"},
        {R"({"states": ["Walk"]})", "expected an object with the keys: name, conditions, duration, next"},
    };
    for (const auto& b : bad)
    {
        SCOPED_TRACE(b.fields);
        log.Clear();
        // `b` refers to an element of the array, so the pointer difference is the row's index and
        // each row gets a file name of its own, from Bad0 to Bad3.
        const std::string path = "templates/Bad" + std::to_string(&b - bad) + ".json";
        // The text around the fragment is well formed, so the fault in the fragment is the only
        // reason for the load to fail.
        assets.SetFileText(
            path, std::string(R"({"root": {"name": "Bad", "components": [{"type": "Animator", "fields": )") +
                      b.fields + "}]}}");
        Template t;
        EXPECT_FALSE(assets.LoadTemplate(path, t));
        EXPECT_TRUE(log.Contains(b.error, LogLevel::Error))
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
}
