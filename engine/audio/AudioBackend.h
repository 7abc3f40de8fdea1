#pragma once

#include "engine/audio/AudioMixer.h"

#include <cstddef>
#include <memory>

namespace Engine
{
// Where the mixer's output goes: a sound device or nowhere. The back end owns the mixer and is the
// main thread's way into it: every call here holds the mixing thread off while it runs.
class AudioBackend
{
public:
    using SourceHandle = AudioMixer::SourceHandle;

    explicit AudioBackend(int outputRate = 48000);
    virtual ~AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    // True when nothing is heard (no device); plays are still tracked and time still passes.
    virtual bool IsSilent() const = 0;
    // Main thread, once a frame, with the real seconds since the previous call.
    virtual void Update(float unscaledSeconds);

    SourceHandle CreateSource();
    void DestroySource(SourceHandle source);
    bool SetSettings(SourceHandle source, const AudioMixer::SourceSettings& settings);
    bool Play(SourceHandle source, std::shared_ptr<const AudioClip> clip);
    bool PlayOneShot(SourceHandle source, std::shared_ptr<const AudioClip> clip, float volumeScale);
    void Stop(SourceHandle source);
    bool IsPlaying(SourceHandle source);
    // Seconds into the main clip; 0 when it is not playing.
    double PlaybackTime(SourceHandle source);
    std::size_t VoiceCount(SourceHandle source);

    // Unguarded: with a device open, only use it from a test or between Lock and Unlock.
    AudioMixer& Mixer() { return _mixer; }

protected:
    // Hold the mixing thread off (a device back end) or do nothing (silent).
    virtual void Lock() {}
    virtual void Unlock() {}
    // A play has just started on `source` (lock held).
    virtual void OnPlayStarted(SourceHandle source, const AudioClip& clip, float volumeScale, bool oneShot)
    {
        (void)source;
        (void)clip;
        (void)volumeScale;
        (void)oneShot;
    }

    AudioMixer _mixer;

private:
    class Guard;
};
} // namespace Engine
