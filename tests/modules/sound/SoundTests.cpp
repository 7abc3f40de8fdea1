/*
 * Checks how the sound service plays effects, keeps the ambient track running and follows the mute
 * and volume settings. The fixture wires a manager to two audio sources, two on/off settings and
 * three sounds, and the silent backend records each play so that tests can inspect clip, pitch,
 * volume and mute state. Setup starts the ambient track, builds the lookup by name and connects
 * the settings' handlers. Settings may be set up before or after the manager, and the tests cover
 * both orders because the values reach the sources by different routes.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/feedback/FeedbackSounds.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "modules/savevalues/SaveValueBool.h"
#include "modules/savevalues/SaveValueFloat.h"
#include "modules/sound/SoundData.h"
#include "modules/sound/SoundManager.h"
#include "tests/modules/shared/ModulesTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using Loomwork::Modules::SaveValueSystem::SaveValueBool;
using Loomwork::Modules::SaveValueSystem::SaveValueFloat;
using Loomwork::Modules::SoundSystem::SoundData;
using Loomwork::Modules::SoundSystem::SoundManager;

namespace
{
// Builds a clip of constant samples in memory, so no sound file is needed. Its length follows from
// the rate: 0.5 seconds at 8000 samples per second gives 4000 samples.
std::shared_ptr<const Engine::AudioClip> Tone(const char* name, float seconds)
{
    const int rate = 8000;
    return Engine::AudioClip::FromSamples(name, 1, rate,
                                          std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.1f));
}

// The sound service on a services object, with an effects source and an ambient source on children,
// the two settings, and three sounds. Setup is left to each test.
class SoundTest : public testing::Test
{
protected:
    SoundTest()
    {
        // These ids end up in the store keys: "Music" is saved under SaveItemKeyBoolMusic and
        // "Sound" under SaveItemKeyBoolSound.
        music.itemID = "Music";
        effects.itemID = "Sound";
        win.soundName = "Win";
        win.SetClip(Tone("WinTone", 0.5f));
        // Only this sound gets its own volume, so a recorded scale of 0.7 can be traced back to
        // it.
        win.volume = 0.7f;
        lose.soundName = "Lose";
        lose.SetClip(Tone("LoseTone", 0.5f));
        click.soundName = "Click";
        click.SetClip(Tone("ClickTone", 0.1f));

        Engine::SceneObject& root = run.scene.CreateObject("Sound");
        sfx = &root.CreateChild("Effects").AddComponent<Engine::AudioSource>();
        ambient = &root.CreateChild("Ambient").AddComponent<Engine::AudioSource>();
        ambient->SetClip(Tone("AmbientTone", 4.0f));
        manager = &root.AddComponent<SoundManager>();
        // The manager is wired completely here because Setup uses these fields; a test that wants
        // a different wiring changes them before its own Setup call.
        manager->sfxAudioSource = sfx;
        manager->ambientAudioSource = ambient;
        manager->click = &click;
        manager->allSounds = {&win, &lose};
        manager->ambientSettings = &music;
        manager->sfxSoundSettings = &effects;
    }

    // The dereference relies on the run using the silent backend, whose record of plays stands in
    // for audible output.
    Engine::SilentAudioBackend& Plays() { return *run.runtime.Service<Engine::AudioSystem>().Silent(); }
    // Counts one-shot plays of a single clip. The looping ambient start is not a one-shot, so it
    // never adds to the figure.
    std::size_t OneShots(const char* clipName)
    {
        return static_cast<std::size_t>(std::count_if(Plays().Plays().begin(), Plays().Plays().end(),
                                                      [&](const Engine::AudioPlayRecord& r)
                                                      { return r.oneShot && r.clipName == clipName; }));
    }

    // Declared first, so the runtime and its scene exist before the settings and sounds are built
    // and are destroyed after them.
    ModulesTest::GameRun run;
    SaveValueBool music;
    SaveValueBool effects;
    SoundData win;
    SoundData lose;
    SoundData click;
    // These three point at components created on objects in the run's scene; the fixture does not
    // own them.
    Engine::AudioSource* sfx = nullptr;
    Engine::AudioSource* ambient = nullptr;
    SoundManager* manager = nullptr;
};
} // namespace

TEST_F(SoundTest, SetupTakesInstanceAndStartsTheAmbientTrackLooping)
{
    manager->Setup(ModulesTest::Manager());
    EXPECT_EQ(SoundManager::Instance(), manager);
    EXPECT_TRUE(ambient->loop);
    EXPECT_TRUE(ambient->IsPlaying());
    ASSERT_EQ(Plays().Plays().size(), 1u);
    EXPECT_EQ(Plays().Plays()[0].clipName, "AmbientTone");
    EXPECT_TRUE(Plays().Plays()[0].looping);
    EXPECT_FALSE(Plays().Plays()[0].oneShot);
}

TEST_F(SoundTest, EffectsPlayByAssetByNameAndAsTheClickWithTheirVolume)
{
    manager->Setup(ModulesTest::Manager());
    // Setup has already recorded the ambient start. Clearing it lets the counts below cover the
    // effects alone.
    Plays().ClearPlays();
    EXPECT_TRUE(manager->PlaySound(&lose));
    EXPECT_TRUE(manager->TryPlay("Win"));
    EXPECT_TRUE(manager->Click());
    // The sound finds the service by itself here. Together with TryPlay("Win") this makes two
    // plays of WinTone, and being the last play it is the one whose 0.7 is checked below.
    EXPECT_TRUE(win.Play());
    EXPECT_EQ(OneShots("LoseTone"), 1u);
    EXPECT_EQ(OneShots("WinTone"), 2u);
    EXPECT_EQ(OneShots("ClickTone"), 1u);
    Engine::AudioPlayRecord last;
    ASSERT_TRUE(Plays().TryGetLastPlay(last));
    EXPECT_FLOAT_EQ(last.volumeScale, 0.7f);
    // One-shots overlap: none stopped another.
    EXPECT_TRUE(sfx->IsPlaying());
}

// A feedback player's sound goes through the engine's seam to the service, by name.
TEST_F(SoundTest, FeedbackSoundsPlayByNameOnTheEffectsSource)
{
    Engine::FeedbackSounds& seam = Engine::Runtime::Current().Service<Engine::FeedbackSounds>();
    // The handler is installed by the manager's Setup, so the seam has none before it.
    EXPECT_FALSE(seam.HasHandler());
    manager->Setup(ModulesTest::Manager());
    Plays().ClearPlays();
    seam.Play("Win");
    seam.Play("Fanfare"); // not one of the service's sounds: nothing
    EXPECT_EQ(OneShots("WinTone"), 1u);
    EXPECT_EQ(Plays().PlayCount(), 1u);
}

TEST_F(SoundTest, RandomPitchStaysInsideTheBandAndSpreadsOverIt)
{
    manager->Setup(ModulesTest::Manager());
    // Both start values lie outside the band, so the first play replaces them and the checks rest
    // on real draws only.
    float lowest = 2.0f;
    float highest = 0.0f;
    for (int i = 0; i < 400; ++i)
    {
        ASSERT_TRUE(manager->TryPlay("Win"));
        lowest = std::min(lowest, sfx->pitch);
        highest = std::max(highest, sfx->pitch);
    }
    EXPECT_GE(lowest, 0.75f);
    EXPECT_LE(highest, 1.25f);
    // The outer 0.05 at each end is a tenth of the band's width of 0.5. With evenly spread draws,
    // 400 plays miss such a strip with a chance of 0.9 to the power of 400, which is negligible.
    EXPECT_LT(lowest, 0.8f);
    EXPECT_GT(highest, 1.2f);
    Engine::AudioPlayRecord last;
    ASSERT_TRUE(Plays().TryGetLastPlay(last));
    EXPECT_FLOAT_EQ(last.pitch, sfx->pitch);
}

TEST_F(SoundTest, FixedPitchSoundPlaysAtThePitchTheSourceLastHad)
{
    manager->Setup(ModulesTest::Manager());
    // Without a random pitch the service leaves the source's pitch alone, so the sound inherits
    // whatever is set there.
    lose.randomPitch = false;
    sfx->pitch = 0.9f;
    manager->PlaySound(&lose);
    Engine::AudioPlayRecord last;
    ASSERT_TRUE(Plays().TryGetLastPlay(last));
    EXPECT_FLOAT_EQ(last.pitch, 0.9f);

    manager->PlaySound(&win);
    // Copied before the next play, so the comparison shows that the pitch drawn for the win sound
    // stayed on the source and carried over to the lose sound.
    const float randomPitch = sfx->pitch;
    manager->PlaySound(&lose);
    ASSERT_TRUE(Plays().TryGetLastPlay(last));
    EXPECT_EQ(last.clipName, "LoseTone");
    EXPECT_FLOAT_EQ(last.pitch, randomPitch);
}

TEST_F(SoundTest, InactiveSoundIsSilentThroughEveryEntryPoint)
{
    manager->Setup(ModulesTest::Manager());
    Plays().ClearPlays();
    // The flags change after Setup, so they must be read at play time and not be fixed when the
    // lookup is built.
    win.isActive = false;
    click.isActive = false;
    Engine::LogCapture log;
    EXPECT_FALSE(manager->PlaySound(&win));
    EXPECT_FALSE(manager->TryPlay("Win"));
    EXPECT_FALSE(manager->Click());
    EXPECT_FALSE(win.Play());
    EXPECT_FALSE(win.PlayOneShot(sfx));
    EXPECT_EQ(Plays().PlayCount(), 0u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SoundTest, MissingClipSourceOrNameDoesNothingAndLogsNothing)
{
    manager->Setup(ModulesTest::Manager());
    Plays().ClearPlays();
    Engine::LogCapture log;
    SoundData silent; // no clip at all
    EXPECT_FALSE(manager->PlaySound(&silent));
    EXPECT_FALSE(manager->PlaySound(nullptr));
    EXPECT_FALSE(manager->TryPlay("Fanfare"));
    EXPECT_FALSE(win.PlayOneShot(nullptr));
    // Taking the source away after Setup shows that it is checked on each play: the name is still
    // known, yet nothing sounds.
    manager->sfxAudioSource = nullptr;
    EXPECT_FALSE(manager->TryPlay("Win"));
    manager->click = nullptr;
    EXPECT_FALSE(manager->Click());
    EXPECT_EQ(Plays().PlayCount(), 0u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SoundTest, AmbientSettingMutesWithoutStoppingAndResumesWhereTheTrackIs)
{
    music.Setup();
    manager->Setup(ModulesTest::Manager());
    for (int i = 0; i < 30; ++i)
        run.runtime.StepFrame();
    const double beforeMute = ambient->Time();
    // A guard for the later comparisons: if the track had not advanced by now, they would prove
    // nothing.
    ASSERT_GT(beforeMute, 0.4);

    // The setting takes effect inside SetValue, without a frame in between. False means muted.
    music.SetValue(false);
    EXPECT_TRUE(ambient->mute);
    for (int i = 0; i < 30; ++i)
        run.runtime.StepFrame();
    EXPECT_TRUE(ambient->IsPlaying());
    const double whileMuted = ambient->Time();
    // The time keeps growing while muted. This comparison relies on the track's four seconds not
    // running out, since a loop would set the time back.
    EXPECT_GT(whileMuted, beforeMute + 0.4);

    music.Toggle();
    EXPECT_FALSE(ambient->mute);
    run.runtime.StepFrame();
    EXPECT_GT(ambient->Time(), whileMuted);
    // Only the first Play: muting and unmuting never restarted the track.
    EXPECT_EQ(Plays().PlayCount(), 1u);
}

TEST_F(SoundTest, EffectsSettingMutesTheEffectsSourceOnly)
{
    effects.Setup();
    manager->Setup(ModulesTest::Manager());
    effects.SetValue(false);
    EXPECT_TRUE(sfx->mute);
    EXPECT_FALSE(ambient->mute);
    // A muted source still accepts and records the play; only the record's muted flag shows the
    // setting.
    manager->TryPlay("Win");
    Engine::AudioPlayRecord last;
    ASSERT_TRUE(Plays().TryGetLastPlay(last));
    EXPECT_TRUE(last.muted);
    effects.SetValue(true);
    EXPECT_FALSE(sfx->mute);
}

// Whichever of the two services is set up first, the sources end up following the stored settings.
TEST_F(SoundTest, SettingsSetUpBeforeTheSoundServiceApplyBeforeTheFirstFrame)
{
    run.Saves().Save("SaveItemKeyBoolMusic", false);
    run.Saves().Save("SaveItemKeyBoolSound", false);
    music.Setup();
    effects.Setup();
    // Both settings loaded their values before the manager connected its handlers, so no event
    // told it about them. The first frame makes up for that.
    manager->Setup(ModulesTest::Manager());
    EXPECT_FALSE(ambient->mute); // no setting event since the handlers came in
    run.runtime.StepFrame();
    EXPECT_TRUE(ambient->mute);
    EXPECT_TRUE(sfx->mute);
}

TEST_F(SoundTest, SettingsSetUpAfterTheSoundServiceApplyAtOnce)
{
    // Only the music setting is stored as off. The effects setting loads its default, which is why
    // that source stays audible.
    run.Saves().Save("SaveItemKeyBoolMusic", false);
    manager->Setup(ModulesTest::Manager());
    music.Setup();
    effects.Setup();
    EXPECT_TRUE(ambient->mute);
    EXPECT_FALSE(sfx->mute);
}

TEST_F(SoundTest, ADisabledServiceStopsFollowingTheSettingsForGood)
{
    music.Setup();
    manager->Setup(ModulesTest::Manager());
    // Disabling removes the manager's handler from the setting, so the change to false below no
    // longer reaches the ambient source.
    manager->SetEnabled(false);
    EXPECT_EQ(music.OnValueChanged.SubscriberCount(), 0u);
    music.SetValue(false);
    EXPECT_FALSE(ambient->mute);
    manager->SetEnabled(true);
    music.SetValue(false);
    EXPECT_FALSE(ambient->mute);
}

TEST_F(SoundTest, RepeatedSoundNameKeepsTheFirstAndWarns)
{
    SoundData otherWin;
    otherWin.soundName = "Win";
    otherWin.SetClip(Tone("OtherWinTone", 0.2f));
    // The names are registered in list order, so entry 0 takes "Win" and entry 2 is reported as
    // the repeat. The warnings give zero-based positions.
    manager->allSounds = {&win, nullptr, &otherWin};
    Engine::LogCapture log;
    manager->Setup(ModulesTest::Manager());
    EXPECT_TRUE(log.Contains("allSounds entry 2 repeats the name 'Win'", Engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("allSounds entry 1 is empty", Engine::LogLevel::Warning));
    EXPECT_TRUE(manager->TryPlay("Win"));
    EXPECT_EQ(OneShots("WinTone"), 1u);
    EXPECT_EQ(OneShots("OtherWinTone"), 0u);
}

TEST_F(SoundTest, AmbientSourceNotYetAwakeStartsWhenItWakes)
{
    Engine::SceneObject& sleeping = run.scene.CreateObject("Sleeping");
    // Deactivated before the source is added, so the source has not woken when Setup asks it to
    // play.
    sleeping.SetActive(false);
    auto& late = sleeping.AddComponent<Engine::AudioSource>();
    // With its own start on waking switched off, the play seen later can only come from the
    // service's request.
    late.playOnWake = false;
    late.SetClip(Tone("LateTone", 1.0f));
    manager->ambientAudioSource = &late;
    Engine::LogCapture log;
    manager->Setup(ModulesTest::Manager());
    EXPECT_FALSE(late.IsPlaying());
    sleeping.SetActive(true);
    EXPECT_TRUE(late.IsPlaying());
    EXPECT_TRUE(late.loop);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SoundTest, ClipIsLoadedFromItsPathBelowTheAssetFolder)
{
    run.runtime.Service<Engine::AudioSystem>().SetAssetRoot(KESTRUNE_ASSETS_DIR);
    manager->Setup(ModulesTest::Manager());
    SoundData fromFile;
    fromFile.clip = "sounds/Click.wav";
    ASSERT_NE(fromFile.Clip(), nullptr);
    // The clip's name is the file name without folder and extension.
    EXPECT_EQ(fromFile.Clip()->Name(), "Click");
    EXPECT_TRUE(manager->PlaySound(&fromFile));
    fromFile.clip = "sounds/Win.wav"; // a changed path is followed
    EXPECT_EQ(fromFile.Clip()->Name(), "Win");
}

// The saved volume reaches both sources before the first frame and follows the slider's every move;
// the sources keep their own authored volume as the full-scale figure.
TEST_F(SoundTest, TheVolumeSettingScalesMusicAndEffectsAndFollowsItsSliderLive)
{
    SaveValueFloat volume;
    volume.itemID = "Volume";
    // Differs from the stored 0.4, so the results below show that the stored value wins over the
    // initial one.
    volume.initValue = 0.8f;
    manager->volumeSettings = &volume;
    ambient->volume = 0.5f;
    run.Saves().Save("SaveItemKeyFloatVolume", 0.4f);
    volume.Setup();
    manager->Setup(ModulesTest::Manager());
    run.runtime.StepFrame();
    // The authored 0.5 times the setting's 0.4 gives 0.2; the effects source has an authored
    // volume of 1 and ends at 0.4.
    EXPECT_FLOAT_EQ(ambient->volume, 0.2f);
    EXPECT_FLOAT_EQ(sfx->volume, 0.4f);
    manager->TryPlay("Win");
    Engine::AudioPlayRecord last;
    ASSERT_TRUE(Plays().TryGetLastPlay(last));
    // The source's scaled volume and the sound's own volume multiply: 0.4 * 0.7 = 0.28.
    EXPECT_FLOAT_EQ(last.volume, 0.4f * 0.7f);

    volume.SetValue(1.0f);
    // Back to the authored 0.5. Scaling the current 0.2 instead would have left it at 0.2, so the
    // authored figure has to be kept apart from the scaled one.
    EXPECT_FLOAT_EQ(ambient->volume, 0.5f);
    EXPECT_FLOAT_EQ(sfx->volume, 1.0f);
    volume.SetValue(0.0f);
    EXPECT_FLOAT_EQ(sfx->volume, 0.0f);
}
