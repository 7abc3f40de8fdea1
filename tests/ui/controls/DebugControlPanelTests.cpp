/*
 * Checks that adding the panel component leaves its object active only when the scene's manager
 * has debugControl switched on.
 */
#include "core/LoomworkManager.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "ui/controls/DebugControlPanel.h"

#include <gtest/gtest.h>

TEST(DebugControlPanel, ShowsOnlyWhenTheDebugControlsAreOn)
{
    for (const bool debugControl : {false, true})
    {
        Engine::Runtime runtime;
        Engine::Scene& scene = runtime.Scenes().CreateScene("S");
        Engine::SceneObject& manager = scene.CreateObject("Loomwork");
        // The manager stays inactive until debugControl is set, so its component comes alive with
        // the flag already decided, before the panel is added.
        manager.SetActive(false);
        manager.AddComponent<Loomwork::Core::LoomworkManager>().debugControl = debugControl;
        manager.SetActive(true);
        Engine::SceneObject& panel = scene.CreateObject("Debug");
        panel.AddComponent<Loomwork::UI::DebugControlPanel>();
        EXPECT_EQ(panel.ActiveSelf(), debugControl) << debugControl;
    }
}
