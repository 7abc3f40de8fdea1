#pragma once

#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace Engine
{
// Reads RIFF WAVE files: integer PCM (format tag 1, or the extensible tag with a PCM subformat),
// 8-bit unsigned or 16-bit signed samples, mono or stereo, any rate AudioClip accepts. Chunks are
// read in any order; unknown chunks are skipped. Every refusal is one error line naming the
// cause, and the result is null; no input crashes.
class WavDecoder
{
public:
    // Files above this are refused before they are read.
    static constexpr std::uintmax_t MaximumFileBytes = 64u * 1024u * 1024u;

    // Decodes a whole file held in memory; `name` becomes the clip's name.
    static std::shared_ptr<const AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name);
    // Reads and decodes a file; the clip is named after the file's stem.
    static std::shared_ptr<const AudioClip> LoadFile(const std::filesystem::path& file);

    // As Decode, but instead of logging puts the cause into `fault` (empty on success).
    static std::shared_ptr<const AudioClip> TryDecode(std::span<const std::uint8_t> bytes, std::string name,
                                                      std::string& fault);

private:
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& file);
};
} // namespace Engine
