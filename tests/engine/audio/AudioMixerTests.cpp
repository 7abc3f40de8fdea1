/*
 * Exercises the audio mixer by rendering short, known clips and comparing samples, voice counts
 * and playback times with figures worked out by hand. Constant clips show which voices sound and
 * at what gain, while ramp clips show the position being read. The fixture holds one mixer and one
 * source; a render also moves playback on, so the order of calls within a test decides which clip
 * frame is expected next. Tests that need another output rate, a small voice pool or two mixers
 * side by side build their own. The last two compare rendering with silent advancing and check
 * that neither allocates.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "tests/support/AllocationCounter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using Engine::AudioClip;
using Engine::AudioMixer;
using Engine::LogCapture;
using Engine::LogLevel;
using Handle = AudioMixer::SourceHandle;
using ClipPtr = std::shared_ptr<const AudioClip>;

namespace
{
constexpr int Rate = 8000; // output frames per second; clips default to the same rate

ClipPtr Constant(float value, std::size_t frames, int rate = Rate, const char* name = "Constant")
{
    // The clip is mono, so the number of samples is also the number of frames. Equal samples make
    // the output independent of position while the clip lasts, which leaves gain and the set of
    // sounding voices to explain a change.
    return AudioClip::FromSamples(name, 1, rate, std::vector<float>(frames, value));
}

// Sample i is i / 1000, so the output value shows the position played.
ClipPtr Ramp(std::size_t frames, int rate = Rate)
{
    std::vector<float> s(frames);
    for (std::size_t i = 0; i < frames; ++i)
        s[i] = static_cast<float>(i) / 1000.0f;
    return AudioClip::FromSamples("Ramp", 1, rate, std::move(s));
}

// Members are built in the order they are declared, so the mixer has to stay above the source it
// creates. GoogleTest builds a fresh fixture for each test, so positions and settings do not carry
// over.
class AudioMixerTest : public testing::Test
{
protected:
    AudioMixer mixer{Rate};
    Handle source = mixer.CreateSource();
    std::vector<float> out;

    // Renders `frames` frames and returns the left channel.
    std::vector<float> Left(std::size_t frames)
    {
        out.assign(frames * 2, 99.0f); // Render must overwrite, not add to, what is there
        // Output is interleaved stereo, left first. The whole buffer stays in out, so a test can
        // look at the right channel after this helper returns.
        mixer.Render(out.data(), frames);
        std::vector<float> left(frames);
        for (std::size_t i = 0; i < frames; ++i)
            left[i] = out[2 * i];
        return left;
    }
    // Replaces all four settings at once, so callers repeat the values they want to keep. A failed
    // ASSERT_TRUE in here leaves only this helper, not the test that called it.
    void Set(float volume, float pitch, bool mute, bool loop)
    {
        ASSERT_TRUE(mixer.SetSettings(source, {volume, pitch, mute, loop}));
    }
};
} // namespace

// [SECTION] summing and gain

TEST_F(AudioMixerTest, OverlappingOneShotsAddUpAndEachEndsAtItsOwnLength)
{
    ASSERT_TRUE(mixer.PlayOneShot(source, Constant(0.25f, 10), 1.0f));
    // 0.25 is exact in binary floating point, so the samples can be compared with EXPECT_EQ.
    EXPECT_EQ(Left(4), std::vector<float>(4, 0.25f));
    ASSERT_TRUE(mixer.PlayOneShot(source, Constant(0.5f, 10), 1.0f)); // starts 4 frames later
    EXPECT_EQ(mixer.VoiceCount(source), 2u);
    const std::vector<float> left = Left(12);
    // The first clip has 10 - 4 = 6 frames left, so both sound in frames 0 to 5, the second alone
    // in 6 to 9, and frames 10 and 11 must be silence written over the filler value.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(left[i], 0.75f) << i;
    for (std::size_t i = 6; i < 10; ++i)
        EXPECT_FLOAT_EQ(left[i], 0.5f) << i;
    for (std::size_t i = 10; i < 12; ++i)
        EXPECT_FLOAT_EQ(left[i], 0.0f) << i;
    EXPECT_FALSE(mixer.IsPlaying(source));
}

struct GainCase
{
    // Becomes part of the test's name, so it must be unique within the table and hold only letters
    // and digits.
    const char* name;
    float volume;
    float volumeScale;
    float expected; // of a 0.5 constant
};

// AudioMixerTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AudioMixerGain : public AudioMixerTest, public testing::WithParamInterface<GainCase>
{
};

TEST_P(AudioMixerGain, OneShotIsSourceVolumeTimesVolumeScale)
{
    const GainCase& c = GetParam();
    Set(c.volume, 1.0f, false, false);
    ASSERT_TRUE(mixer.PlayOneShot(source, Constant(0.5f, 4), c.volumeScale));
    EXPECT_FLOAT_EQ(Left(1)[0], c.expected);
    EXPECT_FLOAT_EQ(out[1], c.expected); // mono reaches both channels
}

// Each result is 0.5 * volume * scale after limiting: volume to 0..1 and scale to 0..4. The capped
// row uses a volume of 0.25 so that the cap shows: 0.5 * 0.25 * 4 = 0.5, while an uncapped 100
// would give 12.5 and be clipped to 1.0. The row with a scale of 1.5 gives 0.5 * 0.5 * 1.5 =
// 0.375.
INSTANTIATE_TEST_SUITE_P(AudioMixer, AudioMixerGain,
                         testing::Values(GainCase{"FullVolume", 1.0f, 1.0f, 0.5f},
                                         GainCase{"HalfScale", 1.0f, 0.5f, 0.25f},
                                         GainCase{"HalfVolumeDoubleScale", 0.5f, 1.5f, 0.375f},
                                         GainCase{"VolumeAboveOneIsOne", 3.0f, 1.0f, 0.5f},
                                         GainCase{"NegativeVolumeIsSilent", -1.0f, 1.0f, 0.0f},
                                         GainCase{"ScaleCappedAtFour", 0.25f, 100.0f, 0.5f},
                                         GainCase{"NegativeScaleIsSilent", 1.0f, -2.0f, 0.0f}),
                         [](const testing::TestParamInfo<GainCase>& p) { return p.param.name; });

// Volume is applied while mixing, not fixed when the one-shot starts: the same voice gives 0.5 *
// 1.0 and then 0.5 * 0.5 = 0.25. Pitch differs here, since a one-shot keeps the pitch it started
// with.
TEST_F(AudioMixerTest, SourceVolumeReachesVoicesAlreadyPlaying)
{
    ASSERT_TRUE(mixer.PlayOneShot(source, Constant(0.5f, 10), 1.0f));
    EXPECT_FLOAT_EQ(Left(1)[0], 0.5f);
    Set(0.5f, 1.0f, false, false);
    EXPECT_FLOAT_EQ(Left(1)[0], 0.25f);
}

TEST_F(AudioMixerTest, LoudSumsAreClippedToFullScale)
{
    // Three voices of 0.9 * 4 add up to 10.8, and the -1.0 voice below brings the sum to 9.8,
    // which must leave the mixer as 1.0.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(mixer.PlayOneShot(source, Constant(0.9f, 4), 4.0f));
    ASSERT_TRUE(mixer.PlayOneShot(mixer.CreateSource(), Constant(-1.0f, 4), 1.0f));
    Left(4);
    for (float s : out)
    {
        EXPECT_LE(s, 1.0f);
        EXPECT_GE(s, -1.0f);
    }
    EXPECT_FLOAT_EQ(out[0], 1.0f);

    // The first four voices were 4 frames long and have ended, so only the three negative ones
    // sound: -10.8 is held at -1.0.
    Handle other = mixer.CreateSource();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(mixer.PlayOneShot(other, Constant(-0.9f, 4), 4.0f));
    EXPECT_FLOAT_EQ(Left(1)[0], -1.0f);
}

TEST_F(AudioMixerTest, StereoClipsKeepTheirChannels)
{
    // Samples are interleaved, so four values with two channels make two identical frames. The
    // channels differ in sign and size, so a swap or a mix to mono would show.
    ASSERT_TRUE(mixer.Play(source, AudioClip::FromSamples("Stereo", 2, Rate, {0.25f, -0.5f, 0.25f, -0.5f})));
    Left(1);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);
}

// [SECTION] pitch and rate

struct DurationCase
{
    const char* name;
    int clipRate;
    int outputRate;
    float pitch;
    std::size_t frames; // of output until the 1000-frame clip ends
};

// Does not use the mixer fixture, because the output rate is a parameter and has to be given when
// the mixer is built.
class AudioMixerDuration : public testing::TestWithParam<DurationCase>
{
};

// Rendering and silent advancing must agree to the frame, so both are checked.
TEST_P(AudioMixerDuration, ClipEndsAfterItsLengthDividedByPitch)
{
    const DurationCase& c = GetParam();
    // Each row runs four times, rendered and advanced, as a one-shot and as a main clip, with a
    // new mixer each time.
    for (bool render : {true, false})
    {
        SCOPED_TRACE(render ? "Render" : "Advance");
        for (bool oneShot : {true, false})
        {
            AudioMixer mixer(c.outputRate);
            const Handle s = mixer.CreateSource();
            ASSERT_TRUE(mixer.SetSettings(s, {1.0f, c.pitch, false, false}));
            const ClipPtr clip = Constant(0.1f, 1000, c.clipRate);
            ASSERT_TRUE(oneShot ? mixer.PlayOneShot(s, clip, 1.0f) : mixer.Play(s, clip));
            // Sized for the long first call and reused for the single last frame, so a row needs
            // at least 2 frames; with 1 the buffer would be empty when that frame is rendered.
            std::vector<float> buffer(2 * (c.frames - 1));
            // Stopping one frame short and then taking one more pins the end exactly: a 500-frame
            // row must still play after 499 frames and be finished after 500.
            render ? mixer.Render(buffer.data(), c.frames - 1) : mixer.Advance(c.frames - 1);
            EXPECT_TRUE(mixer.IsPlaying(s)) << "ended early";
            render ? mixer.Render(buffer.data(), 1) : mixer.Advance(1);
            EXPECT_FALSE(mixer.IsPlaying(s)) << "still playing";
        }
    }
}

// The expected length is 1000 * outputRate / (clipRate * pitch), rounded up to a whole frame. From
// 22050 to 44100 at pitch 1 that is 2000. A pitch of 0 must last 20000 frames, which fits a lower
// limit of 0.05, and a pitch of 1000 must last 63, which fits an upper limit of 16, since 1000 /
// 16 = 62.5. Moving either limit in the mixer means changing these rows.
INSTANTIATE_TEST_SUITE_P(AudioMixer, AudioMixerDuration,
                         testing::Values(DurationCase{"PitchOne", 8000, 8000, 1.0f, 1000},
                                         DurationCase{"PitchTwoHalves", 8000, 8000, 2.0f, 500},
                                         DurationCase{"PitchHalfDoubles", 8000, 8000, 0.5f, 2000},
                                         DurationCase{"PitchFour", 8000, 8000, 4.0f, 250},
                                         DurationCase{"SlowerClipRate", 22050, 44100, 1.0f, 2000},
                                         DurationCase{"SlowerClipRateAtPitchTwo", 22050, 44100, 2.0f, 1000},
                                         DurationCase{"FasterClipRate", 48000, 24000, 1.0f, 500},
                                         DurationCase{"ZeroPitchIsClampedNotFrozen", 8000, 8000, 0.0f, 20000},
                                         DurationCase{"HugePitchIsClamped", 16000, 16000, 1000.0f, 63}),
                         [](const testing::TestParamInfo<DurationCase>& p) { return p.param.name; });

TEST_F(AudioMixerTest, PitchResamplesWithLinearInterpolation)
{
    // At half pitch each output frame moves 0.5 clip frames, so frame 3 reads position 1.5 and
    // blends samples 1 and 2 equally. Frame 7 reads position 3.5, beyond the last sample, and
    // holds sample 3 instead of fading towards zero.
    Set(1.0f, 0.5f, false, false);
    ASSERT_TRUE(mixer.Play(source, Ramp(4)));
    const std::vector<float> left = Left(8);
    const float step = 0.001f;
    const std::vector<float> expected{0,        step / 2,    step,     1.5f * step,
                                      2 * step, 2.5f * step, 3 * step, 3 * step};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(left[i], expected[i], 1e-7f) << i;
}

TEST_F(AudioMixerTest, PlayFollowsPitchChangesButAOneShotKeepsItsStartingPitch)
{
    // The main clip is constant so that it adds a known 0.1 at whatever pitch; what remains of the
    // sum is the one-shot's position on the ramp.
    ASSERT_TRUE(mixer.Play(source, Constant(0.1f, 100)));
    ASSERT_TRUE(mixer.PlayOneShot(source, Ramp(100), 1.0f));
    Left(10);
    Set(1.0f, 2.0f, false, false);
    Left(10);
    // PlaybackTime measures the main clip's own position, not the output rendered: 10 frames at
    // pitch 1 and 10 at pitch 2 cover 30 clip frames, or 0.00375 s, although only 20 were
    // rendered.
    EXPECT_DOUBLE_EQ(mixer.PlaybackTime(source), (10 + 20) / double{Rate});
    // The ramp one-shot is at frame 20 (pitch 1 throughout): 0.1 + 0.020.
    EXPECT_NEAR(Left(1)[0], 0.1f + 0.020f, 1e-6f);
}

// [SECTION] mute, loop, play and stop

TEST_F(AudioMixerTest, MuteSilencesButPlaybackKeepsAdvancing)
{
    ASSERT_TRUE(mixer.Play(source, Ramp(100)));
    Left(10);
    Set(1.0f, 1.0f, true, false);
    EXPECT_EQ(Left(30), std::vector<float>(30, 0.0f));
    EXPECT_TRUE(mixer.IsPlaying(source));
    Set(1.0f, 1.0f, false, false);
    EXPECT_NEAR(Left(1)[0], 0.040f, 1e-6f); // resumes at frame 40, not 10
    Set(1.0f, 1.0f, true, false);
    // The frame read after unmuting left the clip at 41. Another 58 muted frames reach 99, and one
    // more reaches the end at 100.
    Left(58);
    EXPECT_TRUE(mixer.IsPlaying(source));
    Left(1);
    EXPECT_FALSE(mixer.IsPlaying(source)); // a muted clip ends when it would have ended aloud
}

TEST_F(AudioMixerTest, LoopRepeatsTheMainClipUntilTurnedOff)
{
    Set(1.0f, 1.0f, false, true);
    ASSERT_TRUE(mixer.Play(source, Ramp(100)));
    // 250 frames are two full passes and half of a third, so output 249 is clip frame 49 and the
    // next position is 50.
    const std::vector<float> left = Left(250);
    EXPECT_FLOAT_EQ(left[100], left[0]);
    EXPECT_FLOAT_EQ(left[249], left[49]);
    EXPECT_TRUE(mixer.IsPlaying(source));
    EXPECT_DOUBLE_EQ(mixer.PlaybackTime(source), 50.0 / Rate);

    // Silent advancing wraps the same way, across many loops at once.
    mixer.Advance(100 * 1000 + 25);
    // The thousand whole passes drop out, leaving 50 + 25 = 75.
    EXPECT_DOUBLE_EQ(mixer.PlaybackTime(source), 75.0 / Rate);

    // Turning loop off lets the current pass finish: from frame 75, 24 frames reach 99 and the
    // next one ends the clip.
    Set(1.0f, 1.0f, false, false);
    Left(24);
    EXPECT_TRUE(mixer.IsPlaying(source));
    Left(1);
    EXPECT_FALSE(mixer.IsPlaying(source));
}

TEST_F(AudioMixerTest, LoopAppliesToPlayOnlyNeverToOneShots)
{
    Set(1.0f, 1.0f, false, true);
    ASSERT_TRUE(mixer.PlayOneShot(source, Constant(0.5f, 10), 1.0f));
    Left(10);
    EXPECT_FALSE(mixer.IsPlaying(source));
}

TEST_F(AudioMixerTest, PlayRestartsTheMainClipAndStopEndsEveryVoice)
{
    ASSERT_TRUE(mixer.Play(source, Ramp(100)));
    ASSERT_TRUE(mixer.PlayOneShot(source, Constant(0.5f, 100), 1.0f));
    Left(30);
    ASSERT_TRUE(mixer.Play(source, Ramp(100)));
    EXPECT_EQ(mixer.VoiceCount(source), 2u); // replaced, not added
    EXPECT_DOUBLE_EQ(mixer.PlaybackTime(source), 0.0);
    // The new ramp starts at 0, so only the one-shot's 0.5 is heard. Had the old ramp gone on from
    // frame 30, the sum would be 0.530.
    EXPECT_NEAR(Left(1)[0], 0.5f, 1e-6f);
    mixer.Stop(source);
    EXPECT_FALSE(mixer.IsPlaying(source));
    EXPECT_EQ(Left(1)[0], 0.0f);
}

// [SECTION] sources and the voice pool

TEST_F(AudioMixerTest, StaleAndNullHandlesAreRefused)
{
    const ClipPtr clip = Constant(0.5f, 10);
    mixer.DestroySource(source);
    const Handle reused = mixer.CreateSource();
    // The new source takes the same index, so the index alone cannot tell the old handle from the
    // new one. Without this the loop below would not test a stale handle against an occupied slot.
    EXPECT_EQ(reused.index, source.index);
    for (Handle h : {source, Handle{}})
    {
        EXPECT_FALSE(mixer.IsValid(h));
        EXPECT_FALSE(mixer.Play(h, clip));
        EXPECT_FALSE(mixer.PlayOneShot(h, clip, 1.0f));
        EXPECT_FALSE(mixer.SetSettings(h, {}));
        mixer.Stop(h);
        mixer.DestroySource(h);
    }
    EXPECT_TRUE(mixer.IsValid(reused));
    // Stop and DestroySource through the old handle must leave the new source in that slot alone.
    EXPECT_EQ(mixer.SourceCount(), 1u);
    EXPECT_FALSE(mixer.Play(reused, nullptr));
}

TEST_F(AudioMixerTest, DestroyingASourceSilencesItsVoices)
{
    ASSERT_TRUE(mixer.PlayOneShot(source, Constant(0.5f, 10), 1.0f));
    mixer.DestroySource(source);
    // Read before anything is rendered: the voices go with the source at once, not at the next
    // render.
    EXPECT_EQ(mixer.ActiveVoiceCount(), 0u);
    EXPECT_EQ(Left(1)[0], 0.0f);
}

TEST_F(AudioMixerTest, SettingsThatAreNotNumbersAreRefusedAndTheOldOnesKept)
{
    Set(0.5f, 1.5f, false, false);
    LogCapture log;
    // A refusal is all or nothing. This call carries a usable pitch of 1.0, yet the pitch read
    // back below is still 1.5. Finite values out of range are limited instead, as the gain and
    // duration tables show.
    EXPECT_FALSE(mixer.SetSettings(source, {std::numeric_limits<float>::quiet_NaN(), 1.0f, false, false}));
    EXPECT_FALSE(mixer.SetSettings(source, {1.0f, std::numeric_limits<float>::infinity(), false, false}));
    EXPECT_FALSE(mixer.PlayOneShot(source, Constant(0.5f, 10), std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(log.Lines().size(), 3u);
    AudioMixer::SourceSettings kept;
    ASSERT_TRUE(mixer.TryGetSettings(source, kept));
    EXPECT_EQ(kept.volume, 0.5f);
    EXPECT_EQ(kept.pitch, 1.5f);
}

TEST(AudioMixer, AFullPoolTakesOverTheOldestOneShotButNeverAMainVoice)
{
    AudioMixer mixer(Rate, 3);
    const Handle a = mixer.CreateSource();
    const Handle b = mixer.CreateSource();
    ASSERT_TRUE(mixer.Play(a, Constant(0.125f, 100)));
    ASSERT_TRUE(mixer.PlayOneShot(b, Constant(0.25f, 100), 1.0f)); // oldest one-shot
    ASSERT_TRUE(mixer.PlayOneShot(b, Constant(0.5f, 100), 1.0f));
    // The pool of three is full, so the 0.25 voice gives way, although it belongs to b and the
    // request is for a. The levels tell which voice went: the sum is 0.375 as expected, but would
    // be 0.5 without the main voice and 0.125 without the newer one-shot.
    ASSERT_TRUE(mixer.PlayOneShot(a, Constant(-0.25f, 100), 1.0f));
    EXPECT_EQ(mixer.ActiveVoiceCount(), 3u);
    std::vector<float> out(2);
    mixer.Render(out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], 0.125f + 0.5f - 0.25f);

    // With both voices held by main clips there is no one-shot to take over, so m3 can start
    // neither kind of play.
    AudioMixer mains(Rate, 2);
    const Handle m1 = mains.CreateSource(), m2 = mains.CreateSource(), m3 = mains.CreateSource();
    ASSERT_TRUE(mains.Play(m1, Constant(0.1f, 10)));
    ASSERT_TRUE(mains.Play(m2, Constant(0.1f, 10)));
    LogCapture log;
    EXPECT_FALSE(mains.Play(m3, Constant(0.1f, 10)));
    EXPECT_FALSE(mains.PlayOneShot(m3, Constant(0.1f, 10), 1.0f));
    EXPECT_TRUE(log.Contains("play refused", LogLevel::Warning));
    EXPECT_TRUE(mains.Play(m1, Constant(0.2f, 10))); // its own main voice is reused, not a new one
}

TEST(AudioMixer, OutputRateChangesOnlyWhenIdleAndWithinRange)
{
    AudioMixer mixer(44100);
    LogCapture log;
    EXPECT_FALSE(mixer.SetOutputRate(100));
    EXPECT_TRUE(mixer.SetOutputRate(22050));
    const Handle s = mixer.CreateSource();
    ASSERT_TRUE(mixer.PlayOneShot(s, Constant(0.1f, 10, 22050), 1.0f));
    EXPECT_FALSE(mixer.SetOutputRate(48000));
    EXPECT_EQ(mixer.OutputRate(), 22050);
    // One line for each of the two refusals and none for the accepted change to 22050.
    EXPECT_EQ(log.Count("Audio mixer"), 2u);
}

// A mixer that renders and one that only advances, given the same random commands, stay at the
// same positions: the silent back end's timing is the device's.
TEST(AudioMixer, RenderingAndAdvancingStayInStepUnderRandomCommands)
{
    // Each mixer issues its own handles, so they are kept in two lists, and entry i of one matches
    // entry i of the other.
    AudioMixer heard(44100, 8), silent(44100, 8);
    std::vector<Handle> hs, ss;
    for (int i = 0; i < 3; ++i)
    {
        hs.push_back(heard.CreateSource());
        ss.push_back(silent.CreateSource());
    }
    // None of the clip rates equals the mixers' 44100, so even pitch 1 moves through these clips
    // in fractional steps, where rounding could make the two paths differ.
    const std::vector<ClipPtr> clips{
        Constant(0.1f, 300, 22050), Constant(0.1f, 1234, 48000),
        AudioClip::FromSamples("S", 2, 11025, std::vector<float>(2 * 700, 0.2f))};
    // The fixed seed repeats the same commands on every run, so the round number in a failure
    // message is enough to find it again.
    Engine::Random random(42);
    std::vector<float> buffer(2 * 2048);
    for (int round = 0; round < 400; ++round)
    {
        // The upper bound has to be exclusive here, since the result indexes vectors of three
        // entries.
        const std::size_t s = static_cast<std::size_t>(random.Range(0, 3));
        const ClipPtr& clip = clips[static_cast<std::size_t>(random.Range(0, 3))];
        // Drawn on every round, even when the command does not use them, so the number of draws
        // before the switch stays the same. Braces evaluate their values left to right, which
        // fixes the order too.
        const AudioMixer::SourceSettings settings{random.Value(), random.Range(0.3f, 3.0f),
                                                  random.Value() < 0.3f, random.Value() < 0.5f};
        // Both mixers must get the same call in each branch. The default branch takes a draw of 3
        // and leaves a round in which only time passes.
        switch (random.Range(0, 4))
        {
        case 0:
            heard.Play(hs[s], clip);
            silent.Play(ss[s], clip);
            break;
        case 1:
            heard.PlayOneShot(hs[s], clip, 1.0f);
            silent.PlayOneShot(ss[s], clip, 1.0f);
            break;
        case 2:
            heard.SetSettings(hs[s], settings);
            silent.SetSettings(ss[s], settings);
            break;
        default:
            break;
        }
        const std::size_t frames = static_cast<std::size_t>(random.Range(1, 2048));
        heard.Render(buffer.data(), frames);
        silent.Advance(frames);
        for (std::size_t i = 0; i < hs.size(); ++i)
        {
            ASSERT_EQ(heard.VoiceCount(hs[i]), silent.VoiceCount(ss[i])) << "round " << round;
            // Compared exactly, with no tolerance, so even a rounding difference counts. ASSERT
            // stops at the first mismatch, because a wrong position would carry over into the
            // rounds after it.
            ASSERT_EQ(heard.PlaybackTime(hs[i]), silent.PlaybackTime(ss[i])) << "round " << round;
        }
    }
}

TEST(AudioMixer, RenderingAllocatesNothingOnceWarm)
{
    AudioMixer mixer(48000);
    std::vector<Handle> sources;
    for (int i = 0; i < 4; ++i)
        sources.push_back(mixer.CreateSource());
    const ClipPtr shortClip = Constant(0.1f, 200, 22050);
    const ClipPtr looped = AudioClip::FromSamples("Loop", 2, 44100, std::vector<float>(2 * 3000, 0.1f));
    std::vector<float> buffer(2 * 512);
    // Settings and plays, like the clips and the buffer, come before the first count, since these
    // steps may allocate.
    mixer.SetSettings(sources[0], {1.0f, 1.3f, false, true});
    mixer.SetSettings(sources[1], {0.5f, 1.0f, true, false});
    mixer.Play(sources[0], looped);
    for (int i = 0; i < 40; ++i)
        mixer.PlayOneShot(sources[static_cast<std::size_t>(i % 4)], shortClip, 1.0f);

    const std::size_t before = Testing::AllocationCount();
    for (int i = 0; i < 50; ++i)
        mixer.Render(buffer.data(), 512); // one-shots finish along the way
    mixer.Advance(100000);
    // Read before the expectations below, which may allocate themselves.
    const std::size_t after = Testing::AllocationCount();
    EXPECT_EQ(after, before);
    EXPECT_TRUE(mixer.IsPlaying(sources[0]));
    // Only the looped main clip is left. A 200-frame clip at 22050 lasts about 436 output frames
    // at 48000, and a higher pitch shortens that, so the one-shots end within the first render of
    // 512.
    EXPECT_EQ(mixer.ActiveVoiceCount(), 1u);
}
