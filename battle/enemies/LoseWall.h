#pragma once

#include "engine/scene/Component.h"

#include <string_view>

namespace Kestrune::World
{
// The trigger volume at the end of the lanes: a collider tagged "Enemy" that enters it loses the game.
class LoseWall : public Engine::Component
{
public:
    static constexpr std::string_view EnemyTag = "Enemy";

protected:
    void OnTriggerEntered(Engine::Collider& other) override;
};
} // namespace Kestrune::World
