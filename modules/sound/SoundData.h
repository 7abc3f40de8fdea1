#pragma once

#include "engine/assets/Asset.h"

#include <memory>
#include <string>

namespace Engine
{
class AudioClip;
class AudioSource;
} // namespace Engine

namespace Loomwork::Modules::SoundSystem
{
// A sound effect and how to play it: a clip, a volume scale and an optional random pitch band.
// Plays are one-shots on an audio source and overlap; none stops another. A sound without
// randomPitch plays at whatever pitch its source last had (the last random pitch set on it).
class SoundData : public Engine::Asset
{
public:
    // Name under which the sound service finds the sound.
    std::string soundName = "Name";
    // Clip path below assets/ ("sounds/Win.wav"); empty for none. Loaded at the first play.
    std::string clip;
    // Volume scale of each play; editor range 0.1 to 1.5.
    float volume = 1.0f;
    // Half-width of the random pitch band around 1; editor range 0.1 to 1.5.
    float pitchOffset = 0.25f;
    // Set the source's pitch to 1 + r, r uniform in [-pitchOffset, +pitchOffset], before each play.
    bool randomPitch = true;
    // When false the sound never plays.
    bool isActive = true;

    const std::string& SoundName() const { return soundName; }

    // The clip given to SetClip, else the one at `clip` (null when neither is usable).
    std::shared_ptr<const Engine::AudioClip> Clip();
    // Replaces the clip at `clip` until set back to null (clips made in code).
    void SetClip(std::shared_ptr<const Engine::AudioClip> audioClip);

    // Plays once on `source`; nothing (and no log line) when isActive is false, without a source or
    // without a clip. A source whose object is inactive refuses with the engine's warning. True when
    // a play started.
    bool PlayOneShot(Engine::AudioSource* source);
    // PlayOneShot on the sound service's effects source.
    bool Play();

private:
    std::shared_ptr<const Engine::AudioClip> _clip;
    std::shared_ptr<const Engine::AudioClip> _pathClip;
    std::string _resolvedPath;
    bool _pathResolved = false;
};
} // namespace Loomwork::Modules::SoundSystem
