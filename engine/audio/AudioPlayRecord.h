#pragma once

#include <string>

namespace Engine
{
// One play as the silent back end saw it start.
struct AudioPlayRecord
{
    std::string clipName;
    float volume = 1.0f;      // source volume (clamped to 0..1) times volumeScale
    float volumeScale = 1.0f; // the one-shot's scale; 1 for Play
    float pitch = 1.0f;       // the source's pitch when the play started
    bool looping = false;     // a Play on a looping source
    bool oneShot = false;     // PlayOneShot rather than Play
    bool muted = false;       // the source was muted when the play started
    double startTime = 0.0;   // seconds of mixed audio before the play started
};
} // namespace Engine
