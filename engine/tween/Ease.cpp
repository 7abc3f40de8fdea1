/*
 * Converts between ease curves and their names through one table indexed by the enumerator's
 * value, so the table's order must follow the enumeration.
 */
#include "engine/tween/Ease.h"

#include <array>

namespace Engine
{
namespace
{
// In enumeration order.
constexpr std::array<std::string_view, Easing::Count> names = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};
} // namespace

bool Easing::TryParse(std::string_view name, Ease& out)
{
    for (int i = 0; i < Count; ++i)
    {
        // The whole name must match, case included: "outquad" finds nothing and leaves `out` as it
        // was.
        if (names[static_cast<std::size_t>(i)] == name)
        {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

std::string_view Easing::Name(Ease ease)
{
    const auto i = static_cast<std::size_t>(ease);
    // The bounds check covers values cast from outside the enumeration, such as 200, which would
    // index past the table.
    return i < names.size() ? names[i] : names[0];
}
} // namespace Engine
