/*
 * Checks rounding of halves to even numbers and that damped motion settles on its target.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

TEST(Mathf, RoundToEvenSendsHalvesToTheEvenNeighbour)
{
    const struct
    {
        float in, out;
    } cases[] = {{0.5f, 0.0f},   {1.5f, 2.0f}, {2.5f, 2.0f}, {-0.5f, -0.0f},
                 {-1.5f, -2.0f}, {1.4f, 1.0f}, {1.6f, 2.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(Engine::Mathf::RoundToEven(c.in), c.out) << c.in;
}

TEST(Mathf, SmoothDampReachesTargetWithoutOvershoot)
{
    float v = 0.0f, x = 0.0f;
    for (int i = 0; i < 600; ++i)
    {
        // The velocity in v carries over between calls; 600 steps cover 10 s.
        x = Engine::Mathf::SmoothDamp(x, 10.0f, v, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
}
