#pragma once

#include "app/EngineServices.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"

// The drawing benchmarks' start: the repository's Game scene loaded into `runtime` with the command's
// engine services, its screen `width` x `height` game pixels (0: the input's default). False when the
// scene does not load.
inline bool LoadDrawingScene(Engine::Runtime& runtime, int width = 0, int height = 0)
{
    Kestrune::App::StartEngineServices(runtime, KESTRUNE_ASSETS_DIR);
    if (width > 0 && height > 0) runtime.Service<Engine::Input>().SetScreenSize(width, height);
    return runtime.Scenes().LoadSceneNow("Game");
}
