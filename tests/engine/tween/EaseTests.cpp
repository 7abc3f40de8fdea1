/*
 * Samples the easing curves through Easing::Evaluate and compares them with fixed end points,
 * known values, the symmetries inside a family, the allowed range and the clamping of t, then
 * checks that names and curves convert both ways. The loops walk the enum by number up to
 * Easing::Count, so a curve added inside that range is covered without a change here. The family
 * table is written by hand instead, so a new family needs its own row to get the symmetry checks.
 * Names label the failures and also decide which curves may overshoot.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using Engine::Ease;
using Engine::Easing;

namespace
{
// Relies on the enumerators being numbered from 0 without gaps; with a gap the loops would test a
// value that stands for no curve.
Ease At(int i)
{
    return static_cast<Ease>(i);
}

// In, Out and InOut of one family, for the symmetry checks.
struct Family
{
    Ease in, out, inOut;
};
constexpr Family families[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};
} // namespace

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne)
{
    for (int i = 0; i < Easing::Count; ++i)
    {
        const std::string name(Easing::Name(At(i)));
        EXPECT_NEAR(Easing::Evaluate(At(i), 0.0f), 0.0f, 1e-6f) << name;
        EXPECT_NEAR(Easing::Evaluate(At(i), 1.0f), 1.0f, 1e-6f) << name;
        // Just inside the ends the curves join them (Expo jumps by 2^-10 there, Circ is steep).
        EXPECT_NEAR(Easing::Evaluate(At(i), 1e-6f), 0.0f, 2e-3f) << name;
        // 1 - 1e-6 is still distinct from 1 in float. InCirc falls short by about sqrt(2e-6) =
        // 0.0014 here, so a tolerance of 1e-3 would fail.
        EXPECT_NEAR(Easing::Evaluate(At(i), 1.0f - 1e-6f), 1.0f, 2e-3f) << name;
    }
}

TEST(Easing, KnownValues)
{
    // Expected values come from the closed formulas. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125,
    // and OutBounce at 0.2 is 7.5625 * 0.04 = 0.3025, while its value at 0.5 lies on a later arc.
    const struct
    {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},       {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 0.29289322f},    {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InExpo, 0.5f, 0.03125f},       {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 0.1339746f},     {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},    {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 0.3025f},     {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InOutCubic, 0.75f, 0.9375f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << Easing::Name(c.ease) << " at " << c.t;
}

TEST(Easing, OutMirrorsInAndInOutJoinsThemAtTheMiddle)
{
    for (const Family& f : families)
    {
        const std::string name(Easing::Name(f.in));
        EXPECT_NEAR(Easing::Evaluate(f.inOut, 0.5f), 0.5f, 1e-5f) << name;
        for (float t = 0.05f; t < 1.0f; t += 0.1f)
        {
            // Out is In turned by half a circle: InQuad(0.5) = 0.25 gives OutQuad(0.5) = 1 - 0.25
            // = 0.75.
            EXPECT_NEAR(Easing::Evaluate(f.out, t), 1.0f - Easing::Evaluate(f.in, 1.0f - t), 1e-5f)
                << name << " " << t;
            // InOut is point-symmetric about the middle.
            EXPECT_NEAR(Easing::Evaluate(f.inOut, t), 1.0f - Easing::Evaluate(f.inOut, 1.0f - t), 1e-5f)
                << name << " " << t;
        }
    }
    // Where InOut is made of the family's own In curve (Back and Elastic use their own constants).
    for (const Family& f : families)
    {
        if (f.in == Ease::InBack || f.in == Ease::InElastic) continue;
        // The first half is In at double speed and half height: InOutQuad(0.25) = 0.5 *
        // InQuad(0.5) = 0.125. t stays below 0.5 because the second half follows Out.
        for (float t = 0.05f; t < 0.5f; t += 0.1f)
            EXPECT_NEAR(Easing::Evaluate(f.inOut, t), 0.5f * Easing::Evaluate(f.in, 2.0f * t), 1e-5f)
                << Easing::Name(f.inOut) << " " << t;
    }
}

TEST(Easing, BackAndElasticLeaveTheUnitRangeOthersDoNot)
{
    for (int i = 0; i < Easing::Count; ++i)
    {
        // Starting from the unit range itself means that lo and hi move only when a sample leaves
        // it.
        float lo = 0.0f, hi = 1.0f;
        for (int k = 0; k <= 1000; ++k)
        {
            const float v = Easing::Evaluate(At(i), static_cast<float>(k) / 1000.0f);
            lo = std::fmin(lo, v);
            hi = std::fmax(hi, v);
        }
        const std::string name(Easing::Name(At(i)));
        // Matching on the name covers In, Out and InOut of both families at once. A new
        // overshooting family must be added here or it fails the range check.
        const bool overshoots =
            name.find("Back") != std::string::npos || name.find("Elastic") != std::string::npos;
        if (overshoots)
            EXPECT_TRUE(lo < -0.01f || hi > 1.01f) << name;
        else
            EXPECT_TRUE(lo >= -1e-6f && hi <= 1.0f + 1e-6f) << name << " " << lo << ".." << hi;
    }
}

TEST(Easing, ProgressOutsideTheUnitRangeIsClamped)
{
    // Paired by index with the expected values. NaN counts as 0, and the exact comparison would
    // also catch a NaN coming back, since NaN equals nothing.
    const float inputs[] = {-1.0f, 2.0f, NAN, -INFINITY, INFINITY};
    const float expected[] = {0.0f, 1.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < Easing::Count; ++i)
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(Easing::Evaluate(At(i), inputs[k]), expected[k])
                << Easing::Name(At(i)) << " " << inputs[k];
}

TEST(Easing, NamesParseBackToTheirCurve)
{
    for (int i = 0; i < Easing::Count; ++i)
    {
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(Easing::TryParse(Easing::Name(At(i)), parsed)) << i;
        EXPECT_EQ(parsed, At(i));
    }
    EXPECT_EQ(Easing::Name(Ease::OutQuad), "OutQuad");
    EXPECT_EQ(Easing::Default, Ease::OutQuad);
}

TEST(Easing, UnknownNamesAreRefusedAndLeaveTheOutputAlone)
{
    // Covers the empty name, wrong case, a trailing space, a family without its direction, and a
    // near miss.
    for (const char* name : {"", "outquad", "OutQuad ", "Quad", "InOutBouncy"})
    {
        Ease out = Ease::InBack;
        EXPECT_FALSE(Easing::TryParse(name, out)) << '"' << name << '"';
        EXPECT_EQ(out, Ease::InBack);
    }
    // A value outside the enum still gets a printable name.
    EXPECT_EQ(Easing::Name(static_cast<Ease>(200)), "Linear");
}
