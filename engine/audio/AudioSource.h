#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace Engine
{
class AudioSystem;

// Plays clips from a scene object through the runtime's AudioSystem. Play runs the source's own clip
// (one at a time, restarting); PlayOneShot starts extra plays that overlap and never loop. Fields
// may be changed at any time; the mixer picks them up before the next play and at every frame edge.
// Playing needs the object active and the source enabled; disabling the source stops its plays.
class AudioSource : public Component
{
public:
    AudioSource() = default;
    ~AudioSource() override;

    // Clip for Play, relative to the asset folder ("sounds/Music.wav"); empty for none.
    std::string clipPath;
    // 0 to 1, applied to every play of this source, ringing ones included.
    float volume = 1.0f;
    // Playback speed: 2 is an octave up and half as long. The current Play follows changes; a
    // one-shot keeps the pitch it started with. Applied within 0.05 to 16.
    float pitch = 1.0f;
    // Silences every play without stopping it: playback keeps advancing while muted.
    bool mute = false;
    // Play starts over at the clip's end.
    bool loop = false;
    // Play the clip the first time the source becomes active and enabled.
    bool playOnWake = true;

    // The clip set with SetClip, else the one loaded from clipPath (null when neither is usable).
    std::shared_ptr<const AudioClip> Clip();
    // Replaces clipPath's clip for Play until set back to null.
    void SetClip(std::shared_ptr<const AudioClip> clip) { _clip = std::move(clip); }

    // Starts the clip from its beginning; false (warning) without a clip or while inactive.
    bool Play();
    // Ends Play and every one-shot of this source.
    void Stop();
    // Plays `clip` once, overlapping whatever plays, at volume times `volumeScale` (0 to 4).
    // False (warning) without a clip or while inactive.
    bool PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Play or some one-shot has not reached its end.
    bool IsPlaying() const;
    // Seconds into the clip Play started; 0 when it is not playing.
    double Time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    bool CanPlay(const char* operation) const;
    bool Acquire();
    void Release();
    // Pushes the fields to the mixer when they differ from the last push.
    void Sync();
    // The AudioSystem is going away before this source.
    void Detach();

    // The service outlives every component of its runtime; it clears this if it goes first.
    AudioSystem* _system = nullptr;
    AudioMixer::SourceHandle _handle;
    AudioMixer::SourceSettings _pushed;
    bool _pushedOnce = false;
    std::shared_ptr<const AudioClip> _clip;
    std::shared_ptr<const AudioClip> _pathClip;
    std::string _resolvedPath;
    bool _pathResolved = false;
    bool _woken = false;
};
} // namespace Engine
