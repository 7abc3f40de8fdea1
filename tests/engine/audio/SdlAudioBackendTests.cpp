/*
 * Plays short generated tones on SDL's dummy driver, first straight through the back end and then
 * through the AudioSystem and an AudioSource component. A device thread consumes the audio in real
 * time, so the tests poll for the end of playback with a bounded wait instead of counting
 * simulated frames. Failed opens use a driver name SDL does not know, and a test skips when the
 * dummy driver itself does not open.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using Engine::AudioClip;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::SdlAudioBackend;

namespace
{
std::shared_ptr<const AudioClip> Tone(double seconds)
{
    return AudioClip::FromSamples("Tone", 1, 22050,
                                  std::vector<float>(static_cast<std::size_t>(seconds * 22050), 0.2f));
}

// The device plays in real time on SDL's thread, so this waits (briefly) on the wall clock.
bool WaitUntilSilent(Engine::AudioBackend& backend, Engine::AudioBackend::SourceHandle source)
{
    // At 5 ms a turn this gives up after about two seconds, far longer than the 0.08 s of the
    // longest tone passed in, so only stuck playback reaches the limit.
    for (int i = 0; i < 400 && backend.IsPlaying(source); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !backend.IsPlaying(source);
}
} // namespace

// SDL's "dummy" driver consumes audio at the device's pace without a sound card.
TEST(SdlAudioBackend, MixesOnTheDeviceThreadWithTheDummyDriver)
{
    SdlAudioBackend backend;
    if (!backend.Open("dummy")) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_EQ(backend.DriverName(), "dummy");
    EXPECT_FALSE(backend.IsSilent());
    const auto source = backend.CreateSource();
    ASSERT_TRUE(backend.PlayOneShot(source, Tone(0.05), 1.0f));
    // Both plays share one source, so it counts as playing until the one-shot and the main clip
    // have both ended.
    ASSERT_TRUE(backend.Play(source, Tone(0.08)));
    EXPECT_TRUE(WaitUntilSilent(backend, source));
    backend.Update(0.0f); // frees the finished voices' clips on this thread
    EXPECT_EQ(backend.VoiceCount(source), 0u);
}

TEST(SdlAudioBackend, AnUnknownDriverLeavesItClosedWithAWarning)
{
    SdlAudioBackend backend;
    LogCapture log;
    EXPECT_FALSE(backend.Open("no-such-driver"));
    EXPECT_FALSE(backend.IsOpen());
    EXPECT_TRUE(log.Contains("playing silently", LogLevel::Warning));
    // Closed, every call is still safe.
    const auto source = backend.CreateSource();
    EXPECT_TRUE(backend.Play(source, Tone(0.01)));
    backend.Update(1.0f);
}

TEST(SdlAudioBackend, TheAudioSystemSwitchesToTheDeviceAndSourcesPlayThroughIt)
{
    Engine::Runtime runtime;
    auto& audio = runtime.Service<Engine::AudioSystem>();
    LogCapture log;
    // A failed open keeps the silent back end in place, and a later open with another driver may
    // still replace it.
    EXPECT_FALSE(audio.OpenDevice("no-such-driver"));
    EXPECT_NE(audio.Silent(), nullptr);
    if (!audio.OpenDevice("dummy")) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_EQ(audio.Silent(), nullptr);
    EXPECT_TRUE(audio.OpenDevice("dummy")); // already open

    auto& source =
        runtime.Scenes().CreateScene("S").CreateObject("Speaker").AddComponent<Engine::AudioSource>();
    ASSERT_TRUE(source.PlayOneShot(Tone(0.05)));
    // Frames are stepped for the engine's side, while the sleep lets the device's own clock
    // advance.
    for (int i = 0; i < 400 && source.IsPlaying(); ++i)
    {
        runtime.StepFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(source.IsPlaying());
}
