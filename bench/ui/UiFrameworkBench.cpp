/*
 * Measures interface pieces inside whole runtime frames: looping animations, a touch overlay, an
 * animated menu and a wallet display. Each benchmark builds its own Screen, hangs elements under
 * the canvas, then drives them through input, a menu call or a wallet change and lets StepFrame
 * carry the effect through. The menu and wallet runs keep their object inactive while its
 * components are wired, and activate it only when all references are set.
 */
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modules/wallets/Wallet.h"
#include "ui/animation/FadeAnimationItem.h"
#include "ui/animation/MoveAnimationLoop.h"
#include "ui/animation/RotateAnimationLoop.h"
#include "ui/animation/ScaleAnimationItem.h"
#include "ui/animation/ScaleAnimationLoop.h"
#include "ui/displays/WalletDisplay.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuAnimation.h"
#include "ui/menus/MenuManager.h"
#include "ui/overlay/CreativePointer.h"

#include <benchmark/benchmark.h>
#include <string>

namespace
{
using namespace Engine;
using namespace Loomwork;

// A live scene with one screen canvas.
struct Screen
{
    // The order of these members matters: they are initialised from top to bottom, and each
    // reference below is obtained from the runtime or from the scene it owns.
    Runtime runtime;
    Input& input = runtime.Service<Input>();
    TweenEngine& tweens = runtime.Service<TweenEngine>();
    Scene& scene = runtime.Scenes().CreateScene("Bench");
    SceneObject& canvas = scene.CreateObject("Canvas");

    Screen() { canvas.AddComponent<Canvas>(); }
    // Sets only the size and leaves the other layout fields at their defaults. Callers reach the
    // new object through Owner() to add components.
    RectTransform& Element(SceneObject& parent, const std::string& name, Vector2 size)
    {
        SceneObject& o = parent.CreateChild(name);
        auto& rect = o.AddComponent<RectTransform>();
        rect.sizeDelta = size;
        return rect;
    }
};

// One frame of `count` sine loops (a third each of move on interface elements, rotate, scale).
void BM_AnimationLoopsFrame(benchmark::State& state)
{
    Screen s;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
    {
        RectTransform& rect = s.Element(s.canvas, "Swing", {50, 50});
        // Both registered counts divide by three, so the kinds are equally many: 30 gives ten of
        // each, with i = 4 becoming a rotation.
        switch (i % 3)
        {
        case 0:
            rect.Owner().AddComponent<Modules::AnimationSystem::MoveAnimationLoop>();
            break;
        case 1:
            rect.Owner().AddComponent<Modules::AnimationSystem::RotateAnimationLoop>();
            break;
        default:
            rect.Owner().AddComponent<Modules::AnimationSystem::ScaleAnimationLoop>();
            break;
        }
    }
    // Run untimed so that the loops' first frame is not part of the measurement.
    s.runtime.StepFrame();
    for (auto _ : state)
        s.runtime.StepFrame();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AnimationLoopsFrame)->Arg(30)->Arg(300);

// One frame of the touch overlay with three marks while a finger drags across the screen (a press
// every 10th frame).
void BM_TouchOverlayFrame(benchmark::State& state)
{
    Screen s;
    SceneObject& root = s.Element(s.canvas, "Overlay", {1080, 1920}).Owner();
    auto& overlay = root.AddComponent<Modules::CreativeSystem::CreativePointer>();
    RectTransform& pointer = s.Element(root, "Pointer", {64, 64});
    overlay.pointer = &pointer.Owner().AddComponent<CanvasGroup>();
    for (int i = 0; i < 3; ++i)
        overlay.clicks.emplace_back(&s.Element(root, "Mark", {40, 40}).Owner().AddComponent<Image>());
    int frame = 0;
    for (auto _ : state)
    {
        // The finger moves one pixel a frame. Presses fall on frames 0, 10, 20 and releases on 9,
        // 19, 29, so each press is released before the next. The jump back to x = 0 at frame 1000
        // lands on a press, not in the middle of a drag.
        const Vector2 at{static_cast<float>(frame % 1000), 500};
        if (frame % 10 == 0)
            s.input.PushPointerDown(at);
        else if (frame % 10 == 9)
            s.input.PushPointerUp(at);
        else
            s.input.PushPointerMove(at);
        s.runtime.StepFrame();
        ++frame;
    }
}
BENCHMARK(BM_TouchOverlayFrame);

// Opening and closing an animated menu by name, each followed by the frames until its sequence ends:
// a fade of the panel and a scale of a box, joined in one sequence.
void BM_AnimatedMenuOpenClose(benchmark::State& state)
{
    Screen s;
    SceneObject& root = s.Element(s.canvas, "Menus", {1080, 1920}).Owner();
    root.SetActive(false);
    auto& manager = root.AddComponent<UI::MenuSystem::MenuManager>();
    SceneObject& panel = s.Element(root, "Pause", {1080, 1920}).Owner();
    panel.AddComponent<CanvasGroup>();
    panel.AddComponent<UI::MenuSystem::Menu>().menuName = "Pause";
    auto& fade = panel.AddComponent<Modules::AnimationSystem::FadeAnimationItem>();
    // Both items are left to the menu's sequences instead of playing by themselves when the root
    // is activated.
    fade.playAtStart = false;
    fade.duration = 0.1f;
    RectTransform& box = s.Element(panel, "Box", {600, 400});
    auto& grow = box.Owner().AddComponent<Modules::AnimationSystem::ScaleAnimationItem>();
    grow.target = &box;
    grow.playAtStart = false;
    grow.duration = 0.1f;
    auto& animation = panel.AddComponent<UI::MenuSystem::MenuAnimation>();
    animation.openAnimation = {&fade, &grow};
    // Closing reuses the fade item but not the scale, so the two halves of a pass do different
    // work.
    animation.closeAnimation = {&fade};
    root.SetActive(true);
    for (auto _ : state)
    {
        manager.TryOpen("Pause");
        // Must cover the 0.1 s animations: at 1/60 s a frame they need six frames, leaving two
        // spare. Longer durations need more frames here, or the close would begin during the
        // opening.
        for (int i = 0; i < 8; ++i)
            s.runtime.StepFrame();
        manager.TryClose("Pause");
        for (int i = 0; i < 8; ++i)
            s.runtime.StepFrame();
    }
}
// One iteration is a full open and close, 16 frames in all.
BENCHMARK(BM_AnimatedMenuOpenClose);

// A wallet add reaching a display that writes "x<balance>" and punches its icon.
void BM_WalletDisplayUpdate(benchmark::State& state)
{
    Screen s;
    Modules::WalletSystem::Wallet wallet;
    SceneObject& o = s.Element(s.canvas, "Money", {300, 80}).Owner();
    o.SetActive(false);
    o.AddComponent<Text>();
    auto& display = o.AddComponent<Modules::WalletSystem::WalletDisplay>();
    display.wallet = &wallet;
    display.prefix = "x";
    display.animateWhenUpdated = true;
    // The icon is a sibling under the canvas, not a child of the display, so switching the
    // display's object off leaves it active.
    display.iconToAnimate = &s.Element(s.canvas, "Icon", {50, 50}).GetTransform();
    o.SetActive(true);
    for (auto _ : state)
    {
        // The balance changes on every pass, so the display has new text to write each time.
        wallet.Add(1);
        s.runtime.StepFrame();
    }
    // The wallet is declared after the screen and so destroyed before it, while the display still
    // points to it. The object is switched off here while both are alive.
    o.SetActive(false);
}
BENCHMARK(BM_WalletDisplayUpdate);
} // namespace
