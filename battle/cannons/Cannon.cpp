/*
 * Charge finds the clicked buttons on the cannon's line, sums their values and, depending on the
 * cannon type, passes the sum straight to Shoot or gathers it in the fill amount first. Shoot
 * depends on the pool manager that OnStart looks up, so OnStart has to run before the first
 * charge. TryGetConnectedGameButton is a separate short-range query that leaves the cannon's state
 * alone.
 */
#include "battle/cannons/Cannon.h"

#include "battle/cannons/PoolManager.h"
#include "battle/cannons/Projectile.h"
#include "battle/hud/CustomSlider.h"
#include "board/GameButton.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/effects/FloatingNumbers.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <array>

namespace Kestrune::World
{
namespace
{
// Initialising this constant registers the component, so no function here has to do it. Each
// string is paired with the member it names, and a new public field needs its own entry to be
// registered.
const auto registration = Engine::ComponentType<Cannon>("Cannon")
                              .Field("connectPoint", &Cannon::connectPoint)
                              .Field("buttonLayer", &Cannon::buttonLayer)
                              .Field("spawnPoint", &Cannon::spawnPoint)
                              .Field("projectileSpeed", &Cannon::projectileSpeed)
                              .Field("cannonBody", &Cannon::cannonBody)
                              .Field("damagePopup", &Cannon::damagePopup)
                              .Field("cannonType", &Cannon::cannonType)
                              .Field("maxFill", &Cannon::maxFill)
                              .Field("fillSlider", &Cannon::fillSlider);
const Engine::EnumNames<Cannon::CannonType> cannonTypeNames({{Cannon::CannonType::AutoShoot, "AutoShoot"},
                                                             {Cannon::CannonType::FillShoot, "FillShoot"}});

using Kestrune::Core::GameButton;

// Searches upwards from the collider's object, so the collider may sit on a child of the button. A
// null collider gives null.
GameButton* ButtonOf(const Engine::Collider* collider)
{
    return collider ? collider->Owner().GetComponentInParent<GameButton>() : nullptr;
}
} // namespace

void Cannon::OnStart()
{
    _poolManager = Kestrune::Core::PoolManager::Instance();
    if (fillSlider) fillSlider->Owner().SetActive(cannonType == CannonType::FillShoot);
}

bool Cannon::TryGetConnectedGameButton(GameButton*& gameButton) const
{
    gameButton = nullptr;
    if (!connectPoint) return false;
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(connectPoint->Position(), connectPoint->Forward(), hit, ConnectDistance,
                                  buttonLayer))
        return false;
    // A collider on the button layer may have no button above it, so success depends on this
    // lookup and not on the hit alone.
    gameButton = ButtonOf(hit.collider);
    return gameButton != nullptr;
}

std::vector<GameButton*>
Cannon::GetAllConnectedGameButtonsInBack(const std::vector<GameButton*>& allButtonsClicked) const
{
    std::vector<GameButton*> buttons;
    GetAllConnectedGameButtonsInBack(allButtonsClicked, buttons);
    return buttons;
}

void Cannon::GetAllConnectedGameButtonsInBack(const std::vector<GameButton*>& allButtonsClicked,
                                              std::vector<GameButton*>& out) const
{
    out.clear();
    if (!connectPoint) return;
    // Fixed storage on the stack keeps the query free of heap allocation; its size is what limits
    // the crossings looked at.
    std::array<Engine::RaycastHit, LineHitCapacity> hits;
    const int count = Engine::Physics::RaycastNonAlloc(
        Engine::Ray(connectPoint->Position(), connectPoint->Forward()), hits, LineLength, buttonLayer);
    for (int i = 0; i < count; ++i)
    {
        GameButton* button = ButtonOf(hits[static_cast<std::size_t>(i)].collider);
        if (!button) continue;
        // The line can also cross buttons outside the click group; those add nothing to the
        // charge.
        if (std::find(allButtonsClicked.begin(), allButtonsClicked.end(), button) == allButtonsClicked.end())
            continue;
        // One button can be hit through several colliders; keeping it once stops its value from
        // being summed twice.
        if (std::find(out.begin(), out.end(), button) == out.end()) out.push_back(button);
    }
}

void Cannon::Charge(const std::vector<GameButton*>& allButtonsClicked)
{
    // The member vector keeps its capacity between charges, and the call clears it first, so
    // nothing carries over from the last charge.
    GetAllConnectedGameButtonsInBack(allButtonsClicked, _lineButtons);
    int damage = 0;
    for (const GameButton* button : _lineButtons)
        damage += button->ButtonValue();
    if (cannonType == CannonType::AutoShoot)
    {
        Shoot(damage);
        return;
    }
    _fillAmount += damage;
    if (fillSlider) fillSlider->SetValue(static_cast<float>(_fillAmount) / static_cast<float>(maxFill));
    if (_fillAmount < maxFill) return;
    // The bar empties completely and any excess is dropped. With maxFill 20 and 18 gathered, a
    // charge of 5 reaches 23, resets the amount to 0 and fires a shot of 5 damage.
    _fillAmount = 0;
    if (fillSlider) fillSlider->SetValue(0.0f);
    // The shot carries this charge only; what filled the bar before is spent.
    Shoot(damage);
}

void Cannon::Shoot(int damage)
{
    if (!spawnPoint) return;
    const Engine::Vector3 position = spawnPoint->Position();
    Kestrune::Core::PoolManager* pools = _poolManager.Get();
    Engine::ObjectPool* pool = pools ? pools->ProjectilePool() : nullptr;
    // Returning here also skips the damage number and the recoil, so a lost shot shows no sign of
    // firing.
    if (!pool)
    {
        Engine::Log::Warning("Cannon \"" + Owner().Name() + "\": no projectile pool; the shot is lost");
        return;
    }
    // Spawn may yield no projectile; the damage number and the recoil below still play then.
    if (Projectile* projectile = pool->Spawn<Projectile>(position, spawnPoint->Rotation()))
        projectile->Shoot(position, spawnPoint->Forward(), projectileSpeed, damage);
    if (damagePopup.IsSet())
        Engine::Runtime::Current().Service<Engine::FloatingNumbers>().Spawn(
            damagePopup, static_cast<float>(damage), position);
    if (Engine::Transform* body = cannonBody.Get())
    {
        // The scale jumps to RecoilFrom and eases back to 1. OutBack runs past its target before
        // settling, which gives the body a slight bounce.
        Engine::Tweens::ScaleZ(*body, 1.0f, RecoilDuration)
            .SetFrom(RecoilFrom)
            .SetEase(Engine::Ease::OutBack)
            .OnComplete(
                [target = Engine::Ref<Engine::Transform>(body)]
                {
                    if (Engine::Transform* t = target.Get()) t->SetLocalScale(Engine::Vector3::One());
                });
    }
}
} // namespace Kestrune::World
