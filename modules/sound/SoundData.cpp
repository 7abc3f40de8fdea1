/*
 * Finds the clip of a sound and hands it to an audio source as a one-shot. Play and the sound
 * service both end in PlayOneShot, which asks Clip for the audio. A clip set in code wins over the
 * path, and the outcome of loading the path is kept until the path changes.
 */
#include "modules/sound/SoundData.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "modules/sound/SoundManager.h"

#include <limits>

namespace Loomwork::Modules::SoundSystem
{
namespace
{
const auto registration = Engine::AssetType<SoundData>("SoundData")
                              .Field("soundName", &SoundData::soundName)
                              .Field("clip", &SoundData::clip)
                              .Field("volume", &SoundData::volume)
                              .Field("pitchOffset", &SoundData::pitchOffset)
                              .Field("randomPitch", &SoundData::randomPitch)
                              .Field("isActive", &SoundData::isActive);

// Uniform in [-offset, +offset], both ends included (the engine's Range excludes its upper end).
float DrawPitchOffset(float offset)
{
    if (!Engine::Runtime::HasCurrent()) return 0.0f;
    const std::uint32_t draw = Engine::Runtime::Current().Rng().NextUInt();
    // Dividing by the largest draw makes both ends reachable: with offset 0.25, draw 0 gives -0.25
    // and draw 4294967295 gives 0.25, so the pitch runs from 0.75 to 1.25.
    const double unit = static_cast<double>(draw) / std::numeric_limits<std::uint32_t>::max();
    return static_cast<float>(-offset + 2.0 * offset * unit);
}
} // namespace

std::shared_ptr<const Engine::AudioClip> SoundData::Clip()
{
    if (_clip) return _clip;
    if (clip.empty()) return nullptr;
    // The path is marked as resolved before the load, so a clip that cannot be loaded is not
    // looked up again at every play.
    if (!_pathResolved || clip != _resolvedPath)
    {
        _pathClip.reset();
        _resolvedPath = clip;
        _pathResolved = true;
        if (Engine::Runtime::HasCurrent())
            Engine::Runtime::Current().Service<Engine::AudioSystem>().TryGetClip(clip, _pathClip);
    }
    return _pathClip;
}

void SoundData::SetClip(std::shared_ptr<const Engine::AudioClip> audioClip)
{
    _clip = std::move(audioClip);
}

bool SoundData::PlayOneShot(Engine::AudioSource* source)
{
    if (!isActive || !source) return false;
    std::shared_ptr<const Engine::AudioClip> played = Clip();
    if (!played) return false;
    // Set only once a clip is in hand, so a sound without one leaves the shared source's pitch
    // alone.
    if (randomPitch) source->pitch = 1.0f + DrawPitchOffset(pitchOffset);
    return source->PlayOneShot(std::move(played), volume);
}

bool SoundData::Play()
{
    SoundManager* manager = SoundManager::Instance();
    return manager && PlayOneShot(manager->sfxAudioSource.Get());
}
} // namespace Loomwork::Modules::SoundSystem
