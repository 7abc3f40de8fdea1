#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine
{
class SceneLoadOperation;
class Slider;
class Text;
} // namespace Engine

namespace Loomwork::Core
{
// Sits in the first scene beside the framework manager. Before its first frame it picks the first
// game scene (a fixed name, or the current level's scene) and loads it straight through the engine,
// showing the progress on a slider with an "NN / 100" caption; no overlay, no fade.
// The caption is brought up to date again at the end of every frame, after the engine's load step: the
// frame drawn just before the game scene replaces the splash shows "100 / 100".
// Choice: a load that fails (unknown scene) leaves the application on the splash scene, as does a
// missing framework manager; the engine's error line names the scene.
class SplashScreen : public Engine::Component
{
public:
    enum class SplashScreenBehaviour : std::int32_t
    {
        // Load customSceneName.
        CustomScene = 0,
        // Load the current level's scene (the main scene in one-scene mode).
        NextLevel = 1
    };

    SplashScreenBehaviour behaviour = SplashScreenBehaviour::NextLevel;
    // Scene loaded by CustomScene.
    std::string customSceneName = "Game";
    // Show the progress slider (its value and the caption are updated either way).
    bool useSlider = true;
    Engine::Ref<Engine::Slider> slider;
    // Progress caption, "0 / 100" to "100 / 100".
    Engine::Ref<Engine::Text> sliderText;

    // The caption for a load progress as the engine reports it (0 to 0.9 while loading).
    static std::string Caption(float engineProgress);

protected:
    void OnStart() override;
    void OnDisable() override;

private:
    Engine::Routine IELoadScene(std::string sceneName);
    void ShowProgress(float engineProgress);

    // The load under way, read again at the end of each frame; 0: no hook.
    std::shared_ptr<Engine::SceneLoadOperation> _load;
    std::uint64_t _endFrameHook = 0;
};
} // namespace Loomwork::Core
