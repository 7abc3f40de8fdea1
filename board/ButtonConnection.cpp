/*
 * Casts rays from the connection's own position along its forward axis, one to test for a collider
 * in a mask and a longer one to fetch the button it strikes.
 */
#include "board/ButtonConnection.h"

#include "board/GameButton.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Kestrune::Core
{
namespace
{
const auto registration = Engine::ComponentType<ButtonConnection>("ButtonConnection");
} // namespace

bool ButtonConnection::HasConnection(Engine::LayerMask mask) const
{
    const Engine::Transform& t = GetTransform();
    // A collider 0.3 away is missed here yet still within reach of TryGetConnectedButton.
    return Engine::Physics::Raycast(t.Position(), t.Forward(), TestDistance, mask);
}

bool ButtonConnection::TryGetConnectedButton(Engine::LayerMask mask, GameButton*& gameButton) const
{
    // Cleared first so a miss leaves the caller with null.
    gameButton = nullptr;
    const Engine::Transform& t = GetTransform();
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(t.Position(), t.Forward(), hit, SearchDistance, mask)) return false;
    gameButton = hit.collider->Owner().GetComponent<GameButton>();
    return gameButton != nullptr;
}
} // namespace Kestrune::Core
