/*
 * Runs each scene change as one routine: block input, cover, request the load, uncover, release
 * input, call back. The public load methods all reduce to a name or a build index and meet in
 * Begin, which stops the routine under way before it starts the next. Setup has to run first,
 * since it hides the overlay and looks up the fade components the routine chooses from.
 */
#include "core/scenes/SceneLoader.h"

#include "core/scenes/FadeInAnimation.h"
#include "core/scenes/FadeOutAnimation.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/WaitForTween.h"
#include "engine/ui/CanvasGroup.h"

namespace Loomwork::Modules::SceneLoaderSystem
{
namespace
{
const auto registration = Engine::ComponentType<SceneLoader>("SceneLoader")
                              .Field("canvasGroup", &SceneLoader::canvasGroup)
                              .Field("useCustomFadeAnimation", &SceneLoader::useCustomFadeAnimation)
                              .Field("fadeInDuration", &SceneLoader::fadeInDuration)
                              .Field("fadeOutDuration", &SceneLoader::fadeOutDuration);
} // namespace

void SceneLoader::Setup(Core::LoomworkManager&)
{
    s_instance = this;
    if (Engine::CanvasGroup* overlay = canvasGroup.Get())
        overlay->alpha = 0.0f;
    else
        Engine::Log::Warning("SceneLoader: no canvas group is set; scenes load without a cover");
    SetOverlay(false);
    _fadeInAnimation = Owner().GetComponent<FadeInAnimation>();
    _fadeOutAnimation = Owner().GetComponent<FadeOutAnimation>();
}

void SceneLoader::LoadScene(std::string_view sceneName, Callback callback)
{
    // Copies the name, since the routine goes on after this call returns and cannot rely on the
    // caller's view.
    Begin(std::string(sceneName), -1, std::move(callback));
}

void SceneLoader::LoadScene(int sceneIndex, Callback callback)
{
    Begin({}, sceneIndex, std::move(callback));
}

void SceneLoader::ReloadCurrentScene(Callback callback)
{
    Engine::Scene* active = Engine::Runtime::Current().Scenes().ActiveScene();
    // Without an active scene the index passed on is -1.
    Begin({}, active ? active->BuildIndex() : -1, std::move(callback));
}

void SceneLoader::Begin(std::string sceneName, int sceneIndex, Callback callback)
{
    StopAllRoutines();
    // A stopped routine never reaches its own reset of the flag, so it is cleared here, also for
    // the early return below.
    _loading = false;
    if (!IsActiveAndEnabled())
    {
        Engine::Log::Warning("SceneLoader: the loader is not active; the scene is not loaded");
        return;
    }
    _loading = true;
    StartRoutine(IELoadScene(std::move(sceneName), sceneIndex, std::move(callback)));
}

void SceneLoader::SetOverlay(bool blocking)
{
    if (Engine::CanvasGroup* overlay = canvasGroup.Get())
    {
        overlay->interactable = blocking;
        overlay->blocksRaycasts = blocking;
    }
}

Engine::TweenHandle SceneLoader::FadeOverlay(float to, float duration)
{
    Engine::CanvasGroup* overlay = canvasGroup.Get();
    if (!overlay) return {};
    // Starts from the present alpha, not from a fixed 0 or 1: a cover requested at alpha 0.4 goes
    // from 0.4 to 1, still over the full duration.
    return Engine::Tweens::Float(overlay->alpha, to, duration, overlay).SetUnscaled(true);
}

Engine::Routine SceneLoader::IELoadScene(std::string sceneName, int sceneIndex, Callback callback)
{
    SetOverlay(true);

    Engine::TweenHandle cover;
    if (useCustomFadeAnimation && _fadeInAnimation)
        cover = _fadeInAnimation->Animate();
    else
        cover = FadeOverlay(1.0f, fadeInDuration);
    co_await Engine::WaitForTween{cover};

    // Not awaited: the new scene goes live whenever the engine finishes, normally during the uncover.
    Engine::SceneManager& scenes = Engine::Runtime::Current().Scenes();
    // An empty name is the mark that the two index-based requests leave, so the index decides.
    if (sceneName.empty())
        scenes.LoadSceneAsync(sceneIndex);
    else
        scenes.LoadSceneAsync(sceneName);

    Engine::TweenHandle uncover;
    if (_fadeOutAnimation)
        uncover = _fadeOutAnimation->Animate();
    else
        uncover = FadeOverlay(0.0f, fadeOutDuration);
    co_await Engine::WaitForTween{uncover};

    // Input is released and IsLoading() is already false when the callback runs.
    SetOverlay(false);
    _loading = false;
    if (callback) callback();
}
} // namespace Loomwork::Modules::SceneLoaderSystem
