#pragma once

#include "engine/storage/StoreValueType.h"

#include <string>
#include <string_view>

namespace Engine
{
// The words both store files use in their log lines, so the SQLite file and the flat one say the
// same thing the same way.
namespace StoreText
{
// Ends every line that says a store stays in memory.
inline constexpr const char* KeptInMemory = "values are kept in memory until the end of this run";

// "an int", "a bool", "a float".
const char* TypeWithArticle(StoreValueType type);
// The key in quotes, control characters escaped, so a log line stays one line (keys are any bytes).
std::string Quoted(std::string_view key);
// The warning for a read of `key` as `asked` when it holds `held`.
std::string Mismatch(std::string_view label, std::string_view key, StoreValueType held, StoreValueType asked);
// The warning of an Open without a data folder.
std::string NoDataFolder(std::string_view label);
} // namespace StoreText
} // namespace Engine
