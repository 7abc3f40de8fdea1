#pragma once

#include <cstddef>

namespace Testing
{
// Global operator new calls made so far by the whole test program (AllocationCounter.cpp replaces
// operator new for engine_tests). Compare two readings around the code under test.
std::size_t AllocationCount();
} // namespace Testing
