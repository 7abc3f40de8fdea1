#pragma once

#include <cstddef>

namespace Testing
{
// Global operator new calls made so far by the test program. Compare two readings around the code
// under test. Defined weakly in AllocationProbe.cpp together with weak counting operators, so that a
// counting allocator defined elsewhere in the program (with this same function) takes precedence.
std::size_t AllocationCount();

// Whether AllocationCount() sees the operator new in use (false when another translation unit's
// allocator replaced ours without this function); allocation tests are skipped then.
bool AllocationCountWorks();
} // namespace Testing
