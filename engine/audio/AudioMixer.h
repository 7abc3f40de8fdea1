#pragma once

#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
// Sums the voices of every source into interleaved stereo float frames. A source has one main voice
// (Play: restarts, may loop, follows the source's pitch while it plays) and any number of one-shot
// voices (PlayOneShot: overlap, never loop, keep the pitch the source had when they started). The
// source's volume and mute apply to all of its voices at once; a muted voice still advances.
//
// Pitch is applied by resampling with linear interpolation; positions are 32.32 fixed-point frames,
// so rendering and silent advancing reach exactly the same positions. Voices live in a fixed pool:
// when it is full a new play takes over the oldest one-shot voice.
//
// Not thread-safe: the back end holds the mixing thread off while the main thread calls in. Render
// and Advance never allocate or free (a finished voice keeps its clip until ReleaseFinished).
class AudioMixer
{
public:
    // Generational id of a source: a stale or default handle is refused by every call.
    struct SourceHandle
    {
        std::uint32_t index = 0;
        std::uint32_t generation = 0; // 0 is the null handle
        bool IsNull() const { return generation == 0; }
        bool operator==(const SourceHandle&) const = default;
    };

    // What a source applies to its voices.
    struct SourceSettings
    {
        float volume = 1.0f; // 0 to 1; values outside are clamped
        float pitch = 1.0f;  // playback speed; 2 plays an octave up in half the time
        bool mute = false;   // silences every voice; they keep advancing
        bool loop = false;   // the main voice starts over at its end
    };

    static constexpr int OutputChannels = 2;
    static constexpr int MinimumOutputRate = 8000;   // frames per second
    static constexpr int MaximumOutputRate = 192000; // frames per second
    // Pitches are clamped to this range when applied (0 or negative would never end).
    static constexpr float MinimumPitch = 0.05f;
    static constexpr float MaximumPitch = 16.0f;
    static constexpr float MaximumVolumeScale = 4.0f;
    static constexpr std::size_t DefaultVoiceCapacity = 64;

    explicit AudioMixer(int outputRate = 48000, std::size_t voiceCapacity = DefaultVoiceCapacity);

    // Output frames per second.
    int OutputRate() const { return _outputRate; }
    // Refused (warning) outside the range or while any voice plays.
    bool SetOutputRate(int framesPerSecond);
    // Output frames rendered or advanced since construction.
    std::uint64_t FramesMixed() const { return _framesMixed; }
    // FramesMixed in seconds.
    double MixedSeconds() const { return static_cast<double>(_framesMixed) / _outputRate; }

    SourceHandle CreateSource();
    // Stops the source's voices; its handle is refused from then on.
    void DestroySource(SourceHandle source);
    bool IsValid(SourceHandle source) const;
    std::size_t SourceCount() const { return _liveSources; }

    // Refused (warning) when a value is not finite; applies from the next rendered frame.
    bool SetSettings(SourceHandle source, const SourceSettings& settings);
    bool TryGetSettings(SourceHandle source, SourceSettings& out) const;

    // Starts `clip` from its beginning on the source's main voice, replacing what it played.
    bool Play(SourceHandle source, std::shared_ptr<const AudioClip> clip);
    // Starts `clip` once on a new voice at the source's current pitch; `volumeScale` (0 to 4)
    // multiplies the source's volume for this voice.
    bool PlayOneShot(SourceHandle source, std::shared_ptr<const AudioClip> clip, float volumeScale);
    // Ends every voice of the source.
    void Stop(SourceHandle source);
    // Some voice of the source (main or one-shot) has not reached its end.
    bool IsPlaying(SourceHandle source) const;
    // Seconds of clip time the main voice has reached; 0 when it is not playing.
    double PlaybackTime(SourceHandle source) const;
    // Voices of the source still playing.
    std::size_t VoiceCount(SourceHandle source) const;
    std::size_t ActiveVoiceCount() const;
    std::size_t VoiceCapacity() const { return _voices.size(); }

    // Mixing thread: writes `frames` interleaved stereo frames to `out` (overwriting it), each sample
    // within [-1, 1].
    void Render(float* out, std::size_t frames) noexcept;
    // Moves every voice on by `frames` output frames exactly as Render would, without output.
    void Advance(std::size_t frames) noexcept;
    // Main thread: lets go of the clips of voices that ended (Render cannot free memory).
    void ReleaseFinished();

private:
    struct Voice
    {
        std::shared_ptr<const AudioClip> clip;
        const float* samples = nullptr;
        std::uint64_t frames = 0;   // of the clip
        std::uint64_t length = 0;   // frames << 32
        std::uint64_t position = 0; // 32.32 fixed-point frames
        std::uint64_t step = 0;     // per output frame; latched for one-shots
        std::uint64_t serial = 0;   // start order, the oldest one-shot is taken over first
        float volumeScale = 1.0f;
        std::uint32_t source = 0;
        int channels = 1;
        int clipRate = 0;
        bool active = false;
        bool oneShot = false;
    };
    struct Source
    {
        std::uint32_t generation = 1;
        bool alive = false;
        int mainVoice = -1;
        SourceSettings settings;
    };

    Source* Find(SourceHandle source);
    const Source* Find(SourceHandle source) const;
    std::uint64_t StepFor(float pitch, int clipRate) const;
    int TakeVoice(int preferred);
    void Start(Voice& voice, std::uint32_t source, std::shared_ptr<const AudioClip> clip, bool oneShot,
               float volumeScale, std::uint64_t step);
    void Mix(float* out, std::size_t frames) noexcept;

    int _outputRate;
    std::uint64_t _framesMixed = 0;
    std::uint64_t _nextSerial = 0;
    std::size_t _liveSources = 0;
    std::vector<Voice> _voices;
    std::vector<Source> _sources;
    std::vector<std::uint32_t> _freeSources;
};
} // namespace Engine
