#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioPlayRecord.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine
{
// The back end without a device (headless runs and tests): nothing is heard, but every play is
// recorded and Update moves the voices on by the real time that passed, so IsPlaying turns false
// when a clip would have ended.
class SilentAudioBackend final : public AudioBackend
{
public:
    // Plays kept; beyond this the oldest half is dropped (PlayCount still counts them).
    static constexpr std::size_t MaximumRecords = 4096;

    explicit SilentAudioBackend(int outputRate = 48000);

    bool IsSilent() const override { return true; }
    // Advances the mixer by `unscaledSeconds` of output; fractions of a frame carry over.
    void Update(float unscaledSeconds) override;

    // The plays started, oldest first.
    const std::vector<AudioPlayRecord>& Plays() const { return _plays; }
    // Every play started since construction or ClearPlays, including dropped records.
    std::uint64_t PlayCount() const { return _playCount; }
    // Kept plays of the clip named `clipName`.
    std::size_t CountPlays(std::string_view clipName) const;
    // The newest kept play; false when there is none.
    bool TryGetLastPlay(AudioPlayRecord& out) const;
    void ClearPlays();

protected:
    void OnPlayStarted(SourceHandle source, const AudioClip& clip, float volumeScale, bool oneShot) override;

private:
    double _carry = 0.0; // frames not yet advanced, below one
    std::uint64_t _playCount = 0;
    std::vector<AudioPlayRecord> _plays;
};
} // namespace Engine
