/*
 * Compiles and links a pair of shaders and holds the program's id, which is stored last and so
 * stays 0 unless every step succeeds. Build stops at the first stage that fails, logs the driver's
 * message and frees what it had made. Uniform and Use work on the stored id.
 */
#include "engine/render/gl/GlProgram.h"

#include "engine/log/Log.h"
#include "engine/render/gl/GlApi.h"

#include <fmt/format.h>
#include <vector>

namespace Engine
{
namespace
{
std::string InfoLog(GLuint object, bool program)
{
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one char, so text.data() is a terminated string even when the log is empty.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string line(text.data());
    // One line: the driver's message may span several.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

GLuint Compile(GLenum stage, const char* header, const char* source, const char* name)
{
    const GLuint shader = glCreateShader(stage);
    const char* parts[2] = {header, source};
    // GL joins the two strings in order; null lengths mean each ends at its terminator.
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        Log::Error(fmt::format("GL program {}: the {} shader does not compile: {}", name,
                               stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false)));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

GlProgram::~GlProgram()
{
    Release();
}

void GlProgram::Release()
{
    if (_id) glDeleteProgram(_id);
    _id = 0;
}

bool GlProgram::Build(const char* header, const char* name, const char* vertexSource,
                      const char* fragmentSource)
{
    // The old program goes first, so a failed rebuild leaves id 0. Uniform locations taken from it
    // must be looked up again.
    Release();
    const GLuint vs = Compile(GL_VERTEX_SHADER, header, vertexSource, name);
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, header, fragmentSource, name) : 0;
    if (!vs || !fs)
    {
        if (vs) glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        Log::Error(fmt::format("GL program {} does not link: {}", name, InfoLog(program, true)));
        glDeleteProgram(program);
        return false;
    }
    _id = program;
    return true;
}

int GlProgram::Uniform(const char* uniformName) const
{
    // Asking about program 0 would raise a GL error, so -1 is returned directly.
    return _id ? glGetUniformLocation(_id, uniformName) : -1;
}

void GlProgram::Use() const
{
    glUseProgram(_id);
}
} // namespace Engine
