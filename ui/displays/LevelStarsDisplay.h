#pragma once

#include "core/IGameStateListener.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace Engine
{
class Image;
}

namespace Loomwork::Modules::LevelsSystem
{
class LevelData;

// Shows the stars of the level just won on a row of star images: when a game starts it remembers
// the level being played, and when that game is won it colours the first LevelStars() images (read
// after the win has been recorded) with earnedColor and the rest with missingColor. It listens to the
// action bus while enabled, so it sits on an object that stays active during play (the menus' root)
// and points at images inside the win panel.
class LevelStarsDisplay : public Engine::Component, public Core::IGameActionListener
{
public:
    // The star images, in order.
    std::vector<Engine::Ref<Engine::Image>> stars;
    Engine::Color earnedColor = Engine::Color::White();
    Engine::Color missingColor{0.45f, 0.47f, 0.55f, 0.5f};

    void OnGameAction(Core::GameAction action) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(int earned);

    std::shared_ptr<LevelData> _level;
};
} // namespace Loomwork::Modules::LevelsSystem
