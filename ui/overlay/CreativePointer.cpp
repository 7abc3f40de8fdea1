/*
 * Each frame eases the pointer graphic's alpha and position towards what Input reports, and starts
 * a mark on a press. Rate turns a speed per second into the share of the gap closed in one frame.
 * ShowClick walks through the marks with _clickIndex, which carries over between presses, and aims
 * both tweens of a mark at its Graphic, the key by which OnDisable kills them.
 */
#include "ui/overlay/CreativePointer.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "ui/animation/ScreenPosition.h"

#include <algorithm>
#include <cmath>

namespace Loomwork::Modules::CreativeSystem
{
namespace
{
const auto registration = Engine::ComponentType<CreativePointer>("CreativePointer")
                              .Field("showOnlyWhenHold", &CreativePointer::showOnlyWhenHold)
                              .Field("fadeSpeed", &CreativePointer::fadeSpeed)
                              .Field("moveSpeed", &CreativePointer::moveSpeed)
                              .Field("pointer", &CreativePointer::pointer)
                              .Field("showClicks", &CreativePointer::showClicks)
                              .Field("clicks", &CreativePointer::clicks)
                              .Field("fadeOutColor", &CreativePointer::fadeOutColor)
                              .Field("clickMaxScale", &CreativePointer::clickMaxScale)
                              .Field("axis", &CreativePointer::axis)
                              .Field("offset", &CreativePointer::offset);

// The clamp keeps a high speed from overshooting: with a 0.02 s step, 20 gives 0.4, while 60 would
// give 1.2 and is held at 1, landing on the target.
float Rate(float perSecond, float step)
{
    return std::clamp(perSecond * step, 0.0f, 1.0f);
}
} // namespace

namespace
{
// Screen pixels under which the pointer counts as on the finger.
constexpr float RestDistance = 0.01f;
} // namespace

void CreativePointer::OnFrame()
{
    Engine::Runtime& runtime = Engine::Runtime::Current();
    const Engine::Input& input = runtime.Service<Engine::Input>();
    const float step = runtime.Clock().FixedDeltaTime();
    const Engine::Vector2 screen = input.PointerPosition();

    if (Engine::CanvasGroup* group = pointer.Get())
    {
        if (showOnlyWhenHold)
        {
            const float held = input.IsPrimaryHeld() ? 1.0f : 0.0f;
            // With a share of 0.4, a press takes the alpha from 0 to 0.4, 0.64, then 0.784.
            group->alpha += (held - group->alpha) * Rate(fadeSpeed, step);
        }
        using Modules::AnimationSystem::ScreenPosition;
        Engine::SceneObject& graphic = group->Owner();
        const Engine::Vector3 position = ScreenPosition::Get(graphic);
        // With axis (0.5, 1) and offset (10, 0), a finger at (200, 300) puts the target at (110,
        // 300).
        const Engine::Vector3 target{screen.x * axis.x + offset.x, screen.y * axis.y + offset.y, 0.0f};
        // At rest on the finger it stays put: a move re-lays the canvas out.
        const Engine::Vector3 gap = target - position;
        if (std::fabs(gap.x) > RestDistance || std::fabs(gap.y) > RestDistance ||
            std::fabs(gap.z) > RestDistance)
            ScreenPosition::Set(graphic, position + gap * Rate(moveSpeed, step));
    }

    if (showClicks && input.WasPrimaryPressed()) ShowClick(screen);
}

void CreativePointer::ShowClick(Engine::Vector2 screen)
{
    if (clicks.empty()) return;
    // `clicks` is public and may have shrunk since the last press, so the stored index is checked
    // before use.
    if (_clickIndex < 0 || _clickIndex >= static_cast<std::int32_t>(clicks.size())) _clickIndex = 0;
    Engine::Image* mark = clicks[static_cast<std::size_t>(_clickIndex)].Get();
    // Advanced before the null check, so an empty entry costs one press its mark and does not
    // block the presses after it.
    if (++_clickIndex >= static_cast<std::int32_t>(clicks.size())) _clickIndex = 0;
    if (!mark) return;

    mark->Owner().SetActive(true);
    // Colour tweens are aimed at the graphic (the kill target UiTweens gives them).
    const Engine::Graphic* target = mark;
    // A mark can come round again within its 1 s of growth; without the kill, old and new tweens
    // would drive it together.
    Engine::Tweens::Kill(target);
    Modules::AnimationSystem::ScreenPosition::Set(mark->Owner(),
                                                  {screen.x, screen.y, mark->GetTransform().Position().z});
    // The scale tween is aimed at the mark too, so one kill stops both.
    Engine::Tweens::Scale(mark->GetTransform(), Engine::Vector3::One() * clickMaxScale, 1.0f)
        .SetFrom(Engine::Vector3::Zero())
        .SetUnscaled(true)
        .SetTarget(target);
    Engine::UiTweens::ColorTo(*mark, fadeOutColor, 0.5f).SetFrom(Engine::Color::White()).SetUnscaled(true);
}

// A mark stopped halfway is not reset here; its next press starts it again from scale 0 and white.
void CreativePointer::OnDisable()
{
    for (const Engine::Ref<Engine::Image>& click : clicks)
        if (const Engine::Graphic* mark = click.Get()) Engine::Tweens::Kill(mark);
}
} // namespace Loomwork::Modules::CreativeSystem
