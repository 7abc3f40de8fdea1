#include "engine/effects/particles/ParticleEmitter.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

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

float Finite(float v, float fallback)
{
    return std::isfinite(v) ? v : fallback;
}
} // namespace

void ParticleEmitter::OnCreate()
{
    _pool.resize(static_cast<std::size_t>(std::clamp(maxParticles, 0, MostParticles)));
    _random.SetSeed(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)));
}

void ParticleEmitter::OnEnable()
{
    _owed = 0.0f;
    if (burstOnEnable) Burst();
}

bool ParticleEmitter::Burst()
{
    return Burst(GetTransform().Position());
}

bool ParticleEmitter::Burst(const Vector3& position)
{
    if (!IsActiveAndEnabled()) return false;
    Emit(burstCount, position);
    return true;
}

void ParticleEmitter::Emit(int count, const Vector3& position)
{
    const Transform& t = GetTransform();
    const Vector3 origin = t.Position();
    const Quaternion turn = t.Rotation();
    const float cone = Mathf::Clamp(Finite(spread, 0.0f), 0.0f, 180.0f) * Mathf::Deg2Rad;
    const float life = std::max(Finite(lifetime, 0.0f), 1e-3f);
    for (int i = 0; i < count && _alive < _pool.size(); ++i)
    {
        // An even spread over the cap of the cone: cos(angle) uniform between cos(cone) and 1.
        const float cosAngle = 1.0f - _random.Value() * (1.0f - std::cos(cone));
        const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
        const float around = _random.Value() * 2.0f * Mathf::Pi;
        const Vector3 local{sinAngle * std::cos(around), cosAngle, sinAngle * std::sin(around)};
        const float variation = Mathf::Clamp01(Finite(speedVariation, 0.0f));
        const float v = Finite(speed, 0.0f) * (1.0f + variation * (_random.Value() * 2.0f - 1.0f));
        Particle& p = _pool[_alive++];
        const Vector3 direction = turn * local;
        p.position = worldSpace ? position : position - origin;
        p.velocity = direction * v;
        p.age = 0.0f;
        p.life = life;
    }
}

void ParticleEmitter::OnFrame()
{
    const float dt = Clock().DeltaTime();
    if (dt <= 0.0f) return;
    Step(dt);
    if (rate > 0.0f && std::isfinite(rate))
    {
        _owed += rate * dt;
        const int due = static_cast<int>(_owed);
        _owed -= static_cast<float>(due);
        if (due > 0) Emit(due, GetTransform().Position());
    }
}

void ParticleEmitter::Step(float seconds)
{
    const Vector3 g{Finite(gravity.x, 0.0f), Finite(gravity.y, 0.0f), Finite(gravity.z, 0.0f)};
    for (std::size_t i = 0; i < _alive;)
    {
        Particle& p = _pool[i];
        p.age += seconds;
        if (p.age >= p.life)
        {
            // The last living particle takes the dead one's place: no order to keep, no gaps.
            p = _pool[--_alive];
            continue;
        }
        p.velocity += g * seconds;
        p.position += p.velocity * seconds;
        ++i;
    }
}

void ParticleEmitter::AppendInstances(std::vector<ParticleInstance>& out) const
{
    const Vector3 origin = worldSpace ? Vector3{} : GetTransform().Position();
    for (std::size_t i = 0; i < _alive; ++i)
    {
        const Particle& p = _pool[i];
        const float t = Mathf::Clamp01(p.age / p.life);
        const Color c = Color::Lerp(startColor, endColor, t);
        const float size = startSize + (endSize - startSize) * t;
        const Vector3 at = origin + p.position;
        out.push_back({{at.x, at.y, at.z, std::max(size, 0.0f)}, {c.r, c.g, c.b, c.a}});
    }
}
} // namespace Engine
