#pragma once

#include <cstdint>

namespace Engine
{
// A linked GLSL program built from sources written for GLSL ES 3.00 without their `#version` line:
// a header goes in front (GlContext::ShaderHeader), so the same text runs on ES 3.0 and desktop 3.3
// core. Made once at start-up; a program that fails to build logs its compiler's message once and
// stays at id 0, and using it draws nothing.
class GlProgram
{
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (with the compiler's or linker's message as an error line naming `name`) when it fails.
    bool Build(const char* header, const char* name, const char* vertexSource, const char* fragmentSource);
    // Deletes the program (the context must still be current).
    void Release();
    bool Ok() const { return _id != 0; }
    std::uint32_t Id() const { return _id; }
    // The location of a uniform; -1 when the program has none of that name (GL ignores -1).
    int Uniform(const char* uniformName) const;
    void Use() const;

private:
    std::uint32_t _id = 0;
};
} // namespace Engine
