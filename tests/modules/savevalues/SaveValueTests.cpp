/*
 * Checks single setting values of the three kinds without a manager. Setup loads the stored or
 * initial value, clamps it and announces it; SetValue clamps, announces and flags the value; Save
 * writes only when flagged and then clears the flag. The tests often change the store directly
 * between these steps, because a later read then shows whether Save wrote. The same clamp must
 * apply to values set in code and to values loaded.
 */
#include "modules/savevalues/SaveValueBool.h"
#include "modules/savevalues/SaveValueFloat.h"
#include "modules/savevalues/SaveValueInt.h"
#include "tests/modules/shared/ModulesTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

using namespace Loomwork::Modules::SaveValueSystem;
using ModulesTest::Journal;

namespace
{
// The values take no store as an argument, yet they read and write the one belonging to `run`, so
// a run must exist even in tests that never name it.
class SaveValueTest : public testing::Test
{
protected:
    ModulesTest::GameRun run;
    Journal journal;
};

// NaN compares unequal even to itself, so it can only serve as an input here, not as an expected
// result.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();
} // namespace

// Setup announces the initial value but does not flag it, so the following save leaves the store
// without a key.
TEST_F(SaveValueTest, BoolWithNothingStoredAnnouncesItsInitialValueAndSavesNothing)
{
    SaveValueBool music;
    music.itemID = "Music";
    ModulesTest::Record(music.OnValueChanged, journal, "music");
    music.Setup();
    EXPECT_TRUE(music.CurrentValue());
    EXPECT_EQ(journal, (Journal{"music true"}));
    music.Save();
    EXPECT_FALSE(run.Saves().HasKey("SaveItemKeyBoolMusic"));
}

// The value ends where it began, at false. Save goes by the flag and does not compare, so it
// replaces the true in the store. The listener is attached after Setup and records only the
// toggles.
TEST_F(SaveValueTest, BoolToggledTwiceIsBackButStillWritten)
{
    run.Saves().Save("SaveItemKeyBoolMusic", false);
    SaveValueBool music;
    music.itemID = "Music";
    music.Setup();
    EXPECT_FALSE(music.CurrentValue());
    ModulesTest::Record(music.OnValueChanged, journal, "music");
    music.Toggle();
    music.Toggle();
    EXPECT_EQ(journal, (Journal{"music true", "music false"}));
    run.Saves().Save("SaveItemKeyBoolMusic", true); // written behind the value's back
    music.Save();
    EXPECT_FALSE(run.Saves().Load("SaveItemKeyBoolMusic", true));
}

// 5 is already the value after Setup, yet setting it notifies and writes. Afterwards the 9
// survives the second save, which proves that the first save cleared the flag.
TEST_F(SaveValueTest, SettingTheSameValueNotifiesAndWritesAgain)
{
    SaveValueInt count;
    count.itemID = "Count";
    count.Setup();
    ModulesTest::Record(count.OnValueChanged, journal, "count");
    count.SetValue(5);
    EXPECT_EQ(journal, (Journal{"count 5"}));
    count.Save();
    EXPECT_EQ(run.Saves().Load("SaveItemKeyIntCount", -1), 5);
    // Saved: the flag is clear until the next set.
    run.Saves().Save("SaveItemKeyIntCount", 9);
    count.Save();
    EXPECT_EQ(run.Saves().Load("SaveItemKeyIntCount", -1), 9);
}

// The float clamp: below the lower bound (or NaN) gives the lower bound, else above the upper bound
// gives the upper bound; the bounds are never compared with each other.
struct FloatClampCase
{
    const char* name;
    friend void PrintTo(const FloatClampCase& c, std::ostream* os) { *os << c.name; }
    float minValue;
    float maxValue;
    float value;
    float expected;
};

class SaveValueFloatClampTest : public SaveValueTest, public testing::WithParamInterface<FloatClampCase>
{
};

// The raw value is put into the store directly, because saving through the object would store the
// clamped one and the load path would have nothing to clamp. Exact comparison is fine, as the
// clamp returns either the input or a bound unchanged.
TEST_P(SaveValueFloatClampTest, SetValueAndSetupClampAlike)
{
    const FloatClampCase& c = GetParam();
    SaveValueFloat volume;
    volume.itemID = "Volume";
    volume.minValue = c.minValue;
    volume.maxValue = c.maxValue;
    volume.Setup();
    volume.SetValue(c.value);
    EXPECT_EQ(volume.CurrentValue(), c.expected);
    // The same value stored by an earlier run loads clamped the same way.
    run.Saves().Save("SaveItemKeyFloatVolume", c.value);
    volume.Setup();
    EXPECT_EQ(volume.CurrentValue(), c.expected);
}

// With bounds 1 and 0, the value 0.5 is below the lower bound and gives 1, while 2 is not below 1
// but above 0 and gives 0. The NaN row has a lower bound of 0.25, so its result cannot be mistaken
// for a plain zero.
INSTANTIATE_TEST_SUITE_P(Cases, SaveValueFloatClampTest,
                         testing::Values(FloatClampCase{"Inside", 0, 1, 0.4f, 0.4f},
                                         FloatClampCase{"Above", 0, 1, 1.7f, 1.0f},
                                         FloatClampCase{"Below", 0, 1, -0.2f, 0.0f},
                                         FloatClampCase{"StoredAbove", 0, 1, 3.5f, 1.0f},
                                         FloatClampCase{"NotANumber", 0.25f, 1, NaN, 0.25f},
                                         FloatClampCase{"PlusInfinity", 0, 1, Infinity, 1.0f},
                                         FloatClampCase{"MinusInfinity", 0, 1, -Infinity, 0.0f},
                                         FloatClampCase{"InvertedBoundsBetween", 1, 0, 0.5f, 1.0f},
                                         FloatClampCase{"InvertedBoundsAboveBoth", 1, 0, 2.0f, 0.0f}),
                         ModulesTest::CaseName());

struct IntClampCase
{
    const char* name;
    friend void PrintTo(const IntClampCase& c, std::ostream* os) { *os << c.name; }
    int min;
    int max;
    int value;
    int expected;
};

class SaveValueIntClampTest : public SaveValueTest, public testing::WithParamInterface<IntClampCase>
{
};

// Follows the float test step by step: clamp on SetValue, then store the raw value and clamp on
// load.
TEST_P(SaveValueIntClampTest, SetValueAndSetupClampAlike)
{
    const IntClampCase& c = GetParam();
    SaveValueInt count;
    count.itemID = "Count";
    count.min = c.min;
    count.max = c.max;
    count.Setup();
    count.SetValue(c.value);
    EXPECT_EQ(count.CurrentValue(), c.expected);
    run.Saves().Save("SaveItemKeyIntCount", c.value);
    count.Setup();
    EXPECT_EQ(count.CurrentValue(), c.expected);
}

// The int clamp also tests the lower bound first: with bounds 10 and 0, the value 5 gives 10 and
// 20 gives 0. Swapping the two checks would change the result for 5.
INSTANTIATE_TEST_SUITE_P(Cases, SaveValueIntClampTest,
                         testing::Values(IntClampCase{"Inside", 0, 10, 7, 7},
                                         IntClampCase{"Above", 0, 10, 11, 10},
                                         IntClampCase{"Below", 0, 10, -1, 0},
                                         IntClampCase{"LowestInt", 0, 10, std::numeric_limits<int>::min(), 0},
                                         IntClampCase{"InvertedBoundsBetween", 10, 0, 5, 10},
                                         IntClampCase{"InvertedBoundsAboveBoth", 10, 0, 20, 0}),
                         ModulesTest::CaseName());

// An int value starts at 5 when neither the code nor the store says otherwise. The initial 4 of
// the float is cut to its default upper bound of 1.
TEST_F(SaveValueTest, DefaultsLoadWhenNothingIsStored)
{
    SaveValueInt count;
    SaveValueFloat volume;
    volume.initValue = 4.0f; // outside the default bounds: clamped like a stored value
    count.Setup();
    volume.Setup();
    EXPECT_EQ(count.CurrentValue(), 5);
    EXPECT_EQ(volume.CurrentValue(), 1.0f);
}

// The kind is part of the key, so one identifier leads to three entries. The fallbacks differ from
// the expected values, so a missing key would fail the test.
TEST_F(SaveValueTest, KindsSharingAnIdentifierKeepSeparateValues)
{
    SaveValueBool flag;
    SaveValueFloat level;
    SaveValueInt steps;
    flag.itemID = level.itemID = steps.itemID = "Shared";
    flag.Setup();
    level.Setup();
    steps.Setup();
    flag.SetValue(false);
    level.SetValue(0.5f);
    steps.SetValue(3);
    flag.Save();
    level.Save();
    steps.Save();
    EXPECT_FALSE(run.Saves().Load("SaveItemKeyBoolShared", true));
    EXPECT_EQ(run.Saves().Load("SaveItemKeyFloatShared", -1.0f), 0.5f);
    EXPECT_EQ(run.Saves().Load("SaveItemKeyIntShared", -1), 3);
}

// The first Setup runs before the listener is attached. The second one changes nothing and must
// announce all the same, so a listener can rely on hearing the value after any Setup.
TEST_F(SaveValueTest, SetupAnnouncesEvenAnUnchangedValue)
{
    SaveValueFloat volume;
    volume.Setup();
    ModulesTest::Record(volume.OnValueChanged, journal, "volume");
    volume.Setup();
    EXPECT_EQ(journal, (Journal{"volume 1"}));
}
