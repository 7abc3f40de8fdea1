#pragma once
// Shared set-up of the popup suites: the framework manager argument of Setup, the global debug
// switch, and a fade item on a popup's canvas group.

#include "core/LoomworkManager.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/ui/InterfaceFixture.h"
#include "ui/animation/FadeAnimationItem.h"

namespace InterfaceTesting
{
// The framework manager's debug switch outlives runtimes; PopupFixture clears it after each test.
struct DebugSwitch : Loomwork::Core::LoomworkManager
{
    static void Set(bool on) { s_debugMode = on; }
};

// The argument Setup takes; no service reads it.
inline Loomwork::Core::LoomworkManager& SetupArgument()
{
    static Loomwork::Core::LoomworkManager manager;
    return manager;
}

class PopupFixture : public InterfaceFixture
{
protected:
    void TearDown() override { DebugSwitch::Set(false); }

    // A linear fade from 0 to 1 over `seconds` on a canvas group of `o`, not played on enabling.
    static Loomwork::Modules::AnimationSystem::FadeAnimationItem& AddFade(Engine::SceneObject& o,
                                                                          float seconds)
    {
        auto& group = o.AddComponent<Engine::CanvasGroup>();
        auto& fade = o.AddComponent<Loomwork::Modules::AnimationSystem::FadeAnimationItem>();
        fade.canvasGroup = &group;
        fade.duration = seconds;
        fade.ease = Engine::Ease::Linear;
        fade.playAtStart = false;
        return fade;
    }
    static float Alpha(const Engine::SceneObject& o) { return o.GetComponent<Engine::CanvasGroup>()->alpha; }
};
} // namespace InterfaceTesting
