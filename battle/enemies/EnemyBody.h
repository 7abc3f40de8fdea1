#pragma once

#include "engine/animation/Material.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace Engine
{
class Renderer;
}

namespace Kestrune::World
{
// An extra body part of an enemy that takes the death look on the "OnDie" broadcast of the Health above.
class EnemyBody : public Engine::Component
{
public:
    Engine::Ref<Engine::Renderer> skinnedMeshRenderer;
    // The part's shared material after death.
    Engine::Material dieMaterial;

    bool OnMessage(std::string_view message, const Engine::MessageArg& arg) override;
};
} // namespace Kestrune::World
