/*
 * Gathers the emitters' particles into one list and draws a quad for each, spanned by the camera's
 * right and up vectors. Init builds the program and records the vertex layout, and must succeed
 * before Draw shows anything. Draw refills the instance buffer and sets the GL state it needs,
 * putting back the depth mask but not blending or culling.
 */
#include "engine/render/gl/GlParticlePass.h"

#include "engine/render/SceneDrawList.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlShaderSources.h"

#include <algorithm>

namespace Engine
{
GlParticlePass::~GlParticlePass()
{
    if (_vertexArray) glDeleteVertexArrays(1, &_vertexArray);
    const GLuint buffers[2] = {_corners, _buffer};
    glDeleteBuffers(2, buffers);
}

bool GlParticlePass::Init(const GlContext& context)
{
    if (!_program.Build(context.ShaderHeader(), "particles", GlShaderSources::ParticleVertex,
                        GlShaderSources::ParticleFragment))
        return false;
    _viewProjection = _program.Uniform("uViewProjection");
    _right = _program.Uniform("uCameraRight");
    _up = _program.Uniform("uCameraUp");
    // The corners run round the quad in order, as the triangle fan in Draw needs.
    static constexpr float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &_vertexArray);
    glBindVertexArray(_vertexArray);
    glGenBuffers(1, &_corners);
    glBindBuffer(GL_ARRAY_BUFFER, _corners);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    // The vertex array keeps the name of _buffer, so Draw can give it new storage without setting
    // these up again. Location 4 starts 16 bytes in, after location 3's four floats.
    for (GLuint location : {3u, 4u})
    {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              reinterpret_cast<const void*>(location == 3 ? 0 : 4 * sizeof(float)));
    }
    glBindVertexArray(0);
    return true;
}

void GlParticlePass::Draw(const SceneDrawList& scene, const Mat4& viewProjection, const Vector3& right,
                          const Vector3& up)
{
    // Emptied before the early return, so ParticlesDrawn does not report the previous frame's
    // count.
    _instances.clear();
    for (const ParticleEmitter* emitter : scene.Emitters())
        emitter->AppendInstances(_instances);
    if (_instances.empty() || !_program.Ok()) return;
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    const std::size_t bytes = _instances.size() * sizeof(ParticleInstance);
    if (bytes > _capacity)
    {
        _capacity = std::max(bytes, _capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _instances.data());
    _program.Use();
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, viewProjection.m.data());
    glUniform3f(_right, right.x, right.y, right.z);
    glUniform3f(_up, up.x, up.y, up.z);
    glEnable(GL_DEPTH_TEST);
    // Without depth writes, a particle cannot hide one behind it that is drawn later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha adds up as coverage: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour
    // factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_vertexArray);
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(_instances.size()));
    glBindVertexArray(0);
    // Depth clears obey this mask too, so leaving it off would stop the next one from working.
    glDepthMask(GL_TRUE);
}
} // namespace Engine
