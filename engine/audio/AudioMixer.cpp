/*
 * Mixes voices into an interleaved stereo float buffer, resampling their clips by linear
 * interpolation. Callers hold a source by index and generation; Play and PlayOneShot take a voice
 * from a fixed pool, and Render or Advance moves the active voices on. A source has at most one
 * main voice, which follows its current settings, while one-shots beside it keep the pitch they
 * started with. Mixing only marks a finished voice inactive, and ReleaseFinished later drops its
 * clip on the main thread. Nothing here locks, so the caller must keep mixing and the other calls
 * apart.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Engine
{
namespace
{
// Positions and steps are fixed point with 32 fraction bits: frame 2.5 is 2 * One + One / 2.
constexpr std::uint64_t One = std::uint64_t{1} << 32;
constexpr std::uint64_t FractionMask = One - 1;
constexpr float FractionScale = 1.0f / 4294967296.0f;
// Wide enough for frames * step with any frame count (steps stay below 2^42).
__extension__ typedef unsigned __int128 Wide;

// Returns false when the voice reached its end (not looping).
bool AdvanceVoice(std::uint64_t& position, std::uint64_t length, std::uint64_t step, bool loop,
                  std::size_t frames) noexcept
{
    // One jump instead of a loop over frames. With a length of 4 frames, position 3 and a step of
    // half a frame, 4 output frames reach 5, which ends a voice or wraps a looping one to frame 1.
    const Wide reached = Wide{position} + Wide{frames} * step;
    if (reached < length)
    {
        position = static_cast<std::uint64_t>(reached);
        return true;
    }
    if (!loop) return false;
    position = static_cast<std::uint64_t>(reached % length);
    return true;
}

// Adds `frames` interpolated frames times `gain` to the stereo output; false when the voice ended.
// The position arithmetic matches AdvanceVoice step for step.
template <int Channels>
bool MixVoice(const float* samples, std::uint64_t clipFrames, std::uint64_t& position, std::uint64_t length,
              std::uint64_t step, bool loop, float gain, float* out, std::size_t frames) noexcept
{
    const std::uint64_t last = clipFrames - 1;
    for (std::size_t i = 0; i < frames; ++i)
    {
        const std::uint64_t index = position >> 32;
        const float fraction = static_cast<float>(position & FractionMask) * FractionScale;
        // At the last frame a loop blends towards frame 0; otherwise the last frame is held, so no
        // read goes beyond the clip.
        const std::uint64_t next = index < last ? index + 1 : (loop ? 0 : last);
        if constexpr (Channels == 1)
        {
            const float a = samples[index];
            const float value = (a + (samples[next] - a) * fraction) * gain;
            out[2 * i] += value;
            out[2 * i + 1] += value;
        }
        else
        {
            const float l = samples[2 * index];
            const float r = samples[2 * index + 1];
            out[2 * i] += (l + (samples[2 * next] - l) * fraction) * gain;
            out[2 * i + 1] += (r + (samples[2 * next + 1] - r) * fraction) * gain;
        }
        position += step;
        // Keeps the position below `length`, which the index at the top of the loop relies on. A
        // length is at most 2^60 and steps stay below 2^42, so the addition cannot overflow.
        if (position >= length)
        {
            if (!loop) return false;
            position %= length;
        }
    }
    return true;
}

bool IsFinite(const AudioMixer::SourceSettings& s)
{
    return std::isfinite(s.volume) && std::isfinite(s.pitch);
}
} // namespace

AudioMixer::AudioMixer(int outputRate, std::size_t voiceCapacity)
    : _outputRate(48000), _voices(std::max<std::size_t>(voiceCapacity, 1))
{
    // May refuse the rate, in which case the 48000 set above stays.
    SetOutputRate(outputRate);
}

bool AudioMixer::SetOutputRate(int framesPerSecond)
{
    if (framesPerSecond < MinimumOutputRate || framesPerSecond > MaximumOutputRate)
    {
        Log::Warning(fmt::format("Audio mixer: output rate {} Hz refused (allowed {} to {} Hz)",
                                 framesPerSecond, MinimumOutputRate, MaximumOutputRate));
        return false;
    }
    // One-shots store a step computed from the output rate, so a change while they play would
    // shift their pitch.
    if (ActiveVoiceCount() > 0)
    {
        Log::Warning("Audio mixer: output rate cannot change while voices play");
        return false;
    }
    _outputRate = framesPerSecond;
    return true;
}

AudioMixer::SourceHandle AudioMixer::CreateSource()
{
    std::uint32_t index;
    if (!_freeSources.empty())
    {
        index = _freeSources.back();
        _freeSources.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(_sources.size());
        _sources.emplace_back();
    }
    Source& s = _sources[index];
    s.alive = true;
    s.mainVoice = -1;
    s.settings = {};
    ++_liveSources;
    // A reused slot keeps the generation that DestroySource raised, so handles of its former owner
    // no longer match.
    return {index, s.generation};
}

void AudioMixer::DestroySource(SourceHandle source)
{
    Source* s = Find(source);
    if (!s) return;
    // Must come before the generation changes, because Stop looks the handle up again. Voices know
    // their source by index alone, so any left running would pass to the slot's next owner.
    Stop(source);
    s->alive = false;
    if (++s->generation == 0) s->generation = 1;
    _freeSources.push_back(source.index);
    --_liveSources;
}

AudioMixer::Source* AudioMixer::Find(SourceHandle source)
{
    if (source.IsNull() || source.index >= _sources.size()) return nullptr;
    Source& s = _sources[source.index];
    return s.alive && s.generation == source.generation ? &s : nullptr;
}

const AudioMixer::Source* AudioMixer::Find(SourceHandle source) const
{
    return const_cast<AudioMixer*>(this)->Find(source);
}

bool AudioMixer::IsValid(SourceHandle source) const
{
    return Find(source) != nullptr;
}

bool AudioMixer::SetSettings(SourceHandle source, const SourceSettings& settings)
{
    Source* s = Find(source);
    if (!s) return false;
    if (!IsFinite(settings))
    {
        Log::Warning(fmt::format("Audio source: volume {} or pitch {} is not a number; settings kept",
                                 settings.volume, settings.pitch));
        return false;
    }
    s->settings = settings;
    return true;
}

bool AudioMixer::TryGetSettings(SourceHandle source, SourceSettings& out) const
{
    const Source* s = Find(source);
    if (!s) return false;
    out = s->settings;
    return true;
}

std::uint64_t AudioMixer::StepFor(float pitch, int clipRate) const
{
    const double speed = std::clamp(pitch, MinimumPitch, MaximumPitch);
    // A 24000 Hz clip at speed 1 on a 48000 Hz output steps half a frame, 2147483648. Adding 0.5
    // below rounds to nearest, and the minimum of 1 keeps a voice moving.
    const double step = speed * clipRate / _outputRate * static_cast<double>(One);
    return std::max<std::uint64_t>(static_cast<std::uint64_t>(step + 0.5), 1);
}

int AudioMixer::TakeVoice(int preferred)
{
    // A source's running main voice is reused, so playing again replaces its clip in place.
    if (preferred >= 0) return preferred;
    int oldest = -1;
    for (std::size_t i = 0; i < _voices.size(); ++i)
    {
        const Voice& v = _voices[i];
        if (!v.active) return static_cast<int>(i);
        // Only one-shots may be taken over, lowest serial first: with a main clip at serial 4 and
        // one-shots at 7 and 5, the one at 5 is cut off.
        if (v.oneShot && (oldest < 0 || v.serial < _voices[static_cast<std::size_t>(oldest)].serial))
            oldest = static_cast<int>(i);
    }
    if (oldest < 0)
        Log::Warning(fmt::format("Audio mixer: all {} voices play main clips; play refused", _voices.size()));
    return oldest;
}

void AudioMixer::Start(Voice& voice, std::uint32_t source, std::shared_ptr<const AudioClip> clip,
                       bool oneShot, float volumeScale, std::uint64_t step)
{
    // Read before the move below empties `clip`. The voice's own reference then keeps this raw
    // pointer valid while it plays.
    voice.samples = clip->Samples().data();
    voice.frames = clip->FrameCount();
    voice.length = voice.frames << 32;
    voice.channels = clip->Channels();
    voice.clipRate = clip->SampleRate();
    voice.clip = std::move(clip); // may free the clip it replaces: main thread only
    voice.position = 0;
    voice.step = step;
    voice.serial = ++_nextSerial;
    voice.volumeScale = volumeScale;
    voice.source = source;
    voice.active = true;
    voice.oneShot = oneShot;
}

bool AudioMixer::Play(SourceHandle source, std::shared_ptr<const AudioClip> clip)
{
    Source* s = Find(source);
    if (!s || !clip) return false;
    const int index = TakeVoice(s->mainVoice);
    if (index < 0) return false;
    // The step of 0 is never used: Mix works out a main voice's step anew in each block, so pitch
    // changes apply while it plays.
    Start(_voices[static_cast<std::size_t>(index)], source.index, std::move(clip), false, 1.0f, 0);
    s->mainVoice = index;
    return true;
}

bool AudioMixer::PlayOneShot(SourceHandle source, std::shared_ptr<const AudioClip> clip, float volumeScale)
{
    Source* s = Find(source);
    if (!s || !clip) return false;
    if (!std::isfinite(volumeScale))
    {
        Log::Warning("Audio source: one-shot volume scale is not a number; play refused");
        return false;
    }
    const int index = TakeVoice(-1);
    if (index < 0) return false;
    const std::uint64_t step = StepFor(s->settings.pitch, clip->SampleRate());
    Start(_voices[static_cast<std::size_t>(index)], source.index, std::move(clip), true,
          std::clamp(volumeScale, 0.0f, MaximumVolumeScale), step);
    return true;
}

void AudioMixer::Stop(SourceHandle source)
{
    Source* s = Find(source);
    if (!s) return;
    for (Voice& v : _voices)
        if (v.active && v.source == source.index)
        {
            // Unlike Mix, this drops the clip at once, which can free its samples, so it belongs
            // on the main thread.
            v.active = false;
            v.clip.reset();
        }
    s->mainVoice = -1;
}

bool AudioMixer::IsPlaying(SourceHandle source) const
{
    return VoiceCount(source) > 0;
}

std::size_t AudioMixer::VoiceCount(SourceHandle source) const
{
    if (!Find(source)) return 0;
    std::size_t n = 0;
    for (const Voice& v : _voices)
        if (v.active && v.source == source.index) ++n;
    return n;
}

double AudioMixer::PlaybackTime(SourceHandle source) const
{
    const Source* s = Find(source);
    if (!s || s->mainVoice < 0) return 0.0;
    const Voice& v = _voices[static_cast<std::size_t>(s->mainVoice)];
    // Clip frames over the clip's own rate give seconds of clip, whatever the pitch: frame 24000
    // at 48000 Hz is 0.5.
    return static_cast<double>(v.position) / static_cast<double>(One) / v.clipRate;
}

std::size_t AudioMixer::ActiveVoiceCount() const
{
    return static_cast<std::size_t>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.active; }));
}

void AudioMixer::Mix(float* out, std::size_t frames) noexcept
{
    for (std::size_t i = 0; i < _voices.size(); ++i)
    {
        Voice& v = _voices[i];
        if (!v.active) continue;
        Source& s = _sources[v.source];
        const float gain = s.settings.mute ? 0.0f : std::clamp(s.settings.volume, 0.0f, 1.0f) * v.volumeScale;
        const std::uint64_t step = v.oneShot ? v.step : StepFor(s.settings.pitch, v.clipRate);
        const bool loop = !v.oneShot && s.settings.loop;
        bool playing;
        // Inaudible voices still advance, so a muted clip is at the right place when unmuted and
        // ends on time.
        if (!out || gain <= 0.0f)
            playing = AdvanceVoice(v.position, v.length, step, loop, frames);
        else if (v.channels == 1)
            playing = MixVoice<1>(v.samples, v.frames, v.position, v.length, step, loop, gain, out, frames);
        else
            playing = MixVoice<2>(v.samples, v.frames, v.position, v.length, step, loop, gain, out, frames);
        if (!playing)
        {
            v.active = false;
            // Makes the next Play look for a voice again and PlaybackTime report 0. The clip
            // itself is kept, so that no memory is freed while mixing.
            if (!v.oneShot) s.mainVoice = -1;
        }
    }
    _framesMixed += frames;
}

void AudioMixer::Render(float* out, std::size_t frames) noexcept
{
    if (!out)
    {
        Advance(frames);
        return;
    }
    const std::size_t samples = frames * OutputChannels;
    // Voices add to the buffer, so it has to start at zero.
    std::fill(out, out + samples, 0.0f);
    Mix(out, frames);
    // Clamped only after summing: voices at 0.7 and 0.6 add up to 1.3, which becomes 1.
    for (std::size_t i = 0; i < samples; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Advance(std::size_t frames) noexcept
{
    Mix(nullptr, frames);
}

void AudioMixer::ReleaseFinished()
{
    for (Voice& v : _voices)
        if (!v.active && v.clip) v.clip.reset();
}
} // namespace Engine
