#pragma once

#include "engine/animation/Renderer.h"
#include "engine/core/Ref.h"
#include "engine/feedback/FeedbackEffect.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenHandle.h"

#include <cstdint>
#include <vector>

namespace Engine
{
struct IconFlight;

// Plays a list of editor-made effects on request (a click's punch and sound, a death's flash).
//
// Effects start in list order. A Delay holds the effects after it back for its duration; every other
// effect starts and runs alongside the ones after it. Play starts the effects before the first Delay
// at once, inside the call; the others start in the player's per-frame step once their time has
// come. Times are scaled seconds, or real seconds with `unscaledTime` (the effects then play while
// the game is paused).
//
// Playing again restarts from the beginning: what still runs is stopped first. Stop (and disabling
// the player) ends every effect at once and puts back what they changed: the punched scale, the
// drawn materials. A punch or flash that ended on its own is not touched again.
class FeedbackPlayer : public Component
{
public:
    // The effects, in order; editor-set.
    std::vector<FeedbackEffect> effects;
    bool unscaledTime = false;

    // Plays at the position of the player's object; false, with a warning, when the player is not
    // active and enabled (nothing would advance it).
    bool Play();
    // Plays with Spawn effects placed at `position` (world units).
    bool Play(const Vector3& position);
    void Stop();
    // Some effect has yet to start or still runs.
    bool IsPlaying() const { return _playing; }
    // Times Play was accepted.
    std::uint32_t PlayCount() const { return _playCount; }
    // Seconds from Play to the end of the last effect, in the player's time.
    float TotalDuration() const;

protected:
    void OnDisable() override;
    void OnFrame() override;

private:
    struct Run
    {
        float startAt = 0.0f;
        bool started = false;
        bool finished = false;
        TweenHandle tween;
        Ref<Transform> punched;
        Vector3 restScale;
    };
    struct Override
    {
        std::uint32_t effect;
        Ref<Renderer> renderer;
        std::uint32_t token;
    };

    void Start(std::uint32_t index);
    void StartPunch(std::uint32_t index, Run& run);
    void StartOverride(std::uint32_t index, const Material* replacement);
    void StartSpawn(std::uint32_t index);
    void StartFlight(std::uint32_t index);
    IconFlight FlightOf(const FeedbackEffect& effect) const;
    void EndOverrides(std::uint32_t index);
    void Advance(float seconds);
    SceneObject& TargetOf(const FeedbackEffect& effect) const;
    void Warn(std::uint32_t index, const char* problem) const;

    std::vector<Run> _runs;
    std::vector<Override> _overrides;
    std::vector<Renderer*> _renderers;             // scratch
    std::vector<class ParticleEmitter*> _emitters; // scratch
    Vector3 _position;
    float _time = 0.0f;
    std::uint32_t _playCount = 0;
    bool _playing = false;
};
} // namespace Engine
