/*
 * Runs audio sources inside a real runtime and checks what reaches the audio system, using the
 * silent back end, which records plays instead of opening a device. A typical test builds a source
 * on an inactive object, wakes it and steps frames of a sixtieth of a second; stepping carries
 * field changes to the mixer and moves playback on. Results are read from the play records, from
 * the source or from the mixer's voices. The generated tones have round lengths, so seconds turn
 * directly into frame counts.
 */
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/RecordingComponent.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using Engine::AudioClip;
using Engine::AudioSource;
using Engine::AudioSystem;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Runtime;
using Engine::SceneObject;
using Testing::WavBytes;

namespace
{
// Half.wav lasts 30 of these frames, Two.wav 120 and Coin.wav 15, which is where the frame counts
// below come from.
constexpr float Frame = 1.0f / 60.0f;

std::filesystem::path Folder()
{
    return std::filesystem::path(KESTRUNE_BINARY_DIR) / "audio-source-tests";
}

// Test processes run in parallel and share the folder: each writes a file of its own and renames it
// into place, so no reader ever sees a half-written file.
void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const std::filesystem::path scratch = Folder() / (name + "." + std::to_string(::getpid()));
    // The stream is a temporary, so it is flushed and closed at the end of this statement. A named
    // stream would still be open, and perhaps unflushed, at the rename.
    std::ofstream(scratch, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Scratch and target sit in the same folder, so the rename stays on one file system and
    // replaces a file left by another process in a single step.
    std::filesystem::rename(scratch, Folder() / name);
}

void WriteTone(const std::string& name, double seconds)
{
    WavBytes w;
    // Each sample is 8000, so output above zero means the tone is heard, wherever playback stands.
    w.data =
        WavBytes::Pcm16(std::vector<std::int16_t>(static_cast<std::size_t>(seconds * w.sampleRate), 8000));
    WriteFile(name, w.Build());
}

class AudioSourceTest : public testing::Test
{
protected:
    // Runs once per process, before the suite's first test, so the tests share these files and
    // must not change them.
    static void SetUpTestSuite()
    {
        std::filesystem::create_directories(Folder());
        WriteTone("Half.wav", 0.5);
        WriteTone("Two.wav", 2.0);
        WriteTone("Coin.wav", 0.25);
        // Starts like a wave file but ends two bytes after the RIFF tag, before the header is
        // complete.
        WriteFile("Broken.wav", {'R', 'I', 'F', 'F', 1, 2});
    }

    std::vector<std::string> journal; // outlives the runtime: recording components write to it to the end
    // The two references below bind to objects inside the runtime, so it has to be declared before
    // them.
    Runtime runtime;
    AudioSystem& audio = runtime.Service<AudioSystem>();
    Engine::Scene& scene = runtime.Scenes().CreateScene("Audio");

    void SetUp() override { audio.SetAssetRoot(Folder()); }

    // A source on an inactive object, so its fields are set before it wakes; Wake activates it.
    AudioSource& Source(const std::string& clipPath, bool playOnWake = true, const char* name = "Speaker")
    {
        SceneObject& o = scene.CreateObject(name);
        o.SetActive(false);
        auto& s = o.AddComponent<AudioSource>();
        s.clipPath = clipPath;
        s.playOnWake = playOnWake;
        return s;
    }
    static void Wake(AudioSource& s) { s.Owner().SetActive(true); }
    // Silent() can be dereferenced because the runtime starts on the silent back end and no test
    // here moves it to a device. The list comes back by reference and is in play order, so index 0
    // is the oldest play.
    const std::vector<Engine::AudioPlayRecord>& Plays() { return audio.Silent()->Plays(); }
    // Gives null when the clip cannot be loaded, which the broken-file test relies on.
    std::shared_ptr<const AudioClip> Load(const char* path)
    {
        std::shared_ptr<const AudioClip> clip;
        audio.TryGetClip(path, clip);
        return clip;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            runtime.StepFrame(Frame);
    }
};
} // namespace

// [SECTION] waking and playing

TEST_F(AudioSourceTest, PlayOnWakePlaysTheClipTheFirstTimeTheSourceWakesOnly)
{
    AudioSource& s = Source("Half.wav");
    EXPECT_TRUE(Plays().empty());
    Wake(s);
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].clipName, "Half");
    EXPECT_TRUE(s.IsPlaying());

    s.Owner().SetActive(false);
    EXPECT_FALSE(s.IsPlaying()); // disabling stops
    // The first wake is used up, so activating again neither replays the clip nor resumes the one
    // that was stopped.
    s.Owner().SetActive(true);
    EXPECT_EQ(Plays().size(), 1u);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, WakingWithoutPlayOnWakeOrWithoutAClipPlaysNothingAndWarnsNothing)
{
    LogCapture log;
    AudioSource& quiet = Source("Half.wav", false, "Quiet");
    // An empty path with playOnWake set is a usual setup for a source that only plays one-shots,
    // so it must not warn.
    AudioSource& empty = Source("", true, "Effects");
    Wake(quiet);
    Wake(empty);
    EXPECT_TRUE(Plays().empty());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(quiet.Play());
    EXPECT_EQ(Plays().size(), 1u);
}

TEST_F(AudioSourceTest, ADisabledSourceWakesWhenFirstEnabled)
{
    AudioSource& s = Source("Half.wav");
    // With the component disabled, activating the object does not count as waking. The first wake,
    // and playOnWake with it, waits for SetEnabled(true).
    s.SetEnabled(false);
    Wake(s);
    EXPECT_TRUE(Plays().empty());
    s.SetEnabled(true);
    EXPECT_EQ(Plays().size(), 1u);
}

TEST_F(AudioSourceTest, IsPlayingEndsWhenTheClipWouldHaveEndedEvenWithScaledTimeStopped)
{
    AudioSource& s = Source("Half.wav");
    Wake(s);
    Frames(10);
    runtime.Clock().SetTimeScale(0.0f); // a paused game: sound runs on real time
    Frames(19);
    EXPECT_TRUE(s.IsPlaying());
    // The 10 frames at normal speed and the 19 with time stopped both count, giving 29/60 s. The
    // next frame reaches 0.5 s, the clip ends and Time falls back to 0.
    EXPECT_NEAR(s.Time(), 29.0 / 60.0, 1e-3);
    Frames(1);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(s.Time(), 0.0);
}

TEST_F(AudioSourceTest, PlayingNeedsAnActiveObjectAndAnEnabledSource)
{
    AudioSource& s = Source("Half.wav", false);
    const auto coin = Load("Coin.wav");
    LogCapture log;
    EXPECT_FALSE(s.Play()); // object still inactive
    Wake(s);
    s.SetEnabled(false);
    EXPECT_FALSE(s.Play());
    EXPECT_FALSE(s.PlayOneShot(coin));
    // One line each for Play on the inactive object and for Play and PlayOneShot on the disabled
    // source. The coin clip was loaded beforehand, so a missing clip is not the cause.
    EXPECT_EQ(log.Count("refused while the object is inactive or the source disabled"), 3u);
    EXPECT_TRUE(Plays().empty());

    s.SetEnabled(true);
    ASSERT_TRUE(s.Play());
    ASSERT_TRUE(s.PlayOneShot(coin));
    // Disabling has to end the one-shot as well as the main clip, since IsPlaying is true while
    // either sounds.
    s.SetEnabled(false);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, ACreateStepEarlierInTheSameActivationCanAlreadyPlay)
{
    // The framework manager sets its services up from its own creation, before their sources wake.
    SceneObject& root = scene.CreateObject("Manager");
    // Held inactive so that nothing is created until the hook and the fields are in place;
    // activating the root then wakes manager and child in one pass.
    root.SetActive(false);
    auto& manager = root.AddComponent<Testing::RecordingComponent>(journal, "manager", -100);
    auto& ambient = root.CreateChild("Ambient").AddComponent<AudioSource>();
    ambient.clipPath = "Two.wav";
    ambient.playOnWake = false;
    bool played = false;
    // Runs inside SetActive below, before the child source has woken. Play has to work at that
    // point and see the fields set just above it.
    manager.onCreate = [&]
    {
        ambient.loop = true;
        ambient.playOnWake = true;
        played = ambient.Play();
    };
    LogCapture log;
    root.SetActive(true);
    EXPECT_TRUE(played);
    EXPECT_TRUE(ambient.IsPlaying());
    EXPECT_FALSE(log.Contains("refused"));
    // playOnWake is now set as well, so the source may play again when it wakes. The checks
    // therefore ask only that something played and that the latest play loops, not for an exact
    // count.
    ASSERT_FALSE(Plays().empty());
    EXPECT_TRUE(Plays().back().looping);
}

TEST_F(AudioSourceTest, DestroyingTheObjectEndsItsPlaysAndFreesItsMixerSource)
{
    AudioSource& s = Source("Two.wav");
    Wake(s);
    ASSERT_EQ(audio.Backend().Mixer().SourceCount(), 1u);
    // The removal is checked after the next frame, and s must not be used from then on.
    Engine::Destroy(s.Owner());
    Frames(1);
    EXPECT_EQ(audio.Backend().Mixer().SourceCount(), 0u);
    EXPECT_EQ(audio.Backend().Mixer().ActiveVoiceCount(), 0u);
    // Stepping on would fail if the audio system still held the destroyed source.
    Frames(2); // the per-frame sync no longer visits it
}

// [SECTION] the fields

TEST_F(AudioSourceTest, OneShotsOverlapAndKeepThePitchTheSourceHadWhenTheyStarted)
{
    AudioSource& sfx = Source("", false, "Sfx");
    Wake(sfx);
    const auto coin = Load("Coin.wav");
    // No frame is stepped between setting the pitch and playing, so PlayOneShot has to read the
    // field itself and not wait for the per-frame sync.
    sfx.pitch = 1.2f;
    ASSERT_TRUE(sfx.PlayOneShot(coin, 0.5f));
    ASSERT_TRUE(sfx.PlayOneShot(Load("Half.wav"))); // pitch left as it was
    ASSERT_EQ(Plays().size(), 2u);
    EXPECT_FLOAT_EQ(Plays()[0].pitch, 1.2f);
    EXPECT_FLOAT_EQ(Plays()[0].volumeScale, 0.5f);
    EXPECT_FLOAT_EQ(Plays()[1].pitch, 1.2f);
    EXPECT_TRUE(sfx.IsPlaying());

    // 0.25 s at pitch 1.2 lasts 0.2083 s: 13 frames. Lowering the pitch now must not stretch it.
    sfx.pitch = 0.5f;
    Frames(12);
    const auto mixer = [&] { return audio.Backend().Mixer().ActiveVoiceCount(); };
    EXPECT_EQ(mixer(), 2u);
    Frames(1);
    // The coin is over, while Half.wav at pitch 1.2 lasts 0.4167 s, or 25 frames, and is still
    // sounding. Had the coin taken the new pitch of 0.5, both voices would remain.
    EXPECT_EQ(mixer(), 1u);
}

TEST_F(AudioSourceTest, MuteSilencesAtTheFrameEdgeAndTheTrackGoesOnWhereItHadReached)
{
    AudioSource& ambient = Source("Two.wav");
    ambient.loop = true;
    Wake(ambient);
    Frames(30);
    std::vector<float> out(2 * 4);
    auto heard = [&]
    {
        audio.Backend().Mixer().Render(out.data(), 4); // the silent back end's mixer can still be rendered
        return out[0];
    };
    EXPECT_GT(heard(), 0.0f);

    // A field change reaches the mixer with the next frame step, hence the single frame before
    // listening.
    ambient.mute = true;
    Frames(1);
    EXPECT_EQ(heard(), 0.0f);
    Frames(59);
    EXPECT_TRUE(ambient.IsPlaying());
    ambient.mute = false;
    Frames(1);
    EXPECT_GT(heard(), 0.0f);
    // 30 + 1 + 59 + 1 = 91 frames, still short of the 120 at which the clip would wrap. The few
    // samples rendered by heard() move playback too and have to fit in the tolerance.
    EXPECT_NEAR(ambient.Time(), 91.0 / 60.0, 1e-3); // not restarted
}

TEST_F(AudioSourceTest, LoopRepeatsUntilTurnedOffThenEndsAtTheClipsEnd)
{
    AudioSource& s = Source("Half.wav");
    s.loop = true;
    Wake(s);
    Frames(75); // 1.25 s: two and a half times round
    EXPECT_TRUE(s.IsPlaying());
    // 1.25 s less two passes of 0.5 s leaves 0.25 s. From there 14 frames reach 0.483 s and the
    // 15th reaches the end.
    EXPECT_NEAR(s.Time(), 0.25, 1e-3);
    s.loop = false;
    Frames(14);
    EXPECT_TRUE(s.IsPlaying());
    Frames(1);
    EXPECT_FALSE(s.IsPlaying());
    // Passes of a loop are not plays of their own: the record holds just the one from waking.
    EXPECT_EQ(Plays().size(), 1u);
}

TEST_F(AudioSourceTest, VolumeAndMuteInTheRecordsFollowTheFieldsAtPlayTime)
{
    AudioSource& s = Source("Half.wav", false);
    Wake(s);
    s.volume = 0.5f;
    ASSERT_TRUE(s.PlayOneShot(Load("Coin.wav"), 1.5f));
    s.mute = true;
    ASSERT_TRUE(s.Play());
    ASSERT_EQ(Plays().size(), 2u);
    // The recorded volume is the source's volume times the scale of the play, 0.5 * 1.5 = 0.75.
    // Mute is recorded separately, as it stood when each play began.
    EXPECT_FLOAT_EQ(Plays()[0].volume, 0.75f);
    EXPECT_FALSE(Plays()[0].muted);
    EXPECT_TRUE(Plays()[1].muted);
}

TEST_F(AudioSourceTest, SetClipOverridesTheClipPath)
{
    AudioSource& s = Source("Half.wav", false);
    Wake(s);
    s.SetClip(Load("Coin.wav"));
    ASSERT_TRUE(s.Play());
    // Null removes the override, so the next play goes back to clipPath.
    s.SetClip(nullptr);
    ASSERT_TRUE(s.Play());
    s.clipPath = "Two.wav"; // a changed path is loaded at the next play
    ASSERT_TRUE(s.Play());
    ASSERT_EQ(Plays().size(), 3u);
    EXPECT_EQ(Plays()[0].clipName, "Coin");
    EXPECT_EQ(Plays()[1].clipName, "Half");
    EXPECT_EQ(Plays()[2].clipName, "Two");
}

TEST_F(AudioSourceTest, NumbersThatAreNotNumbersAreReportedOnceAndIgnored)
{
    AudioSource& s = Source("Two.wav");
    Wake(s);
    LogCapture log;
    // Five frames run with the value in place and give one warning, so the report is not repeated
    // at each sync. The clip carries on regardless.
    s.volume = std::numeric_limits<float>::quiet_NaN();
    Frames(5);
    EXPECT_EQ(log.Count("is not a number"), 1u);
    EXPECT_TRUE(s.IsPlaying());
}

TEST(AudioSourceType, IsRegisteredWithItsEditorFieldsInOrder)
{
    const Engine::TypeInfo* info = Engine::TypeRegistry::Instance().Find("AudioSource");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> names;
    for (const auto& f : info->fields)
        names.push_back(f.name);
    // Comparing whole vectors checks the order too, so adding, renaming or moving a registered
    // field means updating this list.
    EXPECT_EQ(names, (std::vector<std::string>{"clipPath", "volume", "pitch", "mute", "loop", "playOnWake"}));
    auto made = info->makeComponent();
    // makeComponent hands back a more general type, so the cast proves that the registered factory
    // builds an AudioSource. The checks after it pin the field defaults.
    auto* source = dynamic_cast<AudioSource*>(made.get());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->TypeName(), "AudioSource");
    EXPECT_EQ(source->volume, 1.0f);
    EXPECT_EQ(source->pitch, 1.0f);
    EXPECT_FALSE(source->mute);
    EXPECT_FALSE(source->loop);
    EXPECT_TRUE(source->playOnWake);
}

// [SECTION] the clip cache

TEST_F(AudioSourceTest, ClipsAreLoadedOnceByPathAndShared)
{
    AudioSource& a = Source("Half.wav", true, "A");
    AudioSource& b = Source("Half.wav", true, "B");
    Wake(a);
    Wake(b);
    EXPECT_EQ(a.Clip(), b.Clip());
    EXPECT_EQ(a.Clip(), Load("Half.wav"));
    // The suite makes no "sub" folder, so this only matches if the path is normalised as text
    // before the cache is searched.
    EXPECT_EQ(a.Clip(), Load("./sub/../Half.wav"));
    EXPECT_EQ(audio.CachedClipCount(), 1u);
    EXPECT_EQ(audio.Silent()->CountPlays("Half"), 2u);
}

TEST_F(AudioSourceTest, AMissingOrBrokenFileIsReportedOnceAndPlayIsRefused)
{
    for (const char* path : {"Missing.wav", "Broken.wav"})
    {
        SCOPED_TRACE(path);
        LogCapture log;
        AudioSource& s = Source(path, false);
        Wake(s);
        EXPECT_FALSE(s.Play());
        // The failure is remembered under the normalised path: two plays and one direct load give
        // a single load error, while both plays still report that they have no clip.
        s.clipPath = std::string("./") + path; // another spelling of the same file
        EXPECT_FALSE(s.Play());
        EXPECT_FALSE(Load(path));
        EXPECT_EQ(log.Count("was not loaded"), 1u);
        EXPECT_EQ(log.Count("Play has no clip to play"), 2u);
    }
}

TEST_F(AudioSourceTest, PathsThatLeaveTheAssetFolderAreRefused)
{
    LogCapture log;
    // The file does exist, so it is refused for being an absolute path and not for being missing.
    // The last path in the list begins below the folder but normalises to ../Half.wav.
    const std::string absolute = (Folder() / "Half.wav").string();
    for (const std::string& path :
         {std::string(""), absolute, std::string("../Half.wav"), std::string("sounds/../../Half.wav")})
    {
        SCOPED_TRACE(path);
        std::shared_ptr<const AudioClip> clip;
        EXPECT_FALSE(audio.TryGetClip(path, clip));
        EXPECT_EQ(clip, nullptr);
    }
    EXPECT_EQ(log.Count("must name a file below the asset folder"), 4u);
    // Refused paths leave no entry in the cache, unlike a clip that loads.
    EXPECT_EQ(audio.CachedClipCount(), 0u);
}

TEST_F(AudioSourceTest, TheGameSoundsLoadFromTheAssetFolder)
{
    // Replaces the folder chosen in SetUp, and has to come before the source wakes, since waking
    // loads the clip.
    audio.SetAssetRoot(KESTRUNE_ASSETS_DIR);
    AudioSource& music = Source("sounds/Music.wav");
    music.loop = true;
    Wake(music);
    // 390 frames are 6.5 s. One pass of 6 s leaves 0.5 s, so the time check fails if the file's
    // length changes.
    Frames(6 * 60 + 30); // past the six-second loop point
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_NEAR(music.Time(), 0.5, 1e-3);
}

// [SECTION] back end choice

TEST_F(AudioSourceTest, TheDeviceCannotBeOpenedOnceSourcesExist)
{
    EXPECT_TRUE(audio.Backend().IsSilent());
    AudioSource& s = Source("Half.wav");
    // Waking gives the source its place in the silent mixer, and from then on the back end cannot
    // be changed. The refused call must leave that mixer as it was, with the clip still playing.
    Wake(s);
    LogCapture log;
    EXPECT_FALSE(audio.OpenDevice("dummy"));
    EXPECT_TRUE(log.Contains("before any audio source", LogLevel::Warning));
    EXPECT_NE(audio.Silent(), nullptr);
    EXPECT_TRUE(s.IsPlaying());
}
