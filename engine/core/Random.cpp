/*
 * Turns a 64-bit seed into four 32-bit state words and steps them with NextUInt, through which the
 * float and int draws also go, so results depend on both the seed and the order of calls.
 */
#include "engine/core/Random.h"

namespace Engine
{
namespace
{
std::uint64_t SplitMix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t Rotl(std::uint32_t x, int k)
{
    return (x << k) | (x >> (32 - k));
}
} // namespace

void Random::SetSeed(std::uint64_t seed)
{
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix(x);
    const std::uint64_t b = SplitMix(x);
    _s[0] = static_cast<std::uint32_t>(a);
    _s[1] = static_cast<std::uint32_t>(a >> 32);
    _s[2] = static_cast<std::uint32_t>(b);
    _s[3] = static_cast<std::uint32_t>(b >> 32);
    // With four zero words the xors and rotations in NextUInt would yield zero forever.
    if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0) _s[0] = 1;
}

std::uint32_t Random::NextUInt()
{
    const std::uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    const std::uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

float Random::Value()
{
    // 24 bits fit a float exactly, so the largest result is 16777215/16777216, still below 1.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max)
{
    // Written as a negation so that a NaN bound also returns min; no number is drawn.
    if (!(max > min)) return min;
    return min + (max - min) * Value();
}

int Random::Range(int min, int max)
{
    if (max <= min) return min;
    // Widened first: the full int range gives a span of 4294967295, which would overflow int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextUInt() % span));
}
} // namespace Engine
