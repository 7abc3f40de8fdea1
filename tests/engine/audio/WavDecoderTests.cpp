/*
 * Runs the WAV decoder over files built by WavBytes and checks the clip or the logged error that
 * comes back. One parameterized suite covers the accepted formats, and another damages a good file
 * in one way per case and looks for the cause in the single error line. A further test decodes
 * truncated and randomly corrupted copies, where either outcome is fine as long as the samples
 * stay in range. The last tests load from disk, including the game's own sound files.
 */
#include "engine/audio/WavDecoder.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "tests/engine/audio/WavBytes.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using Engine::AudioClip;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::WavDecoder;
using Testing::WavBytes;

namespace
{
// The name given here comes back both as the clip's name and inside the error text, where the
// refusal tests look for it.
std::shared_ptr<const AudioClip> Decode(const std::vector<std::uint8_t>& bytes)
{
    return WavDecoder::Decode(bytes, "Test");
}

// Leaves the other fields at their defaults, without leading chunks or an extensible fmt, so the
// offsets in WavBytes are valid for the built file.
WavBytes Mono16(std::vector<std::int16_t> samples)
{
    WavBytes w;
    w.data = WavBytes::Pcm16(samples);
    return w;
}
} // namespace

// [SECTION] formats that load

struct GoodFormat
{
    // Becomes part of the test's name, so it must be unique in the list and use only letters,
    // digits and underscores.
    const char* name;
    std::uint16_t channels;
    std::uint16_t bits;
    std::uint32_t rate;
    bool extensible;
};

class WavDecoderFormats : public testing::TestWithParam<GoodFormat>
{
};

TEST_P(WavDecoderFormats, DecodesEveryFrameAndTheFormat)
{
    const GoodFormat& f = GetParam();
    WavBytes w;
    w.channels = f.channels;
    w.bits = f.bits;
    w.sampleRate = f.rate;
    w.extensible = f.extensible;
    // Three frames; each channel's samples run -full, zero, +half so channel order shows.
    const std::size_t frames = 3;
    for (std::size_t frame = 0; frame < frames; ++frame)
        for (std::uint16_t c = 0; c < f.channels; ++c)
        {
            // The left channel gets -1, 0, 1 over the three frames and the right one 0, 1, 2,
            // where 1 and 2 both stand for half scale. Swapped channels would therefore fail on
            // the very first sample.
            const int level = static_cast<int>(frame) - 1 + c; // -1, 0, 1 shifted per channel
            // 8-bit WAV samples are unsigned with 128 as the zero line: 0 decodes to -1.0 and 192
            // to (192 - 128) / 128 = 0.5.
            if (f.bits == 8)
                w.data.push_back(static_cast<std::uint8_t>(level < 0 ? 0 : (level == 0 ? 128 : 192)));
            else
            {
                // 16-bit samples are signed and divide by 32768, so 16384 also decodes to 0.5 and
                // both depths share the checks below.
                const auto pcm = WavBytes::Pcm16(
                    {static_cast<std::int16_t>(level < 0 ? -32768 : (level == 0 ? 0 : 16384))});
                w.data.insert(w.data.end(), pcm.begin(), pcm.end());
            }
        }
    LogCapture log;
    auto clip = Decode(w.Build());
    ASSERT_NE(clip, nullptr);
    // A file in a supported format must load without even a warning.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(clip->Name(), "Test");
    EXPECT_EQ(clip->Channels(), f.channels);
    EXPECT_EQ(clip->SampleRate(), static_cast<int>(f.rate));
    ASSERT_EQ(clip->FrameCount(), frames);
    EXPECT_DOUBLE_EQ(clip->Length(), static_cast<double>(frames) / f.rate);
    const auto& s = clip->Samples();
    // Samples are interleaved, so the left sample of frame n sits at n times the channel count.
    EXPECT_FLOAT_EQ(s[0], -1.0f);
    EXPECT_FLOAT_EQ(s[f.channels], 0.0f);
    EXPECT_FLOAT_EQ(s[2 * f.channels], 0.5f);
    if (f.channels == 2)
    {
        EXPECT_FLOAT_EQ(s[1], 0.0f); // the right channel runs one step ahead
    }
}

INSTANTIATE_TEST_SUITE_P(WavDecoder, WavDecoderFormats,
                         testing::Values(GoodFormat{"Mono8", 1, 8, 8000, false},
                                         GoodFormat{"Stereo8", 2, 8, 11025, false},
                                         GoodFormat{"Mono16", 1, 16, 22050, false},
                                         GoodFormat{"Stereo16", 2, 16, 44100, false},
                                         GoodFormat{"Mono16At48k", 1, 16, 48000, false},
                                         GoodFormat{"Stereo16At96k", 2, 16, 96000, false},
                                         GoodFormat{"ExtensibleMono16", 1, 16, 32000, true},
                                         GoodFormat{"ExtensibleStereo8", 2, 8, 16000, true}),
                         [](const testing::TestParamInfo<GoodFormat>& p) { return p.param.name; });

TEST(WavDecoder, SkipsUnknownChunksOfOddSizeAndReadsChunksInAnyOrder)
{
    WavBytes w = Mono16({100, -100});
    w.leading.push_back({"LIST", {1, 2, 3}}); // odd: padded to 4
    w.leading.push_back({"junk", {}});
    auto clip = Decode(w.Build());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->FrameCount(), 2u);

    // data before fmt
    WavBytes d = Mono16({7, 8, 9});
    std::vector<std::uint8_t> bytes = d.Build();
    // The fmt chunk takes bytes 12 to 35: an 8-byte header and a 16-byte body. Moving it behind
    // the data chunk keeps the file's length, so the RIFF size still holds.
    std::vector<std::uint8_t> fmt(bytes.begin() + 12, bytes.begin() + 36);
    std::vector<std::uint8_t> swapped(bytes.begin(), bytes.begin() + 12);
    swapped.insert(swapped.end(), bytes.begin() + 36, bytes.end());
    swapped.insert(swapped.end(), fmt.begin(), fmt.end());
    clip = Decode(swapped);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->FrameCount(), 3u);
}

TEST(WavDecoder, ToleratesAWrongRiffSizeAndDropsATrailingPartialFrame)
{
    WavBytes w;
    w.channels = 2;
    // Five 16-bit samples are 10 bytes. At 4 bytes a stereo frame that makes two frames, and the
    // last 2 bytes are dropped.
    w.data = WavBytes::Pcm16({1, 2, 3, 4, 5}); // two whole stereo frames and half a frame
    std::vector<std::uint8_t> bytes = w.Build();
    WavBytes::Put32(bytes, WavBytes::RiffSizeAt, 0xFFFFFFFFu); // as a streaming writer leaves it
    auto clip = Decode(bytes);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->FrameCount(), 2u);
}

// [SECTION] files that are refused

struct BadFile
{
    const char* name;
    // Edits the bytes of a finished file in place, and may shorten it.
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* fault; // part of the error line
};

class WavDecoderRefuses : public testing::TestWithParam<BadFile>
{
};

TEST_P(WavDecoderRefuses, WithANullClipAndOneErrorNamingTheCause)
{
    // The undamaged file has 52 bytes, 44 of header and 8 of samples; the byte counts in the
    // expected errors follow from that.
    std::vector<std::uint8_t> bytes = Mono16({1000, -1000, 2000, -2000}).Build();
    GetParam().damage(bytes);
    LogCapture log;
    EXPECT_EQ(Decode(bytes), nullptr);
    // Exactly one line: a refusal must not be followed by errors about later chunks.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("Audio clip 'Test' was not loaded"), std::string::npos)
        << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find(GetParam().fault), std::string::npos) << log.Lines()[0].text;
}

using B = std::vector<std::uint8_t>;
// Cutting 3 bytes off the file leaves 5 of the 8 sample bytes, and cutting it to 30 ends it ten
// bytes into the fmt body. Changing a letter of a chunk's id turns it into an unknown chunk that
// is skipped, so the error is about the missing one. A changed format tag of 0xFFFE promises an
// extensible chunk, which the 16-byte body is too short for.
INSTANTIATE_TEST_SUITE_P(
    WavDecoder, WavDecoderRefuses,
    testing::Values(
        BadFile{"Empty", [](B& b) { b.clear(); }, "too short for a RIFF header"},
        BadFile{"TruncatedHeader", [](B& b) { b.resize(10); }, "too short"},
        BadFile{"TruncatedData", [](B& b) { b.resize(b.size() - 3); },
                "chunk 'data' declares 8 bytes but only 5 remain"},
        BadFile{"TruncatedInFmt", [](B& b) { b.resize(30); }, "chunk 'fmt ' declares 16 bytes"},
        BadFile{"WrongRiffMagic", [](B& b) { b[0] = 'X'; }, "not a RIFF WAVE file"},
        BadFile{"WrongWaveMagic", [](B& b) { b[WavBytes::WaveAt] = 'A'; }, "not a RIFF WAVE file"},
        BadFile{"ZeroChannels", [](B& b) { WavBytes::Put16(b, WavBytes::ChannelsAt, 0); }, "zero channels"},
        BadFile{"ThreeChannels", [](B& b) { WavBytes::Put16(b, WavBytes::ChannelsAt, 3); }, "3 channels"},
        BadFile{"HugeDataSize", [](B& b) { WavBytes::Put32(b, WavBytes::DataSizeAt, 0xFFFFFFF0u); },
                "declares 4294967280 bytes"},
        BadFile{"HugeFmtSize", [](B& b) { WavBytes::Put32(b, WavBytes::FmtSizeAt, 0x7FFFFFFFu); },
                "chunk 'fmt ' declares"},
        BadFile{"FloatSamples", [](B& b) { WavBytes::Put16(b, WavBytes::FormatAt, 3); },
                "encoding 3 is not integer PCM"},
        BadFile{"TwentyFourBit",
                [](B& b)
                {
                    WavBytes::Put16(b, WavBytes::BitsAt, 24);
                    // One channel of 24 bits takes 3 bytes. With the old value of 2 the file would
                    // have two faults, and the error could name the block align instead of the
                    // sample size.
                    WavBytes::Put16(b, WavBytes::BlockAlignAt, 3);
                },
                "24-bit samples"},
        BadFile{"BlockAlignMismatch", [](B& b) { WavBytes::Put16(b, WavBytes::BlockAlignAt, 4); },
                "block align 4"},
        BadFile{"ZeroRate", [](B& b) { WavBytes::Put32(b, WavBytes::RateAt, 0); }, "sample rate 0 Hz"},
        BadFile{"HugeRate", [](B& b) { WavBytes::Put32(b, WavBytes::RateAt, 0xFFFFFFFFu); },
                "sample rate 4294967295 Hz"},
        BadFile{"NoFmtChunk", [](B& b) { b[12] = 'x'; }, "no 'fmt ' chunk"},
        BadFile{"NoDataChunk", [](B& b) { b[WavBytes::DataIdAt] = 'x'; }, "no 'data' chunk"},
        BadFile{"FmtTooShort",
                [](B& b)
                {
                    // A 14-byte fmt chunk followed by a data chunk: the whole file shifts by two.
                    WavBytes::Put32(b, WavBytes::FmtSizeAt, 14);
                    // Takes out the bits field, the last two bytes of the fmt body, so the data
                    // chunk starts right where the shortened size says.
                    b.erase(b.begin() + 34, b.begin() + 36);
                },
                "'fmt ' chunk has 14 bytes"},
        BadFile{"NoWholeFrame",
                [](B& b)
                {
                    // One byte is less than a 2-byte mono frame. The file keeps a second byte as
                    // the padding of the odd-sized chunk, so the chunk itself is well formed.
                    WavBytes::Put32(b, WavBytes::DataSizeAt, 1);
                    b.resize(WavBytes::SamplesAt + 2);
                },
                "no audio frames"},
        BadFile{"ExtensibleWithoutPcm", [](B& b) { WavBytes::Put16(b, WavBytes::FormatAt, 0xFFFE); },
                "shorter than 40 bytes"}),
    [](const testing::TestParamInfo<BadFile>& p) { return p.param.name; });

TEST(WavDecoder, ExtensibleWithAFloatSubformatIsRefused)
{
    WavBytes w = Mono16({1, 2});
    w.extensible = true;
    // In an extensible file this tag goes into the subformat GUID while the outer tag is 0xFFFE,
    // so the decoder has to look inside the GUID to refuse it.
    w.formatTag = 3;
    LogCapture log;
    EXPECT_EQ(Decode(w.Build()), nullptr);
    EXPECT_TRUE(log.Contains("is not integer PCM", LogLevel::Error));
}

// Every prefix and a few thousand corrupted copies of a good file: each gives a clip or a null clip
// with an error, and nothing reads out of bounds (the asan preset checks that).
TEST(WavDecoder, DamagedInputNeverCrashes)
{
    WavBytes w;
    w.channels = 2;
    w.leading.push_back({"LIST", {1, 2, 3, 4, 5}});
    w.data = WavBytes::Pcm16({1, -1, 2, -2, 3, -3, 4, -4});
    const std::vector<std::uint8_t> good = w.Build();
    LogCapture log;
    // Runs from the empty file up to one byte short of the whole. A null result passes; a clip may
    // not claim more than the four frames that were written.
    for (std::size_t n = 0; n < good.size(); ++n)
    {
        std::vector<std::uint8_t> prefix(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        if (auto clip = Decode(prefix))
        {
            EXPECT_LE(clip->FrameCount(), 4u);
        }
    }
    Engine::Random random(5);
    for (int round = 0; round < 3000; ++round)
    {
        std::vector<std::uint8_t> bytes = good;
        // The byte index below relies on Range leaving out its upper bound, since the size itself
        // would be past the end. The same rule makes this 1 to 5 changes per copy, and two of them
        // may hit the same byte.
        const int flips = random.Range(1, 6);
        for (int i = 0; i < flips; ++i)
            bytes[static_cast<std::size_t>(random.Range(0, static_cast<int>(bytes.size())))] =
                static_cast<std::uint8_t>(random.NextUInt());
        auto clip = Decode(bytes);
        if (!clip) continue;
        // Damage that lands in the samples or in a skipped chunk can still give a clip, and its
        // samples must then be within full scale.
        for (float s : clip->Samples())
        {
            ASSERT_TRUE(s >= -1.0f && s <= 1.0f);
        }
    }
}

// [SECTION] files on disk

TEST(WavDecoder, LoadFileNamesTheClipAfterTheStemAndReportsMissingFiles)
{
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::path(KESTRUNE_BINARY_DIR) / "audio-tests" / std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "Blip.wav";
    const std::vector<std::uint8_t> bytes = Mono16({1, 2, 3}).Build();
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before it is loaded.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    auto clip = WavDecoder::LoadFile(file);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "Blip");

    // Starts after the good load, so the two errors counted are those of the missing file and the
    // folder.
    LogCapture log;
    EXPECT_EQ(WavDecoder::LoadFile(folder / "Missing.wav"), nullptr);
    EXPECT_EQ(WavDecoder::LoadFile(folder), nullptr); // a folder is not a file
    EXPECT_EQ(log.Count("was not loaded"), 2u);
    EXPECT_TRUE(log.Contains("Missing.wav", LogLevel::Error));
    std::filesystem::remove_all(folder);
}

TEST(WavDecoder, TheGeneratedGameSoundsAreSmallMono16BitAt22050Hz)
{
    const std::filesystem::path sounds = std::filesystem::path(KESTRUNE_ASSETS_DIR) / "sounds";
    for (const char* name : {"Win", "Lose", "Click", "Music", "Shot", "Hit", "Merge", "Coin"})
    {
        SCOPED_TRACE(name);
        const std::filesystem::path file = sounds / (std::string(name) + ".wav");
        auto clip = WavDecoder::LoadFile(file);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->SampleRate(), 22050);
        // Mono 16-bit sound at 22050 Hz takes 44100 bytes a second, so the limits allow roughly 9
        // s of music and 2.3 s for each other sound.
        EXPECT_LT(std::filesystem::file_size(file),
                  std::string(name) == "Music" ? 400u * 1024u : 100u * 1024u);
    }
}
