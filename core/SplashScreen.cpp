/*
 * Picks the first game scene and loads it while showing the engine's progress on a slider and a
 * caption. OnStart settles the scene name and starts IELoadScene, which keeps the load in a member
 * so that an end-of-frame hook can read it as well. The routine and the hook both draw through
 * ShowProgress. The hook captures a raw this pointer, so OnDisable has to remove it.
 */
#include "core/SplashScreen.h"

#include "core/LoomworkManager.h"
#include "core/levels/LevelsManager.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Loomwork::Core
{
namespace
{
const Engine::EnumNames<SplashScreen::SplashScreenBehaviour>
    behaviours({{SplashScreen::SplashScreenBehaviour::CustomScene, "CustomScene"},
                {SplashScreen::SplashScreenBehaviour::NextLevel, "NextLevel"}});

const auto registration = Engine::ComponentType<SplashScreen>("SplashScreen")
                              .Field("behaviour", &SplashScreen::behaviour)
                              .Field("customSceneName", &SplashScreen::customSceneName)
                              .Field("useSlider", &SplashScreen::useSlider)
                              .Field("slider", &SplashScreen::slider)
                              .Field("sliderText", &SplashScreen::sliderText);

// The engine's progress stops here until the new scene goes live.
constexpr float LoadedProgress = 0.9f;

float Fraction(float engineProgress)
{
    // The comparison is negated because comparing NaN gives false, which sends it down this branch
    // with zero and negative values.
    if (!(engineProgress > 0.0f)) return 0.0f; // NaN too
    // Stretches 0 to 0.9 over 0 to 1: 0.45 gives 0.5, while 1.0 would give about 1.11 and is
    // capped at 1.
    return std::min(engineProgress / LoadedProgress, 1.0f);
}
} // namespace

std::string SplashScreen::Caption(float engineProgress)
{
    // Rounds to the nearest whole number instead of truncating: progress 0.6 is a fraction of
    // about 0.667 and reads "67 / 100".
    return fmt::format("{} / 100", std::lround(Fraction(engineProgress) * 100.0f));
}

void SplashScreen::OnStart()
{
    if (Engine::Slider* bar = slider.Get())
    {
        // Matches the range Fraction returns, whatever range the slider had before.
        bar->SetMinValue(0.0f);
        bar->SetMaxValue(1.0f);
        bar->Owner().SetActive(useSlider);
    }
    if (!LoomworkManager::Instance())
    {
        Engine::Log::Error(
            "No LoomworkManager in the scene, please insure you have an instance of loomwork in "
            "the splashScreen");
        return;
    }
    std::string sceneName = customSceneName;
    if (behaviour == SplashScreenBehaviour::NextLevel)
    {
        using Modules::LevelsSystem::LevelsManager;
        LevelsManager* levels = LevelsManager::Instance();
        if (!levels)
        {
            Engine::Log::Error("SplashScreen: no LevelsManager was set up; the first level cannot be chosen");
            return;
        }
        sceneName = levels->UseOneScene() ? levels->MainSceneName() : levels->GetCurrentLevel()->LevelName();
    }
    // The routine takes the name by value, so the string lives in the coroutine and outlasts this
    // method; a reference would dangle once the routine is suspended.
    StartRoutine(IELoadScene(std::move(sceneName)));
}

void SplashScreen::ShowProgress(float engineProgress)
{
    // The slider and the caption are optional separately; with one unset, the other is still
    // updated.
    if (Engine::Slider* bar = slider.Get()) bar->SetValue(Fraction(engineProgress));
    if (Engine::Text* caption = sliderText.Get()) caption->text = Caption(engineProgress);
}

void SplashScreen::OnDisable()
{
    if (_endFrameHook != 0) Engine::Runtime::Current().RemoveHook(_endFrameHook);
    // Zeroing the handle keeps a second OnDisable from removing the hook again and lets a later
    // load add a new one.
    _endFrameHook = 0;
    _load.reset();
}

Engine::Routine SplashScreen::IELoadScene(std::string sceneName)
{
    Engine::Runtime& runtime = Engine::Runtime::Current();
    // This local pointer keeps the operation alive for the loop below even after OnDisable resets
    // the member.
    const std::shared_ptr<Engine::SceneLoadOperation> load = runtime.Scenes().LoadSceneAsync(sceneName);
    // The routine runs before the frame's load step, so on its own it would show the last progress
    // (0.9, "100 / 100") only in the frame that replaces the splash, which is never drawn.
    _load = load;
    if (_endFrameHook == 0)
        _endFrameHook = runtime.AddHook(Engine::Runtime::Phase::EndFrame,
                                        [this]
                                        {
                                            // Reads the member at each call, so the hook shows
                                            // nothing once the load is done or has been dropped.
                                            if (_load && !_load->IsDone()) ShowProgress(_load->Progress());
                                        });
    while (!load->IsDone())
    {
        ShowProgress(load->Progress());
        co_await Engine::NextFrame{};
    }
}
} // namespace Loomwork::Core
