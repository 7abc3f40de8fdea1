/*
 * Finds a screen point that really touches a given button, by proposing points on its top and
 * testing each with the player's own kind of cast. TryAim projects the candidates and drops those
 * off the screen, and HitsButton decides whether the cast meets this button first.
 */
#include "app/bot/BotAim.h"

#include "app/input/ScreenTargets.h"
#include "board/GameButton.h"
#include "board/PlayerController.h"
#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <iterator>

namespace Kestrune::App
{
// Candidates are tried in order and the first that passes wins, so the visual's centre is
// preferred. The output point is written only on success.
bool BotAim::TryAim(const Player::PlayerController& player, const Core::GameButton& button,
                    Engine::LayerMask mask, float margin, Engine::Vector2& point)
{
    const Engine::Vector3 pivot = button.GetTransform().Position();
    const Engine::BoxCollider* collider = button.boxCollider.Get();
    const float top = collider ? collider->center.y + collider->size.y * 0.5f : 0.0f;
    Engine::Vector3 candidates[8];
    std::size_t count = 0;
    candidates[count++] = pivot + button.MiddlePoint() + Engine::Vector3{0.0f, top, 0.0f};
    if (collider)
        candidates[count++] = pivot + collider->center + Engine::Vector3{0.0f, collider->size.y * 0.5f, 0.0f};
    for (const Engine::Ref<Engine::Transform>& cell : button.checkPoints)
        if (cell && count < std::size(candidates))
            candidates[count++] = pivot + cell->LocalPosition() + Engine::Vector3{0.0f, top, 0.0f};
    for (std::size_t i = 0; i < count; ++i)
    {
        Engine::Vector2 p;
        // Points that do not project or lie too near the edge are dropped before a cast is spent
        // on them.
        if (!ScreenTargets::TryGetWorldPoint(candidates[i], p) || !ScreenTargets::IsOnScreen(p, margin))
            continue;
        if (HitsButton(player, p, button, mask))
        {
            point = p;
            return true;
        }
    }
    return false;
}

bool BotAim::HitsButton(const Player::PlayerController& player, Engine::Vector2 point,
                        const Core::GameButton& button, Engine::LayerMask mask)
{
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return false;
    Engine::RaycastHit hit;
    if (!Engine::Physics::SphereCast(camera->ScreenPointToRay(point), player.radius, hit,
                                     Player::PlayerController::CastDistance, mask) ||
        !hit.collider)
        return false;
    // The collider may sit on a child object, so the button is looked up through the parents and
    // compared by address.
    return hit.collider->Owner().GetComponentInParent<Core::GameButton>() == &button;
}
} // namespace Kestrune::App
