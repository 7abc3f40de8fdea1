/*
 * Emits particles into a fixed pool and works out their motion from their age. OnFrame and Burst
 * both end in Emit, which writes a start position, velocity, birth time and life into the next
 * slot; nothing updates them afterwards. AppendInstances evaluates the flight for the current
 * clock time and appends the result for drawing. The first _kept slots are in use, and DropDead
 * compacts them, so slot order means nothing. OnCreate has to run first, since it gives the pool
 * its size.
 */
#include "engine/effects/particles/ParticleEmitter.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine
{
static const auto registration = ComponentType<ParticleEmitter>("ParticleEmitter")
                                     .Field("burstCount", &ParticleEmitter::burstCount)
                                     .Field("burstOnEnable", &ParticleEmitter::burstOnEnable)
                                     .Field("rate", &ParticleEmitter::rate)
                                     .Field("lifetime", &ParticleEmitter::lifetime)
                                     .Field("speed", &ParticleEmitter::speed)
                                     .Field("speedVariation", &ParticleEmitter::speedVariation)
                                     .Field("spread", &ParticleEmitter::spread)
                                     .Field("gravity", &ParticleEmitter::gravity)
                                     .Field("startColor", &ParticleEmitter::startColor)
                                     .Field("endColor", &ParticleEmitter::endColor)
                                     .Field("startSize", &ParticleEmitter::startSize)
                                     .Field("endSize", &ParticleEmitter::endSize)
                                     .Field("worldSpace", &ParticleEmitter::worldSpace)
                                     .Field("maxParticles", &ParticleEmitter::maxParticles)
                                     .Field("seed", &ParticleEmitter::seed);

namespace
{
// A pool larger than this is a data mistake; it is cut down to it.
constexpr int MostParticles = 4096;

// Applied before the clamps below, because NaN compares false with everything and can pass through
// a clamp unchanged.
float Finite(float v, float fallback)
{
    return std::isfinite(v) ? v : fallback;
}
} // namespace

void ParticleEmitter::OnCreate()
{
    // The size is fixed here: a later change of maxParticles has no effect. A negative value gives
    // an empty pool, and 10000 gives 4096.
    _pool.resize(static_cast<std::size_t>(std::clamp(maxParticles, 0, MostParticles)));
    // Going through 32 bits first keeps a negative seed from being sign-extended: -1 becomes
    // 4294967295.
    _random.SetSeed(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)));
}

void ParticleEmitter::OnEnable()
{
    // A fraction of a particle owed before a disable is forgotten; particles already in the pool
    // stay.
    _owed = 0.0f;
    if (burstOnEnable) Burst();
}

bool ParticleEmitter::Burst()
{
    return Burst(GetTransform().Position());
}

// True means the burst was allowed, not that there was room for all of it. Emit itself does not
// check the active state.
bool ParticleEmitter::Burst(const Vector3& position)
{
    if (!IsActiveAndEnabled()) return false;
    Emit(burstCount, position);
    return true;
}

void ParticleEmitter::Emit(int count, const Vector3& position)
{
    if (count <= 0) return;
    const double now = Clock().Time();
    // The dead are only swept out when the room is needed, so a steady emitter sweeps once in a while.
    if (_kept + static_cast<std::size_t>(count) > _pool.size()) DropDead(now);
    const Transform& t = GetTransform();
    // In local mode the object's position is taken off here and added back, as it is by then, in
    // AppendInstances.
    const Vector3 offset = worldSpace ? position : position - t.Position();
    const Quaternion turn = WorldTurn();
    const float cone = Mathf::Clamp(Finite(spread, 0.0f), 0.0f, 180.0f) * Mathf::Deg2Rad;
    // The floor keeps age / life from dividing by zero when drawing.
    const float life = std::max(Finite(lifetime, 0.0f), 1e-3f);
    const float capHeight = CapHeight(cone);
    const float variation = Mathf::Clamp01(Finite(speedVariation, 0.0f));
    const float baseSpeed = Finite(speed, 0.0f);
    // With 60 living particles in a pool of 64, a burst of 12 sends out 4. Each one sent out takes
    // three random draws (angle, turn, speed), so changing their number or order changes what a
    // seed produces.
    for (int i = 0; i < count && _kept < _pool.size(); ++i)
    {
        // An even spread over the cap of the cone: cos(angle) uniform between cos(cone) and 1.
        const float cosAngle = 1.0f - _random.Value() * capHeight;
        // Rounding could bring the difference just below zero, and the square root would then be
        // NaN.
        const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
        const float around = _random.Value() * 2.0f * Mathf::Pi;
        const Vector3 local{sinAngle * std::cos(around), cosAngle, sinAngle * std::sin(around)};
        const float v = baseSpeed * (1.0f + variation * (_random.Value() * 2.0f - 1.0f));
        Particle& p = _pool[_kept++];
        p.position = offset;
        p.velocity = (turn * local) * v;
        p.born = now;
        p.life = life;
    }
}

namespace
{
// A bitwise test is stricter than ==: 0 and -0 differ, which merely costs a fresh computation.
bool SameBits(const Quaternion& a, const Quaternion& b)
{
    return std::memcmp(&a, &b, sizeof(Quaternion)) == 0;
}
} // namespace

// A root object, or one two or more levels down, asks the transform each time; the key covers just
// the case of a parent without a parent.
Quaternion ParticleEmitter::WorldTurn()
{
    const Transform& t = GetTransform();
    const Transform* parent = t.Parent();
    if (!parent) return t.Rotation();
    if (parent->Parent()) return t.Rotation();
    // One level below the root the world rotation is a function of the two local rotations alone.
    const Quaternion own = t.LocalRotation();
    const Quaternion above = parent->LocalRotation();
    if (!_turnKey.known || !SameBits(own, _turnKey.own) || !SameBits(above, _turnKey.parent))
        _turnKey = {own, above, t.Rotation(), true};
    return _turnKey.turn;
}

// Zero doubles as "not computed yet", so a cone of 0 is worked out on each call, with the same
// result. A half-angle of 90 degrees gives 1, and 180 gives 2, the whole sphere.
float ParticleEmitter::CapHeight(float cone)
{
    if (_capHeight == 0.0f || std::memcmp(&cone, &_capCone, sizeof(float)) != 0)
    {
        _capCone = cone;
        _capHeight = 1.0f - std::cos(cone);
    }
    return _capHeight;
}

void ParticleEmitter::OnFrame()
{
    // Written as a negated test so that a NaN rate also returns here.
    if (!(rate > 0.0f) || !std::isfinite(rate)) return;
    const float dt = Clock().DeltaTime();
    if (dt <= 0.0f) return;
    _owed += rate * dt;
    // At 20 a second and frames of 0.016 s, 0.32 is owed per frame: the fourth frame reaches 1.28,
    // sends out one and carries 0.28 over.
    const int due = static_cast<int>(_owed);
    _owed -= static_cast<float>(due);
    if (due > 0) Emit(due, GetTransform().Position());
}

std::size_t ParticleEmitter::DropDead(double now) const
{
    for (std::size_t i = 0; i < _kept;)
    {
        const Particle& p = _pool[i];
        if (now - p.born >= static_cast<double>(p.life))
        {
            // The last kept particle takes the dead one's place: no order to keep, no gaps.
            _pool[i] = _pool[--_kept];
            // The index stays put, because the particle just moved into this slot has not been
            // checked.
            continue;
        }
        ++i;
    }
    return _kept;
}

// Counts without compacting, using the exact opposite of DropDead's test, so the two agree.
std::size_t ParticleEmitter::AliveCount() const
{
    const double now = Clock().Time();
    std::size_t alive = 0;
    for (std::size_t i = 0; i < _kept; ++i)
        alive += now - _pool[i].born < static_cast<double>(_pool[i].life) ? 1 : 0;
    return alive;
}

void ParticleEmitter::AppendInstances(std::vector<ParticleInstance>& out) const
{
    const double now = Clock().Time();
    const std::size_t alive = DropDead(now);
    const Vector3 origin = worldSpace ? Vector3{} : GetTransform().Position();
    // Gravity, colours and sizes are read at drawing time, not stored per particle, so changing
    // them also affects particles already in flight.
    const Vector3 g{Finite(gravity.x, 0.0f), Finite(gravity.y, 0.0f), Finite(gravity.z, 0.0f)};
    for (std::size_t i = 0; i < alive; ++i)
    {
        const Particle& p = _pool[i];
        const float age = static_cast<float>(now - p.born);
        const float t = Mathf::Clamp01(age / p.life);
        const Color c = Color::Lerp(startColor, endColor, t);
        const float size = startSize + (endSize - startSize) * t;
        // Start speed 3 upwards with gravity -6 gives, at age 0.5, a height of 1.5 - 0.75 = 0.75.
        const Vector3 at = origin + p.position + p.velocity * age + g * (0.5f * age * age);
        out.push_back({{at.x, at.y, at.z, std::max(size, 0.0f)}, {c.r, c.g, c.b, c.a}});
    }
}
} // namespace Engine
