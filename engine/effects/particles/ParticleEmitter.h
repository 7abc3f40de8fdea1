#pragma once

#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace Engine
{
// One particle as the particle pass draws it: a camera-facing disc.
struct ParticleInstance
{
    // World position, world units; w: diameter, world units.
    float centre[4];
    // sRGB colour and straight alpha.
    float color[4];
};

// Sends out short-lived particles along the object's up axis: a burst on request (and on enable when
// `burstOnEnable`), and `rate` a second while enabled. Each particle flies with its start speed,
// falls with `gravity`, and goes from the start to the end colour and size over its life.
//
// The particles live in a pool of `maxParticles` made when the emitter is created: once it is full,
// new particles are dropped (the oldest stay), and nothing is allocated after creation. The emitter
// draws its directions from a random source of its own (seeded by `seed`), so particles never change
// the game's own random numbers. Times are scaled seconds: particles stop while the game is paused.
class ParticleEmitter : public Component
{
public:
    // Particles of one Burst().
    int burstCount = 12;
    bool burstOnEnable = false;
    // Particles a second while enabled; 0: bursts only.
    float rate = 0.0f;
    // Seconds a particle lives.
    float lifetime = 0.6f;
    // Start speed, world units a second, and its random share (0.2: 80 % to 120 %).
    float speed = 3.0f;
    float speedVariation = 0.2f;
    // Half-angle of the cone of start directions around the object's up axis, degrees (180: all round).
    float spread = 35.0f;
    // World units a second per second.
    Vector3 gravity{0.0f, -6.0f, 0.0f};
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    // Diameters, world units.
    float startSize = 0.25f;
    float endSize = 0.05f;
    // True: particles stay where they were sent out; false: they move with the object.
    bool worldSpace = true;
    int maxParticles = 64;
    int seed = 1;

    // Sends out burstCount particles from the object; false when it is not active and enabled.
    bool Burst();
    // The same from `position` (world units) instead of the object's position.
    bool Burst(const Vector3& position);
    // Sends out `count` particles (as many as the pool has room for) from `position`.
    void Emit(int count, const Vector3& position);
    // Particles alive now.
    std::size_t AliveCount() const { return _alive; }
    // Appends the living particles as the renderer draws them.
    void AppendInstances(std::vector<ParticleInstance>& out) const;
    // Ends every particle.
    void Clear() { _alive = 0; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    struct Particle
    {
        // World position, or the offset from the object in local mode.
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float life = 1.0f;
    };
    void Step(float seconds);

    std::vector<Particle> _pool;
    std::size_t _alive = 0;
    float _owed = 0.0f;
    Random _random;
};
} // namespace Engine
