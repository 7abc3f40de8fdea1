#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace Loomwork::Modules::Shared
{
// Base of the value displays: writes prefix + a number + suffix into a text label (the Text on the
// same object when `text` is not set). Numbers are plain decimal integers: no grouping, a leading
// minus for negatives. Without a label an update does nothing.
class BaseDisplay : public Engine::Component
{
public:
    // Put before the number.
    std::string prefix;
    // Put after the number.
    std::string suffix;
    // Where the text is written; taken from the same object when empty.
    Engine::Ref<Engine::Text> text;

    // A descriptive label for tooling; the running game does not call it.
    virtual std::string GetDisplayName() const = 0;
    // The edit-time step (tooling): fills `text` from the same object when empty.
    virtual void OnValidate();

protected:
    // Fills `text` from the same object when empty.
    void OnCreate() override;
    // Sets the label to prefix + txt + suffix.
    virtual void UpdateText(std::string_view txt);
    // UpdateText with `value` as a plain decimal integer.
    void UpdateNumber(int value);
};
} // namespace Loomwork::Modules::Shared
