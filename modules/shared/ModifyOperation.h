#pragma once

#include <cstdint>

namespace Loomwork::Modules::Shared
{
// The kind of change a modification event reports (wallets and scores).
enum class ModifyOperation : std::int32_t
{
    // An amount was added.
    Add = 0,
    // An amount was removed.
    Remove = 1,
    // The value was set back to its start value (or to 0), or set outright.
    Reset = 2
};
} // namespace Loomwork::Modules::Shared
