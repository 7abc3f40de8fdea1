/*
 * Tries numbered suffixes in order and only picks a name: nothing is created or reserved, so the
 * caller still does the move.
 */
#include "engine/storage/AsideName.h"

#include <string>
#include <system_error>

namespace Engine
{
std::filesystem::path FreeAsideName(const std::filesystem::path& file)
{
    for (int n = 1; n < 10000; ++n)
    {
        std::filesystem::path candidate = file;
        candidate += ".corrupt-" + std::to_string(n);
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) return candidate;
    }
    return {};
}
} // namespace Engine
