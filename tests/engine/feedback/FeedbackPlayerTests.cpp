/*
 * Checks the feedback player, which runs a list of effects in order: those before the first delay
 * start inside Play and later ones when the delays have passed. Most tests share a button with a
 * mesh child, and a handler that records the names of sounds asked for. They step time by hand and
 * read the button's scale, the mesh's drawn material and the recorded sounds. Much of what is
 * checked is restoration: a target must return to its resting state when effects end, overlap,
 * restart or are stopped. The last test loads a player from a template file.
 */
#include "engine/animation/Renderer.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Runtime.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FeedbackSounds.h"
#include "engine/log/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using Type = FeedbackEffect::Type;
using Names = std::vector<std::string>;

namespace
{
// The looks differ in name as well as colour, so a check can tell a recoloured material from a
// replaced one.
const Material Body{"Body", {0.2f, 0.6f, 0.2f, 1.0f}};
const Material Dead{"Dead", {0.3f, 0.3f, 0.3f, 1.0f}};
const Material Hit{"Hit", Color::White()};
const Color Red{1.0f, 0.0f, 0.0f, 1.0f};

FeedbackEffect Effect(Type type, float duration = 0.2f)
{
    FeedbackEffect e;
    e.type = type;
    e.duration = duration;
    // Three swings a second: frames of 0.05 s do not all land where the swing crosses the start.
    e.vibrato = 3;
    return e;
}

FeedbackEffect Sound(const char* name)
{
    FeedbackEffect e = Effect(Type::Sound);
    e.sound = name;
    return e;
}

// A button whose mesh (with the renderer) is a child, and a player beside it that acts on the button.
class FeedbackPlayerTest : public testing::Test
{
protected:
    Runtime runtime;
    LogCapture log;
    Scene& scene = runtime.Scenes().CreateScene("Board");
    SceneObject& button = scene.CreateObject("Button");
    Renderer& mesh = button.CreateChild("Mesh").AddComponent<Renderer>();
    Names sounds;

    void SetUp() override
    {
        mesh.material = Body;
        // Each name is copied into the list as its own string, so the record does not depend on
        // the view's buffer.
        runtime.Service<FeedbackSounds>().SetHandler([this](std::string_view name)
                                                     { sounds.emplace_back(name); });
    }

    // Makes a player on an object of its own, apart from the button, so that switching the player
    // off leaves the button active. Effects without a target get the button, except sounds, delays
    // and spawns, which act on no target. The list is taken by value: it is completed here and
    // then moved into the player.
    FeedbackPlayer& MakePlayer(std::vector<FeedbackEffect> effects, bool unscaled = false)
    {
        FeedbackPlayer& player = scene.CreateObject("Feedbacks").AddComponent<FeedbackPlayer>();
        for (FeedbackEffect& e : effects)
            if (!e.target && e.type != Type::Sound && e.type != Type::Delay && e.type != Type::Spawn)
                e.target = &button;
        player.effects = std::move(effects);
        player.unscaledTime = unscaled;
        return player;
    }
    void Frames(int n, float dt = 0.05f)
    {
        for (int i = 0; i < n; ++i)
            runtime.StepFrame(dt);
    }
    Vector3 Scale() const { return button.GetTransform().LocalScale(); }
};
} // namespace

TEST_F(FeedbackPlayerTest, EffectsBeforeTheFirstDelayStartInsidePlayAndTheRestWhenTheirTimeComes)
{
    FeedbackPlayer& player = MakePlayer({Sound("Click"), Effect(Type::Delay, 0.25f), Sound("Pop"),
                                         Sound("Ping"), Effect(Type::Delay, 0.25f), Sound("Done")});
    // Only the delays add up here: 0.25 + 0.25. The sounds carry the helper's 0.2 s as well, but
    // it does not lengthen the sequence.
    EXPECT_FLOAT_EQ(player.TotalDuration(), 0.5f);
    ASSERT_TRUE(player.Play());
    EXPECT_EQ(sounds, (Names{"Click"}));
    EXPECT_TRUE(player.IsPlaying());
    Frames(4);
    EXPECT_EQ(sounds, (Names{"Click"})) << "0.2 s in";
    // The fifth frame brings the time to 0.25 s, where the first delay ends.
    Frames(1);
    EXPECT_EQ(sounds, (Names{"Click", "Pop", "Ping"})) << "effects between two delays start together";
    Frames(5);
    EXPECT_EQ(sounds, (Names{"Click", "Pop", "Ping", "Done"}));
    // The last sound has started and nothing is running, so the player is finished at once.
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.PlayCount(), 1u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FeedbackPlayerTest, APunchSwingsTheScaleAndEndsWhereItBeganEvenWhenPlayedAgainMidway)
{
    // A resting scale other than one shows that the punch returns to the scale it found, not to a
    // fixed one.
    button.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    FeedbackEffect punch = Effect(Type::PunchScale, 0.2f);
    punch.punch = {0.5f, 0.5f, 0.5f};
    FeedbackPlayer& player = MakePlayer({punch});
    player.Play();
    float widest = 0.0f;
    // Three frames reach 0.15 s of the 0.2, and the largest distance is kept because a single
    // frame may fall near a crossing of the resting scale.
    for (int i = 0; i < 3; ++i)
    {
        Frames(1);
        widest = std::max(widest, std::abs(Scale().x - 2.0f));
    }
    EXPECT_GT(widest, 0.05f) << "the punch moved the scale";
    // A second click in the middle of the swing: the new punch starts from the resting scale.
    player.Play();
    Frames(2);
    player.Play();
    // 0.5 s, well past the punch's 0.2. If the restarted punch had taken the scale in mid swing as
    // its rest, the scale would now end away from 2.
    Frames(10);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FLOAT_EQ(Scale().x, 2.0f);
    EXPECT_FLOAT_EQ(Scale().y, 2.0f);
    EXPECT_EQ(player.PlayCount(), 3u);
}

TEST_F(FeedbackPlayerTest, FlashAndMaterialSwapDrawTheirLookOnTheTargetsRenderersForTheirDuration)
{
    FeedbackEffect flash = Effect(Type::Flash, 0.1f);
    flash.color = Red;
    FeedbackEffect swap = Effect(Type::MaterialSwap, 0.2f);
    swap.material = Hit;
    // Times for the overlap below: the swap lasts 0.2 s from its start, and this flash starts 0.05
    // s after it and lasts 0.25 s.
    FeedbackEffect later = Effect(Type::Flash, 0.25f);
    later.color = Red;

    FeedbackPlayer& flasher = MakePlayer({flash});
    flasher.Play();
    EXPECT_EQ(mesh.DrawnMaterial(), (Material{"Body", Red}))
        << "a flash keeps the material and changes its colour";
    // Two frames of 0.05 s are the whole flash of 0.1 s.
    Frames(2);
    EXPECT_EQ(mesh.DrawnMaterial(), Body);

    FeedbackPlayer& swapper = MakePlayer({swap});
    swapper.Play();
    EXPECT_EQ(mesh.DrawnMaterial(), Hit);
    // The killing hit: the death look replaces the material during the swap and stays after it.
    mesh.SetSharedMaterial(Dead);
    // Brings the swap to 0.05 s.
    Frames(1);
    // A second player flashes the same renderer; the swap ending first must not cut it short.
    FeedbackPlayer& second = MakePlayer({later});
    second.Play();
    // The swap reaches 0.2 s and ends, while the flash is at 0.15 of its 0.25 s.
    Frames(3);
    EXPECT_FALSE(swapper.IsPlaying());
    // The name comes from the material set during the swap, the colour from the flash still
    // running. Had the swap put back the material it found at its start, the name would be Body.
    EXPECT_EQ(mesh.DrawnMaterial(), (Material{"Dead", Red}));
    // The flash reaches 0.25 s and ends too, leaving the death look.
    Frames(2);
    EXPECT_FALSE(second.IsPlaying());
    EXPECT_EQ(mesh.DrawnMaterial(), Dead);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FeedbackPlayerTest, StopAndDisablingPutBackWhatTheRunningEffectsChanged)
{
    FeedbackEffect punch = Effect(Type::PunchScale, 0.5f);
    FeedbackEffect swap = Effect(Type::MaterialSwap, 0.5f);
    swap.material = Hit;
    // The punch and the swap are running when the player is ended at 0.1 s; the sound is due at
    // 0.2 s and must never come.
    const std::vector<FeedbackEffect> effects = {punch, swap, Effect(Type::Delay, 0.2f), Sound("Late")};
    // Three ways to end a player early, which must all leave the same result. The cases share one
    // button, so each relies on the one before having put it back.
    const struct
    {
        const char* how;
        std::function<void(FeedbackPlayer&)> end;
    } cases[] = {{"Stop", [](FeedbackPlayer& p) { p.Stop(); }},
                 {"disable", [](FeedbackPlayer& p) { p.SetEnabled(false); }},
                 {"deactivate", [](FeedbackPlayer& p) { p.Owner().SetActive(false); }}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        sounds.clear();
        FeedbackPlayer& player = MakePlayer(effects);
        player.Play();
        Frames(2);
        // Makes sure the punch is under way; otherwise the restoring checks below would prove
        // nothing.
        ASSERT_NE(Scale().x, 1.0f);
        c.end(player);
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_EQ(Scale(), Vector3::One());
        EXPECT_EQ(mesh.DrawnMaterial(), Body);
        // Runs 0.5 s on, well past the moment the sound was due.
        Frames(10);
        EXPECT_TRUE(sounds.empty()) << "effects not yet started never start";
        EXPECT_EQ(Scale(), Vector3::One());
    }
}

TEST_F(FeedbackPlayerTest, ScaledPlayersWaitDuringAPauseAndUnscaledOnesPlayOn)
{
    for (bool unscaled : {false, true})
    {
        SCOPED_TRACE(unscaled);
        sounds.clear();
        // Each pass starts from the resting scale.
        button.GetTransform().SetLocalScale(Vector3::One());
        FeedbackPlayer& player = MakePlayer(
            {Effect(Type::PunchScale, 0.2f), Effect(Type::Delay, 0.1f), Sound("AfterPause")}, unscaled);
        runtime.Clock().SetTimeScale(0.0f);
        player.Play();
        // 0.15 s of frames while the clock's scale is zero. On unscaled time the 0.1 s delay is
        // over and the 0.2 s punch still swings; on scaled time neither has moved.
        Frames(3);
        EXPECT_EQ(sounds.size(), unscaled ? 1u : 0u);
        EXPECT_EQ(Scale() != Vector3::One(), unscaled) << "the punch runs on the player's time too";
        runtime.Clock().SetTimeScale(1.0f);
        // 0.3 s at normal speed is enough for the scaled player to run from its start to its end.
        // In both passes the sound is heard exactly once.
        Frames(6);
        EXPECT_EQ(sounds, (Names{"AfterPause"}));
        EXPECT_FALSE(player.IsPlaying());
    }
}

TEST_F(FeedbackPlayerTest, SpawnPlacesACopyAtThePlayPosition)
{
    SceneObject& sparks = scene.CreateObject("Sparks");
    // Kept inactive while the pool is added, so that its capacity and factory are set before it is
    // activated.
    sparks.SetActive(false);
    ObjectPool& pool = sparks.AddComponent<ObjectPool>();
    pool.capacity = 1;
    pool.SetFactory([](SceneObject& parent) { return &parent.CreateChild("Spark"); });
    sparks.SetActive(true);
    FeedbackEffect fromPool = Effect(Type::Spawn);
    fromPool.pool = &pool;

    AssetDatabase& assets = runtime.Service<AssetDatabase>();
    // The template's text is given directly under a path, so the test needs no file on disk.
    assets.SetFileText("templates/Puff.json", R"({"root": {"name": "Puff"}})");
    FeedbackEffect fromTemplate = Effect(Type::Spawn);
    ASSERT_TRUE(assets.LoadTemplate("templates/Puff.json", fromTemplate.spawnTemplate));

    FeedbackPlayer& player = MakePlayer({fromPool, fromTemplate});
    // The player stands away from the play position, so the two cannot be mistaken for each other.
    player.Owner().GetTransform().SetPosition({7.0f, 0.0f, 0.0f});
    player.Play({1.0f, 0.0f, 2.0f});
    ASSERT_EQ(pool.CountSpawned(), 1u);
    SceneObject* puff = scene.Find("Puff");
    ASSERT_TRUE(puff);
    EXPECT_EQ(puff->GetTransform().Position(), (Vector3{1.0f, 0.0f, 2.0f}));
    for (const auto& child : sparks.Children())
    {
        if (pool.IsSpawned(*child))
        {
            EXPECT_EQ(child->GetTransform().Position(), (Vector3{1.0f, 0.0f, 2.0f}));
        }
    }

    // Gives back the pool's single copy before the second Play needs one.
    pool.DespawnAll();
    player.Play();
    for (const auto& child : sparks.Children())
    {
        if (pool.IsSpawned(*child))
        {
            EXPECT_EQ(child->GetTransform().Position(), (Vector3{7.0f, 0.0f, 0.0f}))
                << "Play() uses the player's place";
        }
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FeedbackPlayerTest, FaultsAreWarningsAndThePlayerCarriesOn)
{
    SceneObject& bare = scene.CreateObject("Bare");
    FeedbackEffect flashBare = Effect(Type::Flash);
    flashBare.target = &bare;
    // Each case puts a faulty effect first and a good sound after it: the fault must give its
    // warning and the sound must still be heard.
    const struct
    {
        const char* what;
        std::vector<FeedbackEffect> effects;
        const char* warning;
    } cases[] = {
        {"flash without renderer",
         {flashBare, Sound("Still")},
         "effect 0 (Flash) finds no active Renderer on its target"},
        {"spawn of nothing",
         {Effect(Type::Spawn), Sound("Still")},
         "effect 0 (Spawn) has neither a pool nor a template"},
        {"empty sound name", {Sound(""), Sound("Still")}, "FeedbackSounds: a sound effect names no sound"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        log.Clear();
        sounds.clear();
        // Play returns true despite the fault, since the player itself did start.
        EXPECT_TRUE(MakePlayer(c.effects).Play());
        EXPECT_TRUE(log.Contains(c.warning, LogLevel::Warning))
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_EQ(sounds, (Names{"Still"}));
    }

    log.Clear();
    // A player that is not active is different: Play returns false, starts nothing and is not
    // counted.
    FeedbackPlayer& asleep = MakePlayer({Sound("Never")});
    asleep.Owner().SetActive(false);
    EXPECT_FALSE(asleep.Play());
    EXPECT_TRUE(log.Contains("FeedbackPlayer on 'Feedbacks': it is not active and enabled; Play is ignored",
                             LogLevel::Warning));
    EXPECT_EQ(asleep.PlayCount(), 0u);

    log.Clear();
    runtime.Service<FeedbackSounds>().SetHandler(nullptr);
    FeedbackPlayer& mute = MakePlayer({Sound("A"), Sound("B")});
    mute.Play();
    // Two plays ask for four sounds with no handler set, yet the log holds one line, which names
    // the first sound only. This keeps a game without sound from filling the log.
    mute.Play();
    EXPECT_EQ(log.Count("no sound handler is set; 'A' and later sounds are not played"), 1u);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(FeedbackPlayerFile, ATemplatesEffectsActOnTheCopyNotOnTheTemplate)
{
    Runtime runtime;
    LogCapture log;
    AssetDatabase& assets = runtime.Service<AssetDatabase>();
    // Target paths begin with the name of the template's root, so Button/Mesh is the child Mesh of
    // the object Button.
    assets.SetFileText("templates/Button.json", R"({"root": {"name": "Button", "components": [
        {"type": "FeedbackPlayer", "fields": {"unscaledTime": true, "effects": [
            {"type": "PunchScale", "target": "Button/Mesh", "punch": [0.4, 0.4, 0.4], "duration": 0.3, "vibrato": 5},
            {"type": "Delay", "duration": 0.1},
            {"type": "MaterialSwap", "target": "Button/Mesh", "material": {"name": "Pressed", "color": "#FF8800"}}]}}],
        "children": [{"name": "Mesh", "components": [{"type": "Renderer", "fields": {"material": {"name": "Idle"}}}]}]}})");
    Template button;
    ASSERT_TRUE(assets.LoadTemplate("templates/Button.json", button));
    Scene& scene = runtime.Scenes().CreateScene("Board");
    SceneObject* copy = button.Clone(&scene.CreateObject("Board"));
    ASSERT_TRUE(copy);
    FeedbackPlayer* player = copy->GetComponent<FeedbackPlayer>();
    ASSERT_TRUE(player);
    ASSERT_EQ(player->effects.size(), 3u);
    // The reference must have been moved from the template's mesh to this one; a plain copy of it
    // would animate the template.
    SceneObject* mesh = copy->Find("Mesh");
    EXPECT_EQ(player->effects[0].target.Get(), mesh)
        << "a reference inside the template points into the copy";
    EXPECT_EQ(player->effects[0].vibrato, 5);
    EXPECT_TRUE(player->unscaledTime);

    player->Play();
    runtime.StepFrame(0.05f);
    EXPECT_NE(mesh->GetTransform().LocalScale(), Vector3::One());
    // The template's own mesh keeps its scale while the copy's swings.
    EXPECT_EQ(button.Prototype()->Find("Mesh")->GetTransform().LocalScale(), Vector3::One());
    // 0.05 + 0.1 = 0.15 s, past the delay of 0.1 s, so the material swap has started.
    runtime.StepFrame(0.1f);
    EXPECT_EQ(mesh->GetComponent<Renderer>()->DrawnMaterial().name, "Pressed");
    EXPECT_TRUE(log.Lines().empty());

    assets.SetFileText("templates/Bad.json", R"({"root": {"name": "Bad", "components": [
        {"type": "FeedbackPlayer", "fields": {"effects": [{"type": "Shake"}]}}]}})");
    Template bad;
    // An unknown effect type fails the whole load with an error, unlike the faults at play time,
    // which only warn.
    EXPECT_FALSE(assets.LoadTemplate("templates/Bad.json", bad));
    EXPECT_TRUE(log.Contains(
        "unknown value 'Shake'; expected one of: PunchScale, Flash, MaterialSwap, Sound, Spawn, Delay",
        LogLevel::Error));
}
