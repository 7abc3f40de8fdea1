/*
 * Passes sound calls on to the mixer, each under a Guard that keeps the lock until the call
 * returns. A derived back end supplies Lock and Unlock, and may override OnPlayStarted, which runs
 * after a successful Play or PlayOneShot. Update also drops the clips of voices that have ended by
 * themselves.
 */
#include "engine/audio/AudioBackend.h"

namespace Engine
{
// Scope lock: the destructor unlocks on each return path, after the return value has been
// computed.
class AudioBackend::Guard
{
public:
    explicit Guard(AudioBackend& backend) : _backend(backend) { _backend.Lock(); }
    ~Guard() { _backend.Unlock(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    AudioBackend& _backend;
};

AudioBackend::AudioBackend(int outputRate) : _mixer(outputRate) {}

void AudioBackend::Update(float unscaledSeconds)
{
    (void)unscaledSeconds;
    Guard guard(*this);
    _mixer.ReleaseFinished();
}

AudioBackend::SourceHandle AudioBackend::CreateSource()
{
    Guard guard(*this);
    return _mixer.CreateSource();
}

void AudioBackend::DestroySource(SourceHandle source)
{
    Guard guard(*this);
    _mixer.DestroySource(source);
}

bool AudioBackend::SetSettings(SourceHandle source, const AudioMixer::SourceSettings& settings)
{
    Guard guard(*this);
    return _mixer.SetSettings(source, settings);
}

bool AudioBackend::Play(SourceHandle source, std::shared_ptr<const AudioClip> clip)
{
    Guard guard(*this);
    // Kept because the move empties `clip`. After a successful play the voice holds a reference
    // and the lock is still on, so the pointer is valid for OnPlayStarted; after a refusal it is
    // not used.
    const AudioClip* played = clip.get();
    if (!_mixer.Play(source, std::move(clip))) return false;
    OnPlayStarted(source, *played, 1.0f, false);
    return true;
}

bool AudioBackend::PlayOneShot(SourceHandle source, std::shared_ptr<const AudioClip> clip, float volumeScale)
{
    Guard guard(*this);
    const AudioClip* played = clip.get();
    if (!_mixer.PlayOneShot(source, std::move(clip), volumeScale)) return false;
    OnPlayStarted(source, *played, volumeScale, true);
    return true;
}

void AudioBackend::Stop(SourceHandle source)
{
    Guard guard(*this);
    _mixer.Stop(source);
}

bool AudioBackend::IsPlaying(SourceHandle source)
{
    Guard guard(*this);
    return _mixer.IsPlaying(source);
}

double AudioBackend::PlaybackTime(SourceHandle source)
{
    Guard guard(*this);
    return _mixer.PlaybackTime(source);
}

std::size_t AudioBackend::VoiceCount(SourceHandle source)
{
    Guard guard(*this);
    return _mixer.VoiceCount(source);
}
} // namespace Engine
