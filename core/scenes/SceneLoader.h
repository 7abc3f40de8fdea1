#pragma once

#include "core/ISetup.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <string_view>

namespace Engine
{
class CanvasGroup;
class TweenHandle;
} // namespace Engine

namespace Loomwork::Modules::SceneLoaderSystem
{
class FadeInAnimation;
class FadeOutAnimation;

// Every scene change after the first goes through this framework service: it blocks input with a
// full-screen overlay, covers the screen (an alpha fade of the overlay, or the growing circle of a
// FadeInAnimation beside it), starts the asynchronous load, uncovers (an alpha fade, or the shrinking
// circle of a FadeOutAnimation beside it), makes the overlay inert again and calls back. All fades run
// on unscaled time, so loading works while the game is paused. A new request abandons the load under
// way (its remaining steps and callback never run; a fade it started plays on).
//
// Choices: without a canvas group the loader warns at setup and loads without fades.
class SceneLoader : public Engine::Component, public Core::ISetup
{
public:
    using Callback = std::function<void()>;

    // The full-screen overlay.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    // Cover with the FadeInAnimation beside the loader, when there is one.
    bool useCustomFadeAnimation = true;
    // Seconds of the plain cover fade (0 to 1).
    float fadeInDuration = 0.5f;
    // Seconds of the plain uncover fade (0 to 1).
    float fadeOutDuration = 0.5f;

    // The loader that was set up last; null before setup and once it is freed.
    static SceneLoader* Instance() { return s_instance.Get(); }

    // Makes the overlay invisible and inert and finds the fade components on the loader's object.
    void Setup(Core::LoomworkManager& loomworkManager) override;

    // Loads by scene name; `callback` (may be empty) runs once, after the uncover.
    void LoadScene(std::string_view sceneName, Callback callback = {});
    // Loads by build index.
    void LoadScene(int sceneIndex, Callback callback = {});
    // Loads the active scene again, by its build index.
    void ReloadCurrentScene(Callback callback = {});

    // A load routine is running (from the request until after the callback).
    bool IsLoading() const { return _loading; }

private:
    // Loads `sceneName`, or the build index `sceneIndex` when the name is empty.
    Engine::Routine IELoadScene(std::string sceneName, int sceneIndex, Callback callback);
    void Begin(std::string sceneName, int sceneIndex, Callback callback);
    void SetOverlay(bool blocking);
    Engine::TweenHandle FadeOverlay(float to, float duration);

    static inline Engine::Ref<SceneLoader> s_instance;

    Engine::Ref<FadeInAnimation> _fadeInAnimation;
    Engine::Ref<FadeOutAnimation> _fadeOutAnimation;
    bool _loading = false;
};
} // namespace Loomwork::Modules::SceneLoaderSystem
