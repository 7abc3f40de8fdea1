/*
 * Checks the conversion between key names and Key values in both directions: parsing ignores case
 * and reports failure through its return value, and each key's name must parse back to the same
 * key.
 */
#include "engine/input/Key.h"

#include <gtest/gtest.h>
#include <string>

using Engine::Key;

TEST(Key, ParsesNamesIgnoringCase)
{
    const struct
    {
        const char* name;
        Key expected;
    } cases[] = {
        {"S", Key::S},
        {"s", Key::S},
        {"R", Key::R},
        {"W", Key::W},
        {"L", Key::L},
        {"LeftShift", Key::LeftShift},
        {"leftshift", Key::LeftShift},
        {"Escape", Key::Escape},
        {"Space", Key::Space},
        {"0", Key::Digit0},
        {"9", Key::Digit9},
        {"F1", Key::F1},
        {"F12", Key::F12},
        {"UpArrow", Key::UpArrow},
    };
    for (const auto& c : cases)
    {
        Key k = Key::None;
        EXPECT_TRUE(Engine::TryParseKey(c.name, k)) << c.name;
        EXPECT_EQ(k, c.expected) << c.name;
    }
}

TEST(Key, RefusesUnknownNamesAndLeavesTheOutputAlone)
{
    // "None" is refused although KeyName returns it, so text can never select the empty key. Names
    // must match as a whole, without spaces or extra letters.
    for (const char* name : {"", "None", "Shift", "10", "LeftShiftX", " S", "F13"})
    {
        // Tab matches none of the names, so any write to the output would be noticed.
        Key k = Key::Tab;
        EXPECT_FALSE(Engine::TryParseKey(name, k)) << '"' << name << '"';
        EXPECT_EQ(k, Key::Tab) << '"' << name << '"';
    }
}

TEST(Key, EveryKeyNameParsesBackToItsKey)
{
    // Catches a name table that drifted from the enum order.
    for (std::size_t i = 1; i < Engine::KeyCount; ++i)
    {
        // Counting starts at 1 to leave out None, which does not parse.
        const auto key = static_cast<Key>(i);
        const std::string name(Engine::KeyName(key));
        Key parsed = Key::None;
        ASSERT_TRUE(Engine::TryParseKey(name, parsed)) << name;
        EXPECT_EQ(parsed, key) << name;
    }
    EXPECT_EQ(Engine::KeyName(Key::None), "None");
    // A number outside the named keys also reads as "None".
    EXPECT_EQ(Engine::KeyName(static_cast<Key>(250)), "None");
}
