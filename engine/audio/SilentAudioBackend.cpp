/*
 * Turns elapsed time into mixer frames and logs the plays started. Update advances the mixer and
 * then releases finished voices, while OnPlayStarted adds a record stamped with the mixer's own
 * clock. The queries read that log, which is trimmed when full, whereas `_playCount` keeps
 * counting.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
SilentAudioBackend::SilentAudioBackend(int outputRate) : AudioBackend(outputRate) {}

void SilentAudioBackend::Update(float unscaledSeconds)
{
    // A NaN or infinite time would spoil `_carry` for good, so such steps, like zero and negative
    // ones, advance nothing.
    if (std::isfinite(unscaledSeconds) && unscaledSeconds > 0.0f)
    {
        // At 48000 Hz a step of 0.01672 s is 802.56 frames: 802 advance now and 0.56 waits in
        // `_carry`.
        const double frames = _carry + static_cast<double>(unscaledSeconds) * _mixer.OutputRate();
        const double whole = std::floor(frames);
        _carry = frames - whole;
        _mixer.Advance(static_cast<std::size_t>(whole));
    }
    _mixer.ReleaseFinished();
}

void SilentAudioBackend::OnPlayStarted(SourceHandle source, const AudioClip& clip, float volumeScale,
                                       bool oneShot)
{
    AudioMixer::SourceSettings settings;
    _mixer.TryGetSettings(source, settings);
    AudioPlayRecord record;
    record.clipName = clip.Name();
    record.volumeScale = std::clamp(volumeScale, 0.0f, AudioMixer::MaximumVolumeScale);
    record.volume = std::clamp(settings.volume, 0.0f, 1.0f) * record.volumeScale;
    record.pitch = settings.pitch;
    record.looping = !oneShot && settings.loop;
    record.oneShot = oneShot;
    record.muted = settings.mute;
    record.startTime = _mixer.MixedSeconds();
    // Dropping 2048 records at once means the remaining ones are shifted once per 2048 plays, not
    // on each play.
    if (_plays.size() >= MaximumRecords)
        _plays.erase(_plays.begin(), _plays.begin() + static_cast<std::ptrdiff_t>(MaximumRecords / 2));
    _plays.push_back(std::move(record));
    ++_playCount;
}

std::size_t SilentAudioBackend::CountPlays(std::string_view clipName) const
{
    return static_cast<std::size_t>(std::count_if(_plays.begin(), _plays.end(),
                                                  [clipName](const AudioPlayRecord& r)
                                                  { return r.clipName == clipName; }));
}

bool SilentAudioBackend::TryGetLastPlay(AudioPlayRecord& out) const
{
    if (_plays.empty()) return false;
    out = _plays.back();
    return true;
}

void SilentAudioBackend::ClearPlays()
{
    _plays.clear();
    _playCount = 0;
}
} // namespace Engine
