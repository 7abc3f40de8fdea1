/*
 * Sets up a runtime's services for a game run, all fed from one assets folder. The Service calls
 * whose results are dropped are there for their effect: they make the service at that point, and
 * the sequence sets the order of the frame hooks. Moving a line can therefore change what a frame
 * sees, such as gestures running before the frame's input.
 */
#include "app/EngineServices.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonSceneSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraDirector.h"
#include "engine/core/Runtime.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutSystem.h"

#include <memory>

namespace Kestrune::App
{
void StartEngineServices(Engine::Runtime& runtime, const std::string& assetsDir)
{
    Engine::AssetDatabase& assets = runtime.Service<Engine::AssetDatabase>();
    assets.SetRoot(assetsDir);
    // Follows SetRoot, so the source is built on a database that already knows its folder.
    runtime.Scenes().SetSource(std::make_unique<Engine::JsonSceneSource>(assets));
    runtime.Service<Engine::Input>();
    runtime.Service<Engine::Gestures>();
    runtime.Service<Engine::LayoutSystem>();
    runtime.Service<Engine::EventSystem>();
    runtime.Service<Engine::PhysicsWorld>();
    runtime.Service<Engine::TweenEngine>();
    runtime.Service<Engine::CameraDirector>();
    // Headless runs stay on the silent back end; the window opens a device before any scene loads.
    runtime.Service<Engine::AudioSystem>().SetAssetRoot(assetsDir);
}
} // namespace Kestrune::App
