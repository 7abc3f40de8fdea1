#pragma once

#include "engine/animation/Material.h"
#include "engine/animation/RecordCodec.h"
#include "engine/assets/Template.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace Engine
{
class ObjectPool;
class SceneObject;

// One effect of a FeedbackPlayer, as set in data, for example
//   {"type": "PunchScale", "target": "Body", "punch": [0.3, 0.3, 0.3], "duration": 0.25}
//   {"type": "Delay", "duration": 0.1}
// Each type reads only the members named beside it below.
struct FeedbackEffect
{
    enum class Type : std::uint8_t
    {
        // target, punch, duration, vibrato, elasticity: a decaying scale swing that ends where it began.
        PunchScale,
        // target, color, duration: the target's renderers draw their material in `color` for a while.
        Flash,
        // target, material, duration: the target's renderers draw `material` for a while.
        MaterialSwap,
        // sound: the name handed to FeedbackSounds.
        Sound,
        // pool or spawnTemplate: a copy at the play position (a pooled one when `pool` is set).
        Spawn,
        // duration: holds the effects after it back.
        Delay,
        // target: a burst of every active ParticleEmitter on the target (its children too) at the play
        // position.
        Particles,
        // target, sprite, count, duration, from: `count` icons fly over the interface to the target (an
        // interface element), each for `duration` seconds, from `from` (an interface element, or an
        // object of the world seen by the main camera) or, without it, from the play position as the
        // main camera sees it (IconFlights).
        FlyIcons,
    };

    Type type = Type::PunchScale;
    // The object acted on (its renderers: also those of its children); null: the player's object.
    Ref<SceneObject> target;
    // Seconds; 0 or less makes the effect instant (a punch or flash then does nothing).
    float duration = 0.2f;
    // Scale added at the first swing, in local-scale units.
    Vector3 punch = {0.2f, 0.2f, 0.2f};
    // Swings per second of a punch.
    int vibrato = 10;
    // 0 to 1: how far each swing goes back past the start.
    float elasticity = 1.0f;
    Color color = Color::White();
    Material material;
    std::string sound;
    Template spawnTemplate;
    Ref<ObjectPool> pool;
    std::string sprite;
    int count = 5;
    Ref<SceneObject> from;
};

template <> struct RecordLayout<FeedbackEffect>
{
    static constexpr auto Fields()
    {
        return std::tuple{RecordMember("type", &FeedbackEffect::type),
                          RecordMember("target", &FeedbackEffect::target),
                          RecordMember("duration", &FeedbackEffect::duration),
                          RecordMember("punch", &FeedbackEffect::punch),
                          RecordMember("vibrato", &FeedbackEffect::vibrato),
                          RecordMember("elasticity", &FeedbackEffect::elasticity),
                          RecordMember("color", &FeedbackEffect::color),
                          RecordMember("material", &FeedbackEffect::material),
                          RecordMember("sound", &FeedbackEffect::sound),
                          RecordMember("spawnTemplate", &FeedbackEffect::spawnTemplate),
                          RecordMember("pool", &FeedbackEffect::pool),
                          RecordMember("sprite", &FeedbackEffect::sprite),
                          RecordMember("count", &FeedbackEffect::count),
                          RecordMember("from", &FeedbackEffect::from)};
    }
};
} // namespace Engine
