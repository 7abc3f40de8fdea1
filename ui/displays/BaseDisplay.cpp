/*
 * Writes a prefix, a content and a suffix into a text component; numbers become characters on the
 * stack first and take the same path.
 */
#include "ui/displays/BaseDisplay.h"

#include "engine/scene/SceneObject.h"

#include <charconv>

namespace Loomwork::Modules::Shared
{
void BaseDisplay::OnValidate()
{
    if (!text) text = Owner().GetComponent<Engine::Text>();
}

void BaseDisplay::OnCreate()
{
    OnValidate();
}

void BaseDisplay::UpdateText(std::string_view txt)
{
    Engine::Text* label = text.Get();
    if (!label) return;
    // Built in place, so a label whose capacity suffices is not reallocated.
    std::string& out = label->text;
    // The label is overwritten before txt is read, so txt must not be a view of the label's own
    // string.
    out.assign(prefix);
    out.append(txt);
    out.append(suffix);
}

void BaseDisplay::UpdateNumber(int value)
{
    char buffer[16];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    (void)error;
    UpdateText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}
} // namespace Loomwork::Modules::Shared
