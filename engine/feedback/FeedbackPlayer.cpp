/*
 * Plays a list of effects on a timeline built from their order and their delays. Play stops the
 * previous run, gives each effect a start time in _runs and calls Advance, which OnFrame then
 * calls with the frame's time. Advance starts effects that are due, ends flashes and swaps whose
 * time is up, and clears _playing once nothing is pending. _runs runs parallel to `effects` by
 * index, while _overrides records the material overrides to take back. Stop undoes punches and
 * overrides still in force, but not sounds, copies, particles or icons already sent out.
 */
#include "engine/feedback/FeedbackPlayer.h"

#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/effects/IconFlights.h"
#include "engine/effects/particles/ParticleEmitter.h"
#include "engine/feedback/FeedbackSounds.h"
#include "engine/log/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <fmt/format.h>

namespace Engine
{
// Warn looks the type names up here, so a new Type needs an entry to be named in its messages.
static const EnumNames<FeedbackEffect::Type>
    effectTypes({{FeedbackEffect::Type::PunchScale, "PunchScale"},
                 {FeedbackEffect::Type::Flash, "Flash"},
                 {FeedbackEffect::Type::MaterialSwap, "MaterialSwap"},
                 {FeedbackEffect::Type::Sound, "Sound"},
                 {FeedbackEffect::Type::Spawn, "Spawn"},
                 {FeedbackEffect::Type::Delay, "Delay"},
                 {FeedbackEffect::Type::Particles, "Particles"},
                 {FeedbackEffect::Type::FlyIcons, "FlyIcons"}});
static const auto registration = ComponentType<FeedbackPlayer>("FeedbackPlayer")
                                     .Field("effects", &FeedbackPlayer::effects)
                                     .Field("unscaledTime", &FeedbackPlayer::unscaledTime);

bool FeedbackPlayer::Play()
{
    return Play(Owner().GetTransform().Position());
}

bool FeedbackPlayer::Play(const Vector3& position)
{
    if (!IsActiveAndEnabled())
    {
        Log::Warning(fmt::format("FeedbackPlayer on '{}': it is not active and enabled; Play is ignored",
                                 Owner().Name()));
        return false;
    }
    // Restores scales and materials before anything starts, so a replay in mid-punch takes the
    // true resting scale, not a swung one.
    Stop();
    ++_playCount;
    _position = position;
    _time = 0.0f;
    _runs.resize(effects.size());
    float cursor = 0.0f;
    for (std::size_t i = 0; i < effects.size(); ++i)
    {
        _runs[i] = Run{};
        _runs[i].startAt = cursor;
        // Only a Delay moves the cursor; other effects start together. PunchScale, Delay 0.1,
        // Flash get start times 0, 0 and 0.1.
        if (effects[i].type == FeedbackEffect::Type::Delay) cursor += std::max(effects[i].duration, 0.0f);
    }
    _playing = true;
    // Effects with start time 0 begin within this call instead of waiting for the next frame.
    Advance(0.0f);
    return true;
}

// Repeats Play's cursor without starting anything. Flash 0.2, Delay 0.1, PunchScale 0.25 gives
// max(0.2, 0.1 + 0.25) = 0.35. Icon flights count up to their last landing, although the player
// itself stops waiting for them as soon as they are launched.
float FeedbackPlayer::TotalDuration() const
{
    float cursor = 0.0f;
    float end = 0.0f;
    for (const FeedbackEffect& e : effects)
    {
        const float length = std::max(e.duration, 0.0f);
        if (e.type == FeedbackEffect::Type::Delay)
            cursor += length;
        else if (e.type == FeedbackEffect::Type::PunchScale || e.type == FeedbackEffect::Type::Flash ||
                 e.type == FeedbackEffect::Type::MaterialSwap)
            end = std::max(end, cursor + length);
        else if (e.type == FeedbackEffect::Type::FlyIcons)
            end = std::max(end, cursor + IconFlights::LandingSeconds(FlightOf(e)));
        // Makes a Delay at the end of the list count too.
        end = std::max(end, cursor);
    }
    return end;
}

void FeedbackPlayer::OnFrame()
{
    if (!_playing) return;
    const FrameClock& clock = Clock();
    Advance(unscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

void FeedbackPlayer::OnDisable()
{
    // Gives back scales and materials right away instead of leaving them to a later Advance.
    Stop();
}

// Passes over the list in order, starting and then checking each effect in the same step. A long
// frame can therefore start and end a flash in one call, but does not skip it.
void FeedbackPlayer::Advance(float seconds)
{
    _time += seconds;
    // `effects` may have been edited since Play: only the effects known then run.
    const auto count = static_cast<std::uint32_t>(std::min(_runs.size(), effects.size()));
    bool pending = false;
    for (std::uint32_t i = 0; i < count && _playing; ++i)
    {
        Run& run = _runs[i];
        if (run.finished) continue;
        if (!run.started)
        {
            if (run.startAt > _time)
            {
                // An effect not yet due keeps the player running, even if everything before it has
                // finished.
                pending = true;
                continue;
            }
            run.started = true;
            Start(i);
            // A handler reached from the effect (a spawned object's enable call) may have stopped us.
            if (!_playing || i >= _runs.size()) return;
        }
        const FeedbackEffect& effect = effects[i];
        switch (effect.type)
        {
        case FeedbackEffect::Type::PunchScale:
            // The tween decides when a punch is over; the player keeps no end time of its own for
            // it.
            run.finished = !run.tween.IsActive();
            break;
        case FeedbackEffect::Type::Flash:
        case FeedbackEffect::Type::MaterialSwap:
            // Measured from the planned start, not from the frame that started it, so a late frame
            // does not lengthen the flash.
            if (_time >= run.startAt + effect.duration)
            {
                EndOverrides(i);
                run.finished = true;
            }
            break;
        default:
            // One-shot effects are done once started. A Delay is too, since its wait is already in
            // the start times of the effects after it.
            run.finished = true;
            break;
        }
        pending = pending || !run.finished;
    }
    if (_playing && !pending) _playing = false;
}

void FeedbackPlayer::Start(std::uint32_t index)
{
    const FeedbackEffect& effect = effects[index];
    switch (effect.type)
    {
    case FeedbackEffect::Type::PunchScale:
        StartPunch(index, _runs[index]);
        break;
    case FeedbackEffect::Type::Flash:
        StartOverride(index, nullptr);
        break;
    case FeedbackEffect::Type::MaterialSwap:
        StartOverride(index, &effect.material);
        break;
    case FeedbackEffect::Type::Sound:
        if (Runtime::HasCurrent()) Runtime::Current().Service<FeedbackSounds>().Play(effect.sound);
        break;
    case FeedbackEffect::Type::Spawn:
        StartSpawn(index);
        break;
    case FeedbackEffect::Type::Delay:
        break;
    case FeedbackEffect::Type::FlyIcons:
        StartFlight(index);
        break;
    case FeedbackEffect::Type::Particles:
    {
        // The list is a member reused from play to play, and the search appends to it, so it has
        // to be emptied first.
        _emitters.clear();
        TargetOf(effect).GetComponentsInChildren(_emitters, false);
        if (_emitters.empty()) Warn(index, "finds no active ParticleEmitter on its target");
        for (ParticleEmitter* emitter : _emitters)
            emitter->Burst(_position);
        break;
    }
    }
}

// An unset target means the player's own object. StartFlight does not use this fallback: icons
// need an explicit interface element.
SceneObject& FeedbackPlayer::TargetOf(const FeedbackEffect& effect) const
{
    SceneObject* target = effect.target.Get();
    return target ? *target : Owner();
}

void FeedbackPlayer::Warn(std::uint32_t index, const char* problem) const
{
    std::string_view type = "?";
    EnumNames<FeedbackEffect::Type>::TryGetName(effects[index].type, type);
    Log::Warning(
        fmt::format("FeedbackPlayer on '{}': effect {} ({}) {}", Owner().Name(), index, type, problem));
}

void FeedbackPlayer::StartPunch(std::uint32_t index, Run& run)
{
    const FeedbackEffect& effect = effects[index];
    if (effect.duration <= 0.0f) return;
    Transform& transform = TargetOf(effect).GetTransform();
    run.punched = &transform;
    // Read before the tween is made, so that Stop can put this scale back if it cuts the swing
    // short.
    run.restScale = transform.LocalScale();
    run.tween = Tweens::PunchScale(transform, effect.punch, effect.duration, effect.vibrato,
                                   std::clamp(effect.elasticity, 0.0f, 1.0f))
                    .SetUnscaled(unscaledTime);
}

// A null `replacement` means a colour override with the effect's colour; otherwise the given
// material is used.
void FeedbackPlayer::StartOverride(std::uint32_t index, const Material* replacement)
{
    const FeedbackEffect& effect = effects[index];
    if (effect.duration <= 0.0f) return;
    // _renderers works as a stack: this call uses just the part from `begin` on and cuts it off
    // again at the end, leaving entries of a call further out untouched.
    const std::size_t begin = _renderers.size();
    TargetOf(effect).GetComponentsInChildren(_renderers, false);
    const std::size_t end = _renderers.size();
    if (begin == end) Warn(index, "finds no active Renderer on its target");
    for (std::size_t r = begin; r < end; ++r)
    {
        Renderer* renderer = _renderers[r];
        const std::uint32_t token = replacement ? renderer->SetMaterialOverride(*replacement)
                                                : renderer->SetColorOverride(effect.color);
        // The token names this particular override when it is cleared, and the index ties it to
        // its effect.
        _overrides.push_back({index, renderer, token});
    }
    _renderers.resize(begin);
}

// Overrides of other effects stay in force. A renderer destroyed meanwhile is skipped, but its
// record is still removed.
void FeedbackPlayer::EndOverrides(std::uint32_t index)
{
    for (Override& o : _overrides)
        if (o.effect == index)
            if (Renderer* renderer = o.renderer.Get()) renderer->ClearMaterialOverride(o.token);
    std::erase_if(_overrides, [index](const Override& o) { return o.effect == index; });
}

// The pool wins when both are set. The copy is not remembered, so Stop leaves it in the scene.
void FeedbackPlayer::StartSpawn(std::uint32_t index)
{
    const FeedbackEffect& effect = effects[index];
    if (ObjectPool* pool = effect.pool.Get())
        pool->Spawn(_position);
    else if (effect.spawnTemplate.IsSet())
        effect.spawnTemplate.Clone(_position, Quaternion::Identity());
    else
        Warn(index, "has neither a pool nor a template to spawn");
}

// Shared by TotalDuration and StartFlight, so the predicted and the real flight use the same count
// and timing; stagger and size keep their defaults. `sprite` is a view into the effect's string
// and must not outlive it.
IconFlight FeedbackPlayer::FlightOf(const FeedbackEffect& effect) const
{
    IconFlight flight;
    flight.sprite = effect.sprite;
    flight.count = effect.count;
    flight.seconds = effect.duration;
    flight.unscaledTime = unscaledTime;
    return flight;
}

void FeedbackPlayer::StartFlight(std::uint32_t index)
{
    const FeedbackEffect& effect = effects[index];
    SceneObject* target = effect.target.Get();
    RectTransform* to = target ? target->GetComponent<RectTransform>() : nullptr;
    // An element without a canvas is refused as well as a missing one.
    if (!to || !to->RootCanvas())
    {
        Warn(index, "has no interface element to fly to");
        return;
    }
    IconFlight flight = FlightOf(effect);
    flight.to = to;
    const SceneObject* from = effect.from.Get();
    const RectTransform* fromElement = from ? from->GetComponent<RectTransform>() : nullptr;
    if (fromElement && fromElement->RootCanvas())
    {
        flight.from = fromElement->ScreenPivot();
    }
    else
    {
        const Camera* camera = Camera::Main();
        if (!camera)
        {
            Warn(index, "has no main camera to see where the icons start");
            return;
        }
        // An object with no interface element on a canvas is projected from its world position;
        // with `from` unset, the play position is used.
        const Vector3 screen = camera->WorldToScreenPoint(from ? from->GetTransform().Position() : _position);
        flight.from = {screen.x, screen.y};
    }
    IconFlights* layer = Runtime::HasCurrent() ? IconFlights::InActiveScene(Runtime::Current()) : nullptr;
    if (!layer)
    {
        Warn(index, "has no active scene to fly icons in");
        return;
    }
    // The number launched is not checked: with too few free icons, fewer fly and no warning is
    // given.
    layer->Launch(flight);
}

// Can be called at any time, also when nothing plays. The run records stay until the next Play
// resets them.
void FeedbackPlayer::Stop()
{
    if (!_playing && _overrides.empty()) return;
    _playing = false;
    for (Run& run : _runs)
    {
        // A punch that has already ended is left alone, so a scale set by other code since then is
        // kept.
        if (run.tween.IsActive())
        {
            // The tween is killed before the scale is written, so that it cannot overwrite the
            // restored value.
            run.tween.Kill();
            if (Transform* t = run.punched.Get()) t->SetLocalScale(run.restScale);
        }
        run.tween = TweenHandle();
        run.punched.Reset();
    }
    for (Override& o : _overrides)
        if (Renderer* renderer = o.renderer.Get()) renderer->ClearMaterialOverride(o.token);
    _overrides.clear();
}
} // namespace Engine
