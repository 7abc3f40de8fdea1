#include "app/EngineServices.h"

#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraDirector.h"
#include "engine/core/Runtime.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenEngine.h"

namespace Kestrune::App
{
void StartEngineServices(Engine::Runtime& runtime, const std::string& assetsDir)
{
    runtime.Service<Engine::Input>();
    runtime.Service<Engine::Gestures>();
    runtime.Service<Engine::TweenEngine>();
    runtime.Service<Engine::CameraDirector>();
    // Headless runs stay on the silent back end; the window opens a device before any scene loads.
    runtime.Service<Engine::AudioSystem>().SetAssetRoot(assetsDir);
}
} // namespace Kestrune::App
