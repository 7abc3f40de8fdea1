/*
 * Gets a data file's bytes into memory and turns JSON text into a document, with failures reported
 * through the LoadContext. The two entry points work apart: ReadFile yields raw text and Parse
 * accepts text from any source, so each applies the size limit itself. Parse checks size, then
 * nesting, and only then runs the JSON library, whose exceptions it converts into context errors.
 * A failed Parse leaves the output null.
 */
#include "engine/assets/JsonReader.h"

#include "engine/assets/LoadContext.h"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace Engine
{
namespace
{
std::string LineAndColumn(std::string_view text, std::size_t offset)
{
    if (offset > text.size()) offset = text.size();
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
    {
        if (text[i] == '\n')
        {
            ++line;
            lineStart = i + 1;
        }
    }
    return fmt::format("line {}, column {}", line, offset - lineStart + 1);
}

// Finds where the nesting first goes deeper than allowed, skipping strings; npos when it never does.
std::size_t FindTooDeep(std::string_view text, int maximumDepth)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            // Steps over the escaped character, so the quote in \" does not end the string and
            // brackets after it stay ignored.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            // Depth equal to the maximum still passes: with a maximum of 2, "[[[" returns 2, the
            // offset of the third bracket.
            if (++depth > maximumDepth) return i;
        }
        else if (c == ']' || c == '}')
            --depth;
    }
    return std::string_view::npos;
}
} // namespace

bool JsonReader::Parse(std::string_view text, nlohmann::json& out, LoadContext& context)
{
    out = nullptr;
    if (text.size() > MaximumBytes)
        return context.FailAt({}, fmt::format("file larger than {} bytes", MaximumBytes));
    if (const std::size_t at = FindTooDeep(text, MaximumDepth); at != std::string_view::npos)
        return context.FailAt(LineAndColumn(text, at),
                              fmt::format("nested deeper than {} levels", MaximumDepth));
    try
    {
        out = nlohmann::json::parse(text.begin(), text.end());
    }
    catch (const nlohmann::json::parse_error& e)
    {
        // e.byte counts from 1 and points at the character that broke the parse.
        std::string message = e.what();
        // The library's text opens with its own error tag and position, ending at the first ": ".
        // That prefix is cut because the context already receives the place.
        if (const std::size_t colon = message.find(": "); colon != std::string::npos)
            message.erase(0, colon + 2);
        out = nullptr;
        // LineAndColumn takes an offset from 0; the test for 0 keeps the unsigned subtraction from
        // wrapping.
        return context.FailAt(LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1), message);
    }
    catch (const nlohmann::json::exception& e)
    {
        out = nullptr;
        return context.FailAt({}, e.what());
    }
    return true;
}

bool JsonReader::ReadFile(const std::string& fullPath, std::string& out, LoadContext& context)
{
    out.clear();
    std::error_code error;
    const auto status = std::filesystem::status(fullPath, error);
    if (error || !std::filesystem::exists(status)) return context.FailAt({}, "file not found");
    if (!std::filesystem::is_regular_file(status)) return context.FailAt({}, "not a file");
    const auto size = std::filesystem::file_size(fullPath, error);
    if (error) return context.FailAt({}, "cannot read the file");
    if (size > MaximumBytes)
        return context.FailAt({}, fmt::format("file larger than {} bytes", MaximumBytes));
    // Binary mode keeps the byte count equal to file_size; newline translation in text mode could
    // make the read come up short.
    std::ifstream stream(fullPath, std::ios::binary);
    if (!stream) return context.FailAt({}, "cannot read the file");
    out.resize(static_cast<std::size_t>(size));
    stream.read(out.data(), static_cast<std::streamsize>(out.size()));
    // Catches a file that shrank after its size was taken, as well as a read that broke off.
    if (static_cast<std::size_t>(stream.gcount()) != out.size())
        return context.FailAt({}, "cannot read the file");
    return true;
}
} // namespace Engine
