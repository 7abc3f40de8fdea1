#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
// Decoded sound: interleaved float samples in [-1, 1], one or two channels, at the rate it was
// recorded at. Immutable once made; shared by every voice that plays it (shared_ptr<const>).
class AudioClip
{
public:
    // Channel counts and sample rates a clip may have.
    static constexpr int MaximumChannels = 2;
    static constexpr int MinimumSampleRate = 1000;   // frames per second
    static constexpr int MaximumSampleRate = 384000; // frames per second
    // Longest clip, in frames (about 93 minutes at 48 kHz); keeps the mixer's fixed-point positions exact.
    static constexpr std::size_t MaximumFrames = std::size_t{1} << 28;

    // Null (with an error line) when the channel count or rate is out of range, the sample count is
    // not a whole number of frames, a sample is not finite, or there are no frames or more than
    // MaximumFrames. Samples outside [-1, 1] are clamped.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int channels, int sampleRate,
                                                        std::vector<float> samples);

    // The file stem for clips loaded from disk ("Win" for sounds/Win.wav).
    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    // Frames per second.
    int SampleRate() const { return _sampleRate; }
    // Frames (one sample per channel each).
    std::size_t FrameCount() const { return _frameCount; }
    // Seconds at pitch 1.
    double Length() const { return static_cast<double>(_frameCount) / _sampleRate; }
    // Interleaved: frame f, channel c is Samples()[f * Channels() + c].
    const std::vector<float>& Samples() const { return _samples; }

private:
    struct Key
    {
    };

public:
    // Reachable only through FromSamples (the key is private), so every clip is valid.
    AudioClip(Key, std::string name, int channels, int sampleRate, std::vector<float> samples);

private:
    std::string _name;
    int _channels;
    int _sampleRate;
    std::size_t _frameCount;
    std::vector<float> _samples;
};
} // namespace Engine
