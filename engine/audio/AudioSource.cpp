/*
 * Gives a scene component a source in the audio back end and keeps that source's settings in step
 * with the component's fields. The back-end source is made late: the first play that passes its
 * checks runs Acquire, which creates the handle and registers with the AudioSystem, and Sync then
 * pushes the fields before the play starts. After that the AudioSystem calls Sync for registered
 * sources. Disabling ends the plays but keeps the handle; destruction gives it up. While _system
 * is null there is no back-end source, so Stop does nothing and the queries answer false or 0.
 */
#include "engine/audio/AudioSource.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Compat.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

#include <cstdint>
#include <fmt/format.h>

namespace Engine
{
namespace
{
const auto registration = ComponentType<AudioSource>("AudioSource")
                              .Field("clipPath", &AudioSource::clipPath)
                              .Field("volume", &AudioSource::volume)
                              .Field("pitch", &AudioSource::pitch)
                              .Field("mute", &AudioSource::mute)
                              .Field("loop", &AudioSource::loop)
                              .Field("playOnWake", &AudioSource::playOnWake);

// Bitwise, so a NaN field counts as unchanged and is reported once rather than every frame.
bool Same(const AudioMixer::SourceSettings& a, const AudioMixer::SourceSettings& b)
{
    return std::bit_cast<std::uint32_t>(a.volume) == std::bit_cast<std::uint32_t>(b.volume) &&
           std::bit_cast<std::uint32_t>(a.pitch) == std::bit_cast<std::uint32_t>(b.pitch) &&
           a.mute == b.mute && a.loop == b.loop;
}
} // namespace

AudioSource::~AudioSource()
{
    Release();
}

// SetClip's clip wins over the path. A path is looked up once per value and the answer is kept,
// null included, until clipPath changes.
std::shared_ptr<const AudioClip> AudioSource::Clip()
{
    if (_clip) return _clip;
    if (clipPath.empty()) return nullptr;
    if (!_pathResolved || clipPath != _resolvedPath)
    {
        _pathClip.reset();
        _resolvedPath = clipPath;
        _pathResolved = true;
        // _system is still null before the first play, so the service is asked directly, without
        // creating a back-end source just to find a clip.
        AudioSystem* system = _system;
        if (!system && Runtime::HasCurrent()) system = &Runtime::Current().Service<AudioSystem>();
        if (system) system->TryGetClip(clipPath, _pathClip);
    }
    return _pathClip;
}

bool AudioSource::CanPlay(const char* operation) const
{
    if (Enabled() && Owner().ActiveInHierarchy() && !IsDestroyRequested()) return true;
    Log::Warning(
        fmt::format("AudioSource on '{}': {} refused while the object is inactive or the source disabled",
                    Owner().Name(), operation));
    return false;
}

bool AudioSource::Acquire()
{
    if (_system) return true;
    if (!Runtime::HasCurrent())
    {
        Log::Warning(fmt::format("AudioSource on '{}': no engine runtime to play in", Owner().Name()));
        return false;
    }
    _system = &Runtime::Current().Service<AudioSystem>();
    _handle = _system->Backend().CreateSource();
    // The new source has received nothing yet; without this reset, fields equal to an earlier push
    // would be skipped by Sync.
    _pushedOnce = false;
    _system->Register(*this);
    return true;
}

void AudioSource::Release()
{
    // OnDestroy and the destructor both come here; the second call finds null and does nothing.
    if (!_system) return;
    _system->Backend().DestroySource(_handle);
    _system->Unregister(*this);
    _system = nullptr;
    _handle = {};
}

// Runs while the AudioSystem walks its source list, so it only forgets the handle; Unregister
// would erase from that list mid-loop.
void AudioSource::Detach()
{
    _system = nullptr;
    _handle = {};
}

void AudioSource::Sync()
{
    if (!_system) return;
    const AudioMixer::SourceSettings now{volume, pitch, mute, loop};
    if (_pushedOnce && Same(now, _pushed)) return;
    // Recorded whatever SetSettings answers, so refused values are not offered again until a field
    // changes.
    _pushed = now;
    _pushedOnce = true;
    _system->Backend().SetSettings(_handle, now);
}

bool AudioSource::Play()
{
    if (!CanPlay("Play")) return false;
    std::shared_ptr<const AudioClip> clip = Clip();
    if (!clip)
    {
        Log::Warning(fmt::format("AudioSource on '{}': Play has no clip to play", Owner().Name()));
        return false;
    }
    if (!Acquire()) return false;
    Sync();
    return _system->Backend().Play(_handle, std::move(clip));
}

void AudioSource::Stop()
{
    if (_system) _system->Backend().Stop(_handle);
}

bool AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale)
{
    if (!clip)
    {
        Log::Warning(fmt::format("AudioSource on '{}': PlayOneShot was given no clip", Owner().Name()));
        return false;
    }
    if (!CanPlay("PlayOneShot") || !Acquire()) return false;
    // A one-shot latches its pitch at the start: if 1 was pushed and the field is now 2, a Sync
    // after the play could not correct it.
    Sync();
    return _system->Backend().PlayOneShot(_handle, std::move(clip), volumeScale);
}

bool AudioSource::IsPlaying() const
{
    return _system && _system->Backend().IsPlaying(_handle);
}

double AudioSource::Time() const
{
    return _system ? _system->Backend().PlaybackTime(_handle) : 0.0;
}

void AudioSource::OnEnable()
{
    if (_woken) return;
    // Set even when playOnWake is off, so turning it on later does not make a re-enable start the
    // clip.
    _woken = true;
    // No clip is the usual case for an effects source that only plays one-shots: not a fault.
    if (playOnWake && Clip()) Play();
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::OnDestroy()
{
    Release();
}
} // namespace Engine
