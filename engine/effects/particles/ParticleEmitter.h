#pragma once

#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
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
// The particles live in a pool of `maxParticles` made when the emitter is created: once it is full of
// living particles, new particles are dropped (the oldest stay), and nothing is allocated after
// creation. The emitter draws its directions from a random source of its own (seeded by `seed`), so
// particles never change the game's own random numbers. Times are the clock's scaled seconds:
// particles stop while the game is paused.
//
// Particles are visual only: each keeps the state it was sent out with, and where it is, its colour
// and its size are worked out from its age when it is drawn, so a frame costs the emitter only its
// rate's bookkeeping, however many particles fly. Dead particles leave the pool when new ones need
// the room or when the emitter is drawn.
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
    std::size_t AliveCount() const;
    // Appends the living particles as the renderer draws them (and drops the dead ones).
    void AppendInstances(std::vector<ParticleInstance>& out) const;
    // Ends every particle.
    void Clear() { _kept = 0; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    // A particle as it was sent out.
    struct Particle
    {
        // World position, or the offset from the object in local mode.
        Vector3 position;
        Vector3 velocity;
        float life = 1.0f;
        // Scaled clock time it was sent out at.
        double born = 0.0;
    };
    // Moves the living particles to the front of the pool and returns how many there are.
    std::size_t DropDead(double now) const;
    // The object's world rotation, as Transform::Rotation() gives it.
    Quaternion WorldTurn();
    // 1 - cos(cone), the share of the sphere's height the cone of directions covers.
    float CapHeight(float cone);

    // A trail emits a few particles almost every frame from an object that only moves: its world
    // rotation and the cone's cap are kept from the emission before while what they are worked out from
    // is the same to the bit (for an object at most one level below the root).
    struct TurnKey
    {
        Quaternion own;
        Quaternion parent;
        Quaternion turn;
        bool known = false;
    };
    TurnKey _turnKey;
    float _capCone = 0.0f;
    float _capHeight = 0.0f;

    // Sent-out particles, living and dead, are the first `_kept` of the pool; mutable because drawing
    // drops the dead ones, which changes nothing that can be seen.
    mutable std::vector<Particle> _pool;
    mutable std::size_t _kept = 0;
    float _owed = 0.0f;
    Random _random;
};
} // namespace Engine
