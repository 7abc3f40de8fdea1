#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Kestrune::Core
{
// The battle's bridge to the framework's game manager for winning and losing. One per battle scene.
class LevelManager : public Engine::Component
{
public:
    // The newest level manager; null once it is freed (it lives and dies with its scene).
    static LevelManager* Instance() { return s_instance.Get(); }
    int ExecutionOrder() const override { return -30; }

    // GameManager::Lose; the game manager refuses it, with its warning, outside play.
    void LoseGame();
    // GameManager::WinGame; refused likewise outside play.
    void WinGame();

protected:
    void OnCreate() override;

private:
    static inline Engine::Ref<LevelManager> s_instance;
};
} // namespace Kestrune::Core
