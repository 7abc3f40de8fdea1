/*
 * Checks the back end that plays without a device: it mixes by the seconds handed to Update and
 * keeps a record of what was started. Time moves only when a test calls Update, so ends, start
 * times and frame counts can be checked exactly. The fixture supplies a 48000 Hz back end with one
 * source, and clips are built in memory. Later tests cover the limit on kept records, the release
 * of clips and the absence of allocations in steady playback.
 */
#include "engine/audio/SilentAudioBackend.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <limits>

using Engine::AudioClip;
using Engine::AudioPlayRecord;
using Engine::SilentAudioBackend;
using ClipPtr = std::shared_ptr<const AudioClip>;

namespace
{
ClipPtr Clip(const char* name, double seconds, int rate = 22050)
{
    return AudioClip::FromSamples(name, 1, rate,
                                  std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.1f));
}

class SilentAudioBackendTest : public testing::Test
{
protected:
    // Must stay declared before the source, whose initializer calls CreateSource on it.
    SilentAudioBackend backend{48000};
    SilentAudioBackend::SourceHandle source = backend.CreateSource();
};
} // namespace

TEST_F(SilentAudioBackendTest, RecordsEachPlayWithTheSourceStateItStartedWith)
{
    // The settings are volume, pitch, muted and looping in that order, so this source loops and is
    // audible.
    ASSERT_TRUE(backend.SetSettings(source, {0.5f, 1.2f, false, true}));
    ASSERT_TRUE(backend.Play(source, Clip("Music", 2.0)));
    backend.Update(0.25f);
    ASSERT_TRUE(backend.PlayOneShot(source, Clip("Coin", 0.1), 1.5f));
    ASSERT_TRUE(backend.SetSettings(source, {1.0f, 0.8f, true, false}));
    ASSERT_TRUE(backend.PlayOneShot(source, Clip("Coin", 0.1), 9.0f));
    EXPECT_FALSE(backend.PlayOneShot(SilentAudioBackend::SourceHandle{}, Clip("Lost", 0.1), 1.0f));
    EXPECT_FALSE(backend.Play(source, nullptr));

    // Five plays were asked for, but the one with an empty handle and the one with a null clip
    // were refused and leave no record.
    ASSERT_EQ(backend.Plays().size(), 3u);
    const AudioPlayRecord& music = backend.Plays()[0];
    EXPECT_EQ(music.clipName, "Music");
    EXPECT_FLOAT_EQ(music.volume, 0.5f);
    EXPECT_FLOAT_EQ(music.volumeScale, 1.0f);
    EXPECT_FLOAT_EQ(music.pitch, 1.2f);
    EXPECT_TRUE(music.looping);
    EXPECT_FALSE(music.oneShot);
    EXPECT_DOUBLE_EQ(music.startTime, 0.0);

    const AudioPlayRecord& coin = backend.Plays()[1];
    EXPECT_EQ(coin.clipName, "Coin");
    // The recorded volume already includes the scale: 0.5 from the source times 1.5 from the call.
    EXPECT_FLOAT_EQ(coin.volume, 0.75f);
    EXPECT_FLOAT_EQ(coin.volumeScale, 1.5f);
    EXPECT_FALSE(coin.looping); // a one-shot never loops, whatever the source says
    EXPECT_TRUE(coin.oneShot);
    EXPECT_FALSE(coin.muted);
    EXPECT_DOUBLE_EQ(coin.startTime, 0.25);

    AudioPlayRecord last;
    ASSERT_TRUE(backend.TryGetLastPlay(last));
    EXPECT_TRUE(last.muted);
    EXPECT_FLOAT_EQ(last.pitch, 0.8f);
    EXPECT_FLOAT_EQ(last.volumeScale, 4.0f); // clamped as the mixer plays it

    EXPECT_EQ(backend.CountPlays("Coin"), 2u);
    EXPECT_EQ(backend.CountPlays("Lost"), 0u);
    EXPECT_EQ(backend.PlayCount(), 3u);
    // Clearing drops the total as well as the records, so there is no last play to fetch
    // afterwards.
    backend.ClearPlays();
    EXPECT_EQ(backend.PlayCount(), 0u);
    EXPECT_FALSE(backend.TryGetLastPlay(last));
}

TEST_F(SilentAudioBackendTest, UpdateEndsPlaysWhenTheirClipsWouldHaveEnded)
{
    ASSERT_TRUE(backend.Play(source, Clip("Half", 0.5)));
    // Half a second is 30 updates of 1/60 s. This loop runs 29 of them, so the clip must still be
    // playing, and the next update ends it.
    for (int frame = 1; frame < 30; ++frame)
        backend.Update(1.0f / 60.0f);
    EXPECT_TRUE(backend.IsPlaying(source));
    EXPECT_NEAR(backend.PlaybackTime(source), 29.0 / 60.0, 1e-4);
    backend.Update(1.0f / 60.0f);
    EXPECT_FALSE(backend.IsPlaying(source));

    // Times that are not a real forward step move nothing.
    ASSERT_TRUE(backend.Play(source, Clip("Half", 0.5)));
    for (float bad :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        backend.Update(bad);
    EXPECT_DOUBLE_EQ(backend.PlaybackTime(source), 0.0);
}

TEST(SilentAudioBackend, FractionsOfAFrameCarryOverToLaterUpdates)
{
    // Clip and mixer both run at 8000 Hz, so one clip frame is one mixed frame and the count at
    // the end is exact.
    SilentAudioBackend backend(8000);
    const auto source = backend.CreateSource();
    ASSERT_TRUE(backend.Play(source, Clip("Quarter", 0.25, 8000))); // 2000 frames
    // 2^-14 s is 0.48828125 frames: no single update moves a whole frame.
    const float tiny = 1.0f / 16384.0f;
    // 4095 updates add up to 1999.51 frames, of which 1999 are mixed. The 4096th brings the sum to
    // exactly 2000, the clip's last frame; dropping the fractions would mix nothing at all.
    for (int i = 0; i < 4095; ++i)
        backend.Update(tiny);
    EXPECT_TRUE(backend.IsPlaying(source));
    EXPECT_EQ(backend.Mixer().FramesMixed(), 1999u);
    backend.Update(tiny);
    EXPECT_EQ(backend.Mixer().FramesMixed(), 2000u);
    EXPECT_FALSE(backend.IsPlaying(source));
}

TEST_F(SilentAudioBackendTest, KeepsTheNewestRecordsButCountsEveryPlay)
{
    const ClipPtr clip = Clip("Tick", 0.01);
    const std::size_t plays = SilentAudioBackend::MaximumRecords + 10;
    for (std::size_t i = 0; i < plays; ++i)
    {
        // The pitch serves as a serial number, which lets the last check tell that the newest
        // record survived and not an older one.
        backend.SetSettings(source, {1.0f, 1.0f + static_cast<float>(i) / 8192.0f, false, false});
        backend.PlayOneShot(source, clip, 1.0f);
    }
    EXPECT_EQ(backend.PlayCount(), plays);
    EXPECT_LE(backend.Plays().size(), SilentAudioBackend::MaximumRecords);
    EXPECT_FLOAT_EQ(backend.Plays().back().pitch, 1.0f + static_cast<float>(plays - 1) / 8192.0f);
}

TEST_F(SilentAudioBackendTest, AnEndedPlayLetsGoOfItsClipAtTheNextUpdate)
{
    ClipPtr clip = Clip("Gone", 0.01);
    const std::weak_ptr<const AudioClip> watch = clip;
    // The move leaves the test without a strong reference, so the weak pointer expires as soon as
    // the back end lets go.
    ASSERT_TRUE(backend.PlayOneShot(source, std::move(clip), 1.0f));
    backend.Update(0.5f); // ends during this update: the mixer may not free memory while mixing
    EXPECT_TRUE(watch.expired());

    clip = Clip("Stopped", 1.0);
    const std::weak_ptr<const AudioClip> stopped = clip;
    ASSERT_TRUE(backend.Play(source, std::move(clip)));
    // Stop releases the clip at once, with no Update in between.
    backend.Stop(source);
    EXPECT_TRUE(stopped.expired());
}

TEST_F(SilentAudioBackendTest, AFrameOfSilentPlaybackAllocatesNothingOnceWarm)
{
    backend.SetSettings(source, {1.0f, 1.0f, false, true});
    backend.Play(source, Clip("Loop", 0.3));
    for (int i = 0; i < 20; ++i)
        backend.PlayOneShot(backend.CreateSource(), Clip("Short", 0.05), 1.0f);
    // One update before the count is taken lets the buffers reach their working size. The
    // one-shots last three frames, so they end inside the measured stretch, while the 0.3 s loop
    // wraps several times and is the one voice left.
    backend.Update(1.0f / 60.0f);
    const std::size_t before = Testing::AllocationCount();
    for (int frame = 0; frame < 120; ++frame)
        backend.Update(1.0f / 60.0f); // the one-shots end on the way
    EXPECT_EQ(Testing::AllocationCount(), before);
    EXPECT_EQ(backend.Mixer().ActiveVoiceCount(), 1u);
}
