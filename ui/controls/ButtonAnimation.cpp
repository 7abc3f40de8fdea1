/*
 * Turns pointer enter, click and exit into tweens on the element's own transform. The handlers
 * share no state: enter and exit aim at fixed scales, whatever scale the element has at that
 * moment.
 */
#include "ui/controls/ButtonAnimation.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace Loomwork::UI
{
namespace
{
const auto registration = Engine::ComponentType<ButtonAnimation>("ButtonAnimation");
} // namespace

void ButtonAnimation::OnPointerEnter(const Engine::PointerEventData&)
{
    Engine::Tweens::Scale(GetTransform(), Engine::Vector3{1.1f, 1.1f, 1.1f}, 0.2f)
        .SetEase(Engine::Ease::OutBack)
        .SetUnscaled(true);
}

void ButtonAnimation::OnPointerClick(const Engine::PointerEventData&)
{
    Engine::Tweens::PunchScale(GetTransform(), Engine::Vector3{0.1f, 0.1f, 0.1f}, 0.2f, 10, 1.0f)
        .SetUnscaled(true);
}

void ButtonAnimation::OnPointerExit(const Engine::PointerEventData&)
{
    // Returns to the fixed scale 1 rather than a remembered one, so the element is expected to
    // rest at 1.
    Engine::Tweens::Scale(GetTransform(), Engine::Vector3::One(), 0.2f)
        .SetEase(Engine::Ease::InBack)
        .SetUnscaled(true);
}
} // namespace Loomwork::UI
