/*
 * Checks that a warmed-up interface runs its frames without an allocation. One scene with the
 * animated and input-driven parts is built under a single root and goes live when that root is
 * activated, after its references and lists have been filled. A scripted round of 20 frames then
 * feeds it pointer events, menu requests, wallet changes and slider values. Two rounds run before
 * the allocation count is read and two identical ones after, and the count must not have moved.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "modules/wallets/Wallet.h"
#include "tests/support/AllocationCounter.h"
#include "tests/ui/InterfaceFixture.h"
#include "ui/animation/FadeAnimationItem.h"
#include "ui/animation/MoveAnimationLoop.h"
#include "ui/animation/RotateAnimationLoop.h"
#include "ui/animation/ScaleAnimationItem.h"
#include "ui/animation/ScaleAnimationLoop.h"
#include "ui/controls/LwSlider.h"
#include "ui/displays/WalletDisplay.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuAnimation.h"
#include "ui/menus/MenuManager.h"
#include "ui/overlay/CreativePointer.h"

using namespace Engine;
using namespace Loomwork;
using InterfaceTesting::InterfaceFixture;

// The per-frame and per-event paths of the interface, once warm: sine loops, the touch overlay with
// a dragging finger, an animated menu opening and closing, a wallet display punching its icon and a
// percentage slider being dragged.
TEST_F(InterfaceFixture, WarmInterfaceFramesAllocateNothing)
{
    SceneObject& root = Element("Root", 0, 0, 1080, 1920).Owner();
    for (int i = 0; i < 3; ++i)
    {
        SceneObject& o = Element("Swing", 0, 0, 10, 10, &root).Owner();
        o.SetActive(true);
        o.AddComponent<Modules::AnimationSystem::MoveAnimationLoop>();
        o.AddComponent<Modules::AnimationSystem::RotateAnimationLoop>();
        o.AddComponent<Modules::AnimationSystem::ScaleAnimationLoop>();
    }
    auto& overlay = root.AddComponent<Modules::CreativeSystem::CreativePointer>();
    RectTransform& pointer = Element("Pointer", 0, 0, 64, 64, &root);
    pointer.Owner().SetActive(true);
    overlay.pointer = &pointer.Owner().AddComponent<CanvasGroup>();
    // Two marks match the two presses in a round, so the overlay goes through its whole list once
    // per round and both marks have been used before counting starts.
    for (int i = 0; i < 2; ++i)
    {
        RectTransform& mark = Element("Mark", 0, 0, 40, 40, &root);
        overlay.clicks.emplace_back(&mark.Owner().AddComponent<Image>());
    }

    auto& manager = root.AddComponent<UI::MenuSystem::MenuManager>();
    SceneObject& panel = Element("Pause", 0, 0, 1080, 1920, &root).Owner();
    panel.SetActive(true);
    panel.AddComponent<CanvasGroup>();
    panel.AddComponent<UI::MenuSystem::Menu>().menuName = "Pause";
    auto& fade = panel.AddComponent<Modules::AnimationSystem::FadeAnimationItem>();
    fade.playAtStart = false;
    fade.duration = 0.1f;
    RectTransform& box = Element("Box", 0, 0, 600, 400, &panel);
    box.Owner().SetActive(true);
    auto& grow = box.Owner().AddComponent<Modules::AnimationSystem::ScaleAnimationItem>();
    grow.target = &box;
    grow.playAtStart = false;
    grow.duration = 0.1f;
    auto& animation = panel.AddComponent<UI::MenuSystem::MenuAnimation>();
    // The fade is shared by both lists while the box only grows on opening, so a round runs one
    // sequence of two items and one of a single item.
    animation.openAnimation = {&fade, &grow};
    animation.closeAnimation = {&fade};

    Modules::WalletSystem::Wallet wallet;
    SceneObject& money = Element("Money", 0, 1800, 300, 80, &root).Owner();
    money.AddComponent<Text>();
    auto& display = money.AddComponent<Modules::WalletSystem::WalletDisplay>();
    display.wallet = &wallet;
    display.prefix = "x";
    display.animateWhenUpdated = true;
    display.iconToAnimate = &box.GetTransform();

    SceneObject& track = Element("Volume", 100, 100, 400, 40, &root).Owner();
    Slider& slider = track.AddComponent<Slider>();
    auto& volume = track.AddComponent<UI::LwSlider>();
    volume.currentValueText = &track.CreateChild("Value").AddComponent<Text>();
    Activate(root);

    auto round = [&]
    {
        // Each frame queues exactly one pointer event: presses at frames 0 and 10, releases at 9
        // and 19, moves in between. A round ends with the finger up, so the next can begin with a
        // press.
        for (int frame = 0; frame < 20; ++frame)
        {
            const Vector2 at{static_cast<float>(100 + 10 * frame), 600};
            if (frame % 10 == 0)
                input.PushPointerDown(at);
            else if (frame % 10 == 9)
                input.PushPointerUp(at);
            else
                input.PushPointerMove(at);
            if (frame == 2) manager.TryOpen("Pause");
            if (frame == 12) manager.TryClose("Pause");
            // Frames 0, 5, 10 and 15 add 0, 5, 10 and 15, so the balance rises by 30 each round
            // and the label has new numbers to show in the counted rounds too.
            if (frame % 5 == 0) wallet.Add(frame);
            slider.SetValue(static_cast<float>(frame % 7) / 7.0f);
            Frame();
        }
    };
    round();
    round();
    const std::size_t before = Testing::AllocationCount();
    round();
    round();
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
}
