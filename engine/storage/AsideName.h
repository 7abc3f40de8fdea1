#pragma once

#include <filesystem>

namespace Engine
{
// The first free "<file>.corrupt-N" (N from 1), where a damaged store file is moved aside; empty when
// every N up to 9999 is taken.
std::filesystem::path FreeAsideName(const std::filesystem::path& file);
} // namespace Engine
