/*
 * Checks TryMapBrowserKey from both sides: codes it must turn into an engine key, and codes it
 * must refuse. The accepted ones include two pairs that share a key, such as Enter and
 * NumpadEnter, which both give Return.
 */
#include "app/web/KeyCodes.h"

#include <gtest/gtest.h>
#include <string_view>

namespace
{
using Engine::Key;

TEST(BrowserKeys, CodesMapToTheEngineKeysWhereTheKeySits)
{
    struct Case
    {
        std::string_view code;
        Key key;
    };
    const Case cases[] = {
        {"KeyA", Key::A},
        {"KeyW", Key::W},
        {"KeyZ", Key::Z},
        {"Digit0", Key::Digit0},
        {"Digit9", Key::Digit9},
        {"Numpad1", Key::Digit1},
        {"F1", Key::F1},
        {"F10", Key::F10},
        {"F12", Key::F12},
        {"Escape", Key::Escape},
        {"Enter", Key::Return},
        {"NumpadEnter", Key::Return},
        {"Space", Key::Space},
        {"Tab", Key::Tab},
        {"Backspace", Key::Backspace},
        {"Delete", Key::Delete},
        {"ShiftLeft", Key::LeftShift},
        {"ShiftRight", Key::RightShift},
        {"ControlLeft", Key::LeftControl},
        {"AltRight", Key::RightAlt},
        {"ArrowUp", Key::UpArrow},
        {"ArrowLeft", Key::LeftArrow},
    };
    for (const Case& c : cases)
    {
        // None is expected by no row, so a call that returned true without writing the key would
        // still fail the comparison.
        Key key = Key::None;
        EXPECT_TRUE(Kestrune::App::TryMapBrowserKey(c.code, key)) << c.code;
        EXPECT_EQ(key, c.key) << c.code;
    }
}

TEST(BrowserKeys, OtherCodesAreLeftAlone)
{
    // Near misses: F0 and F13 lie just outside F1 to F12, and "escape" differs from an accepted
    // code by case alone.
    for (std::string_view code : {"", "Key", "KeyAA", "Keya", "Key1", "Digit", "Digit10", "F0", "F13", "F01",
                                  "F", "Fn", "NumpadAdd", "Minus", "MetaLeft", "escape", "Unidentified"})
    {
        // No code in the list stands for Q, so finding it intact shows that a refused code leaves
        // the caller's key untouched.
        Key key = Key::Q;
        EXPECT_FALSE(Kestrune::App::TryMapBrowserKey(code, key)) << code;
        EXPECT_EQ(key, Key::Q) << code;
    }
}
} // namespace
