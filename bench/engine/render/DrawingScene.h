#pragma once

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonSceneSource.h"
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

// The drawing benchmarks' start: the repository's Game scene loaded into `runtime` with the services a
// drawn frame reads, its screen `width` x `height` game pixels (0: the input's default). False when the
// scene does not load.
inline bool LoadDrawingScene(Engine::Runtime& runtime, int width = 0, int height = 0)
{
    auto& assets = runtime.Service<Engine::AssetDatabase>();
    assets.SetRoot(KESTRUNE_ASSETS_DIR);
    runtime.Scenes().SetSource(std::make_unique<Engine::JsonSceneSource>(assets));
    Engine::Input& input = runtime.Service<Engine::Input>();
    if (width > 0 && height > 0) input.SetScreenSize(width, height);
    runtime.Service<Engine::Gestures>();
    runtime.Service<Engine::LayoutSystem>();
    runtime.Service<Engine::EventSystem>();
    runtime.Service<Engine::PhysicsWorld>();
    runtime.Service<Engine::TweenEngine>();
    runtime.Service<Engine::CameraDirector>();
    return runtime.Scenes().LoadSceneNow("Game");
}
