/*
 * Scales the element between a captured resting scale and a share of it. An accepted pointer down
 * sets _held, and pointer up acts only while it is set, so a release after a refused press starts
 * no tween.
 */
#include "ui/controls/PressedLook.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace Loomwork::UI
{
namespace
{
const auto registration = Engine::ComponentType<PressedLook>("PressedLook")
                              .Field("pressedScale", &PressedLook::pressedScale)
                              .Field("pressSeconds", &PressedLook::pressSeconds)
                              .Field("releaseSeconds", &PressedLook::releaseSeconds);
} // namespace

void PressedLook::OnPointerDown(const Engine::PointerEventData&)
{
    if (const Engine::Button* button = Owner().GetComponent<Engine::Button>();
        button && !button->IsInteractable())
        return;
    Engine::Transform& t = GetTransform();
    // Captured only at the start of a press. A second pointer down while held would otherwise take
    // the shrunken scale as the resting one: from 0.92 it would aim at 0.8464, and the release
    // would return to 0.92.
    if (!_held) _restScale = t.LocalScale();
    _held = true;
    Engine::Tweens::Scale(t, _restScale * pressedScale, pressSeconds)
        .SetEase(Engine::Ease::OutQuad)
        .SetUnscaled(true);
}

void PressedLook::OnPointerUp(const Engine::PointerEventData&)
{
    // Interactability is not asked again here, so a button disabled during the press still springs
    // back.
    if (!_held) return;
    _held = false;
    Engine::Tweens::Scale(GetTransform(), _restScale, releaseSeconds)
        .SetEase(Engine::Ease::OutBack)
        .SetUnscaled(true);
}
} // namespace Loomwork::UI
