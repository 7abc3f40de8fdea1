/*
 * Makes immutable clips from raw interleaved samples. FromSamples checks the format and the data,
 * logs the first fault it finds and returns null, or else clamps the samples and hands them to the
 * constructor, which checks nothing itself.
 */
#include "engine/audio/AudioClip.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Engine
{
// Needs `channels` of at least 1 for the division. _frameCount is declared before _samples, so the
// size is read before the vector is moved away.
AudioClip::AudioClip(Key, std::string name, int channels, int sampleRate, std::vector<float> samples)
    : _name(std::move(name)), _channels(channels), _sampleRate(sampleRate),
      _frameCount(samples.size() / static_cast<std::size_t>(channels)), _samples(std::move(samples))
{
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                                        std::vector<float> samples)
{
    const char* fault = nullptr;
    // The channel check must come first, since later checks divide by `channels`. Seven samples in
    // two channels, for example, leave a remainder of 1 and are refused.
    if (channels < 1 || channels > MaximumChannels)
        fault = "channel count must be 1 or 2";
    else if (sampleRate < MinimumSampleRate || sampleRate > MaximumSampleRate)
        fault = "sample rate out of range";
    else if (samples.empty())
        fault = "no audio frames";
    else if (samples.size() % static_cast<std::size_t>(channels) != 0)
        fault = "sample count is not a whole number of frames";
    else if (samples.size() / static_cast<std::size_t>(channels) > MaximumFrames)
        fault = "too many frames";
    else if (!std::all_of(samples.begin(), samples.end(), [](float x) { return std::isfinite(x); }))
        fault = "a sample is not a number";
    if (fault)
    {
        Log::Error(fmt::format("Audio clip '{}' was not made: {}", name, fault));
        return nullptr;
    }
    for (float& x : samples)
        x = std::clamp(x, -1.0f, 1.0f);
    return std::make_shared<const AudioClip>(Key{}, std::move(name), channels, sampleRate,
                                             std::move(samples));
}
} // namespace Engine
