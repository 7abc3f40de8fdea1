/*
 * Decodes RIFF WAVE bytes into float clips. TryDecode does the work: it walks the chunks, checks
 * the format fields, then scales the samples, reporting a refusal through `fault`. Decode and Load
 * wrap it and log that text, and LoadFile wraps Load to catch exceptions. Checks come before the
 * reads and allocations that depend on them, so their order matters.
 */
#include "engine/audio/WavDecoder.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <fmt/format.h>
#include <fstream>
#include <optional>
#include <system_error>

namespace Engine
{
namespace
{
// Builds a little-endian value byte by byte, which works at any alignment and on any host: 0x44
// 0xAC gives 0xAC44, or 44100.
std::uint16_t ReadU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ReadU32(const std::uint8_t* p)
{
    // Each byte is widened before its shift; as a promoted int, a top byte of 0x80 or more would
    // not fit after moving 24 bits.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Reads exactly four bytes at `p`, so the caller must have checked that they exist.
bool HasId(const std::uint8_t* p, const char* id)
{
    return std::memcmp(p, id, 4) == 0;
}

// Printable form of a chunk id for messages ("fmt ", "LIST"); other bytes become '?'.
std::string ChunkName(const std::uint8_t* p)
{
    std::string name(4, '?');
    for (int i = 0; i < 4; ++i)
        if (p[i] >= 0x20 && p[i] < 0x7f) name[static_cast<std::size_t>(i)] = static_cast<char>(p[i]);
    return name;
}

constexpr std::uint16_t FormatPcm = 1;
// Marks a format chunk whose real encoding is named by a GUID further in.
constexpr std::uint16_t FormatExtensible = 0xFFFE;
// The tail shared by every extensible subformat GUID; the first two bytes name the format.
constexpr std::uint8_t GuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Where a chunk's body lies in the file; it is stored only after the size was checked against the
// bytes left.
struct Span
{
    std::size_t offset = 0;
    std::size_t size = 0;
};
} // namespace

// May throw when memory runs out, as it catches nothing itself; Decode and LoadFile turn that into
// a log line and a null clip.
std::shared_ptr<const AudioClip> WavDecoder::TryDecode(std::span<const std::uint8_t> bytes, std::string name,
                                                       std::string& fault)
{
    fault.clear();
    const std::uint8_t* base = bytes.data();
    if (bytes.size() < 12)
    {
        fault = fmt::format("{} bytes is too short for a RIFF header", bytes.size());
        return nullptr;
    }
    if (!HasId(base, "RIFF") || !HasId(base + 8, "WAVE"))
    {
        fault = "not a RIFF WAVE file";
        return nullptr;
    }
    // Some writers leave the RIFF size wrong (0 or all ones while streaming), so it only ever
    // shortens the file; each chunk's own size is checked strictly below.
    const std::uint64_t riffEnd = 8ull + ReadU32(base + 4);
    // The sum is 64-bit so that a declared size of 0xFFFFFFFF gives 4294967303 instead of wrapping
    // to 7; the real file length then wins.
    const std::size_t limit = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), riffEnd));

    std::optional<Span> format;
    std::optional<Span> data;
    std::size_t offset = 12;
    // A chunk header takes 8 bytes, so a shorter remainder ends the walk without a fault. A 5-byte
    // body at offset 20 puts the next header at 26, after its pad byte.
    while (offset + 8 <= limit)
    {
        const std::uint8_t* header = base + offset;
        const std::uint64_t size = ReadU32(header + 4);
        const std::size_t bodyOffset = offset + 8;
        // The loop condition keeps `bodyOffset` at or below `limit`, so the subtraction cannot
        // wrap, and no sum with an untested size is needed.
        if (size > limit - bodyOffset)
        {
            fault = fmt::format("chunk '{}' declares {} bytes but only {} remain", ChunkName(header), size,
                                limit - bodyOffset);
            return nullptr;
        }
        // The first chunk of each kind counts; later duplicates are stepped over like unknown
        // chunks.
        if (HasId(header, "fmt ") && !format) format = Span{bodyOffset, static_cast<std::size_t>(size)};
        if (HasId(header, "data") && !data) data = Span{bodyOffset, static_cast<std::size_t>(size)};
        // Chunks are padded to an even length; a missing pad byte at the very end is tolerated.
        offset = bodyOffset + static_cast<std::size_t>(size) + static_cast<std::size_t>(size & 1u);
    }
    // Tested only after the whole walk, because the two chunks may come in either order.
    if (!format)
    {
        fault = "no 'fmt ' chunk";
        return nullptr;
    }
    if (!data)
    {
        fault = "no 'data' chunk";
        return nullptr;
    }
    // The fields read below fill bytes 0 to 15 of the chunk.
    if (format->size < 16)
    {
        fault = fmt::format("'fmt ' chunk has {} bytes, fewer than 16", format->size);
        return nullptr;
    }

    const std::uint8_t* f = base + format->offset;
    std::uint16_t tag = ReadU16(f);
    const std::uint16_t channels = ReadU16(f + 2);
    const std::uint32_t sampleRate = ReadU32(f + 4);
    const std::uint16_t blockAlign = ReadU16(f + 12);
    const std::uint16_t bits = ReadU16(f + 14);
    if (tag == FormatExtensible)
    {
        // The GUID occupies bytes 24 to 39 of the chunk, hence 40.
        if (format->size < 40)
        {
            fault = "extensible 'fmt ' chunk is shorter than 40 bytes";
            return nullptr;
        }
        const std::uint8_t* guid = f + 24;
        // A GUID with another tail becomes tag 0, which the PCM test below refuses.
        tag = std::memcmp(guid + 2, GuidTail, sizeof GuidTail) == 0 ? ReadU16(guid) : 0;
    }
    if (tag != FormatPcm)
    {
        fault = fmt::format("encoding {} is not integer PCM", tag);
        return nullptr;
    }
    if (channels == 0)
    {
        fault = "zero channels";
        return nullptr;
    }
    if (channels > AudioClip::MaximumChannels)
    {
        fault = fmt::format("{} channels; only mono and stereo are read", channels);
        return nullptr;
    }
    if (sampleRate < static_cast<std::uint32_t>(AudioClip::MinimumSampleRate) ||
        sampleRate > static_cast<std::uint32_t>(AudioClip::MaximumSampleRate))
    {
        fault = fmt::format("sample rate {} Hz is outside {} to {} Hz", sampleRate,
                            AudioClip::MinimumSampleRate, AudioClip::MaximumSampleRate);
        return nullptr;
    }
    if (bits != 8 && bits != 16)
    {
        fault = fmt::format("{}-bit samples; only 8 and 16-bit are read", bits);
        return nullptr;
    }
    const std::size_t bytesPerSample = bits / 8u;
    // 16-bit stereo must declare 2 * 2 = 4 bytes per frame. With zero channels and other bit
    // depths already refused, a match also means the division below never has a zero divisor.
    if (blockAlign != channels * bytesPerSample)
    {
        fault =
            fmt::format("block align {} does not match {} channels of {} bits", blockAlign, channels, bits);
        return nullptr;
    }
    // A trailing partial frame is dropped, as players do.
    const std::size_t frames = data->size / blockAlign;
    if (frames == 0)
    {
        fault = "no audio frames";
        return nullptr;
    }
    // Checked before the sample buffer is allocated, so the limit bounds the memory taken.
    if (frames > AudioClip::MaximumFrames)
    {
        fault = fmt::format("{} frames is over the {} frame limit", frames, AudioClip::MaximumFrames);
        return nullptr;
    }

    // Frames were rounded down from the chunk's size, so `samples.size()` samples never reach past
    // its end in either loop below.
    std::vector<float> samples(frames * channels);
    const std::uint8_t* d = base + data->offset;
    if (bits == 8)
    {
        // 8-bit samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255
        // becomes 0.9921875.
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = (static_cast<float>(d[i]) - 128.0f) / 128.0f;
    }
    else
    {
        // The cast to a signed type restores negative values: 0x8000 is -32768 and becomes -1,
        // while 32767 ends just under 1.
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<float>(static_cast<std::int16_t>(ReadU16(d + 2 * i))) / 32768.0f;
    }
    return AudioClip::FromSamples(std::move(name), channels, static_cast<int>(sampleRate),
                                  std::move(samples));
}

std::shared_ptr<const AudioClip> WavDecoder::Decode(std::span<const std::uint8_t> bytes, std::string name)
{
    std::string fault;
    // Copied because `name` is moved into TryDecode before the message needs it.
    const std::string label = name;
    std::shared_ptr<const AudioClip> clip;
    try
    {
        clip = TryDecode(bytes, std::move(name), fault);
    }
    catch (const std::exception& e)
    {
        fault = e.what();
    }
    // Reached after a refusal and after an exception alike; in both cases `clip` is still null and
    // `fault` holds the cause.
    if (!clip) Log::Error(fmt::format("Audio clip '{}' was not loaded: {}", label, fault));
    return clip;
}

// Load logs its own refusals, so only exceptions are reported here and a failure gives one line.
std::shared_ptr<const AudioClip> WavDecoder::LoadFile(const std::filesystem::path& file)
{
    try
    {
        return Load(file);
    }
    catch (const std::exception& e)
    {
        // Out of memory for a large clip, or a path that cannot be converted.
        Log::Error(fmt::format("Audio file '{}' was not loaded: {}", file.generic_string(), e.what()));
        return nullptr;
    }
}

std::shared_ptr<const AudioClip> WavDecoder::Load(const std::filesystem::path& file)
{
    const std::string label = file.generic_string();
    std::error_code error;
    // The `error_code` overload reports a missing file through `error` instead of throwing.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
    {
        Log::Error(fmt::format("Audio file '{}' was not loaded: {}", label, error.message()));
        return nullptr;
    }
    if (size > MaximumFileBytes)
    {
        Log::Error(fmt::format("Audio file '{}' was not loaded: {} bytes is over the {} byte limit", label,
                               size, MaximumFileBytes));
        return nullptr;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    // Fails when the file did not open and when it yields fewer bytes than its size promised. An
    // empty file that opens passes, and TryDecode then refuses it as too short.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    {
        Log::Error(fmt::format("Audio file '{}' was not loaded: it could not be read", label));
        return nullptr;
    }
    std::string fault;
    // "sounds/hit.wav" yields a clip named "hit".
    auto clip = TryDecode(bytes, file.stem().string(), fault);
    if (!clip) Log::Error(fmt::format("Audio file '{}' was not loaded: {}", label, fault));
    return clip;
}
} // namespace Engine
