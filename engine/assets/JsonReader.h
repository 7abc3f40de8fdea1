#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace Engine
{
class LoadContext;

// Turns the text of a data file into JSON with limits that keep hostile input harmless. Errors name
// the line and column ("line 3, column 7: ...") through the context.
class JsonReader
{
public:
    // Deepest nesting of arrays and objects accepted.
    static constexpr int MaximumDepth = 128;
    // Largest file accepted, in bytes.
    static constexpr std::size_t MaximumBytes = 16u * 1024u * 1024u;

    static bool Parse(std::string_view text, nlohmann::json& out, LoadContext& context);
    // Reads the whole file at `fullPath`; false (error reported) when it is missing, unreadable or too big.
    static bool ReadFile(const std::string& fullPath, std::string& out, LoadContext& context);
};
} // namespace Engine
