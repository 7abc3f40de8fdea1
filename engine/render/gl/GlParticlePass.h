#pragma once

#include "engine/effects/particles/ParticleEmitter.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/Mat4.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class GlContext;
class SceneDrawList;

// Draws every emitter's particles as camera-facing discs in one instanced draw, blended over the
// scene, depth-tested against it without writing depth. The instance buffer grows by doubling and is
// then refilled, so a steady frame allocates nothing.
class GlParticlePass
{
public:
    GlParticlePass() = default;
    ~GlParticlePass();
    GlParticlePass(const GlParticlePass&) = delete;
    GlParticlePass& operator=(const GlParticlePass&) = delete;

    bool Init(const GlContext& context);
    // Gathers the particles of the draw list's emitters and draws them.
    void Draw(const SceneDrawList& scene, const Mat4& viewProjection, const Vector3& right,
              const Vector3& up);
    std::size_t ParticlesDrawn() const { return _instances.size(); }

private:
    GlProgram _program;
    std::uint32_t _vertexArray = 0;
    std::uint32_t _corners = 0;
    std::uint32_t _buffer = 0;
    std::size_t _capacity = 0;
    std::vector<ParticleInstance> _instances;
    int _viewProjection = -1;
    int _right = -1;
    int _up = -1;
};
} // namespace Engine
