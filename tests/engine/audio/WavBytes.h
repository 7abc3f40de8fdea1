/*
 * Assembles a RIFF WAVE file in memory from a few public fields, with numbers written low byte
 * first. A test sets the fields, fills the sample bytes, calls Build, and may then overwrite parts
 * of the result at the named offsets. The fields are not checked against each other, which lets a
 * test describe a file no decoder should accept.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Testing
{
// Builds RIFF WAVE files in memory for the decoder tests, and patches them into broken ones.
struct WavBytes
{
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 22050;
    std::uint16_t bits = 16;
    bool extensible = false; // the 40-byte fmt chunk with a subformat GUID
    std::vector<std::uint8_t> data;
    // Extra chunks written before "fmt " (id, body).
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> leading;

    // Offsets in a file built without leading chunks or an extensible fmt.
    static constexpr std::size_t RiffSizeAt = 4, WaveAt = 8, FmtSizeAt = 16, FormatAt = 20, ChannelsAt = 22,
                                 RateAt = 24, BlockAlignAt = 32, BitsAt = 34, DataIdAt = 36, DataSizeAt = 40,
                                 SamplesAt = 44;

    // Negative samples keep their two's complement bits: -2 becomes 0xFFFE and is stored as FE FF.
    static std::vector<std::uint8_t> Pcm16(const std::vector<std::int16_t>& samples)
    {
        std::vector<std::uint8_t> out;
        for (std::int16_t s : samples)
        {
            const auto u = static_cast<std::uint16_t>(s);
            out.push_back(static_cast<std::uint8_t>(u & 0xff));
            out.push_back(static_cast<std::uint8_t>(u >> 8));
        }
        return out;
    }

    // Overwrites in place and never grows the vector, so at + 1 must already lie inside it.
    static void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v)
    {
        b[at] = static_cast<std::uint8_t>(v & 0xff);
        b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    static void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }

    std::vector<std::uint8_t> Build() const
    {
        std::vector<std::uint8_t> b;
        // Copies exactly four characters, so a chunk name must have at least four.
        auto id = [&](const std::string& s) { b.insert(b.end(), s.begin(), s.begin() + 4); };
        auto u16 = [&](std::uint16_t v)
        {
            b.push_back(static_cast<std::uint8_t>(v & 0xff));
            b.push_back(static_cast<std::uint8_t>(v >> 8));
        };
        auto u32 = [&](std::uint32_t v)
        {
            for (int i = 0; i < 4; ++i)
                b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        id("RIFF");
        // The size is not known yet; the last step of Build patches it.
        u32(0);
        id("WAVE");
        for (const auto& [name, body] : leading)
        {
            id(name);
            u32(static_cast<std::uint32_t>(body.size()));
            b.insert(b.end(), body.begin(), body.end());
            // Chunks start on even offsets. The pad byte is left out of the declared size: a
            // 3-byte body declares 3 and takes up 4.
            if (body.size() % 2) b.push_back(0);
        }
        const std::uint16_t block = static_cast<std::uint16_t>(channels * bits / 8);
        id("fmt ");
        u32(extensible ? 40 : 16);
        u16(extensible ? 0xFFFE : formatTag);
        u16(channels);
        u32(sampleRate);
        u32(sampleRate * block);
        u16(block);
        u16(bits);
        if (extensible)
        {
            // The 22 extension bytes are the valid bits (2), the speaker mask (4) and the GUID
            // (16); with the 16 basic bytes and this length field they make 40.
            u16(22);
            u16(bits);
            u32(channels == 1 ? 0x4 : 0x3);
            // The subformat GUID: the format tag, then the tail every such GUID shares.
            const std::uint8_t tail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
            u16(formatTag);
            b.insert(b.end(), tail, tail + 14);
        }
        id("data");
        u32(static_cast<std::uint32_t>(data.size()));
        b.insert(b.end(), data.begin(), data.end());
        if (data.size() % 2) b.push_back(0);
        // The RIFF size leaves out its own eight-byte header, so a 52-byte file declares 44.
        Put32(b, RiffSizeAt, static_cast<std::uint32_t>(b.size() - 8));
        return b;
    }
};
} // namespace Testing
