#pragma once

#include <cstdint>

namespace Engine
{
// A seeded random source (xoshiro128**). Game logic draws only from the runtime's instance, so a
// run is reproduced by its seed.
class Random
{
public:
    explicit Random(std::uint64_t seed = 1) { SetSeed(seed); }
    void SetSeed(std::uint64_t seed);
    std::uint32_t NextUInt();
    // In [0, 1).
    float Value();
    // In [min, max) for floats; [min, max) for ints (max exclusive); min when max <= min.
    float Range(float min, float max);
    int Range(int min, int max);

private:
    std::uint32_t _s[4] = {};
};
} // namespace Engine
