#pragma once

#include <cstdint>
#include <string>

namespace Engine
{
class GlContext;

// A linked GLSL program built from sources written for GLSL ES 3.00 without their `#version` line:
// the context's header goes in front, so the same text runs on ES 3.0 and desktop 3.3 core. Made once
// at start-up; a program that fails to build logs its compiler's message once and stays at id 0, and
// using it draws nothing.
class GlProgram
{
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (with the compiler's or linker's message as an error line naming `name`) when it fails.
    bool Build(const GlContext& context, const char* name, const char* vertexSource,
               const char* fragmentSource);
    bool Ok() const { return _id != 0; }
    std::uint32_t Id() const { return _id; }
    // The location of a uniform; -1 when the program has none of that name (GL ignores -1).
    int Uniform(const char* uniformName) const;
    void Use() const;

private:
    std::uint32_t _id = 0;
};
} // namespace Engine
