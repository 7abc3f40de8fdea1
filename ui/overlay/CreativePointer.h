#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <cstdint>
#include <vector>

namespace Loomwork::Modules::CreativeSystem
{
// Draws the player's touches over the game, on a screen canvas: a pointer graphic that follows the
// finger (and, with showOnlyWhenHold, fades in while the primary button is held and out when it is
// released), and a ring mark at every press that springs from scale 0 to clickMaxScale over 1 s while
// its colour goes from opaque white to fadeOutColor over 0.5 s (the tween library's default ease,
// real time). The marks are used in turn and never hidden by the component.
//
// Both per-frame rates multiply the physics step length, not the frame time, so the pointer closes
// the same share of the way each frame at any frame rate and also while the game is paused (with the
// 0.02 s step and the defaults, 0.4 of the remaining distance and fade per frame).
// Positions are screen pixels: an element is moved by its drawn pivot (the engine ignores the
// Transform's position below a canvas); its Transform's z moves towards 0.
class CreativePointer : public Engine::Component
{
public:
    // Fade the pointer in while the primary button is held and out when it is released.
    bool showOnlyWhenHold = true;
    // Rate of that fade, per second of physics step.
    float fadeSpeed = 20.0f;
    // Rate at which the pointer follows the finger, per second of physics step.
    float moveSpeed = 20.0f;
    // The pointer graphic.
    Engine::Ref<Engine::CanvasGroup> pointer;
    // Show a mark at every press.
    bool showClicks = true;
    // The marks, used in turn.
    std::vector<Engine::Ref<Engine::Image>> clicks;
    // The colour a mark fades to.
    Engine::Color fadeOutColor{1.0f, 1.0f, 1.0f, 1.0f};
    // The scale a mark grows to.
    float clickMaxScale = 5.0f;
    // Per-axis factor applied to the pointer's screen position.
    Engine::Vector2 axis{1.0f, 1.0f};
    // Added after `axis`, pixels.
    Engine::Vector2 offset{0.0f, 0.0f};

    // The mark the next press uses.
    std::int32_t ClickIndex() const { return _clickIndex; }

protected:
    void OnFrame() override;
    // Kills the tweens of every mark.
    void OnDisable() override;

private:
    void ShowClick(Engine::Vector2 screen);

    std::int32_t _clickIndex = 0;
};
} // namespace Loomwork::Modules::CreativeSystem
