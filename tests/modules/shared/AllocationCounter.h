#pragma once

#include <cstddef>

namespace ModulesTest
{
// Global operator new calls made so far by the test program. The counting operator new is weak, so a
// counting allocator defined elsewhere in the program wins; CountingWorks then says whether this
// counter sees allocations at all (skip the check when it does not).
std::size_t AllocationCount();
bool CountingWorks();
} // namespace ModulesTest
