#include "app/EngineServices.h"

#include "engine/camera/CameraDirector.h"
#include "engine/core/Runtime.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"

namespace Kestrune::App
{
void StartEngineServices(Engine::Runtime& runtime)
{
    runtime.Service<Engine::Input>();
    runtime.Service<Engine::Gestures>();
    runtime.Service<Engine::CameraDirector>();
}
} // namespace Kestrune::App
