#pragma once

#include "engine/assets/Template.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Transform;
}

namespace Kestrune::Core
{
class GameButton;
class PoolManager;
} // namespace Kestrune::Core

namespace Kestrune::UI
{
class CustomSlider;
}

namespace Kestrune::World
{
// Turns clicks on the merge board into shots. Its connect point is a marker whose forward axis points
// from the cannon into the board; a click group holding the button that touches the connect point
// charges the cannon, which sums the values of the group's buttons on its line and fires at once
// (AutoShoot) or fills its bar and fires when the bar is full (FillShoot). A shot takes a projectile
// from the pool manager's pool, shows its damage as a floating number and makes the body recoil.
class Cannon : public Engine::Component
{
public:
    enum class CannonType : std::int32_t
    {
        // Every charge fires one shot; the fill bar is hidden.
        AutoShoot = 0,
        // Charges fill the bar; a shot fires when it is full, with the damage of that charge only.
        FillShoot = 1
    };

    // Longest distance, world units, from the connect point to the button that touches it.
    static constexpr float ConnectDistance = 0.5f;
    // Length of the cannon's line into the board, world units, and the most crossings it counts.
    static constexpr float LineLength = 10.0f;
    static constexpr int LineHitCapacity = 7;
    // The recoil: local z scale of the body from RecoilFrom back to 1 over RecoilDuration seconds.
    static constexpr float RecoilFrom = 0.6f;
    static constexpr float RecoilDuration = 0.2f;

    // Start of the line into the board; its forward axis gives the direction.
    Engine::Ref<Engine::Transform> connectPoint;
    // Layer of game-button colliders.
    Engine::LayerMask buttonLayer = 0;
    // Muzzle: shots start at its position and fly along its forward axis.
    Engine::Ref<Engine::Transform> spawnPoint;
    // World units per second.
    float projectileSpeed = 10.0f;
    // The part that recoils.
    Engine::Ref<Engine::Transform> cannonBody;
    // Floating-number template showing each shot's damage; may be unset.
    Engine::Template damagePopup;
    CannonType cannonType = CannonType::FillShoot;
    // Charge that fills the bar.
    int maxFill = 20;
    // The fill bar; shown for FillShoot, hidden for AutoShoot before the first frame.
    Engine::Ref<Kestrune::UI::CustomSlider> fillSlider;

    // The game button touching the connect point (on the hit collider's object or above it).
    bool TryGetConnectedGameButton(Kestrune::Core::GameButton*& gameButton) const;
    // Charges the cannon with a click group (each button once). Called by the cannon pass, at most once
    // per cannon per click step.
    void Charge(const std::vector<Kestrune::Core::GameButton*>& allButtonsClicked);
    // The buttons of `allButtonsClicked` that the cannon's line crosses, in the order the physics
    // reports them (not by distance), each once; at most LineHitCapacity crossings are looked at.
    std::vector<Kestrune::Core::GameButton*>
    GetAllConnectedGameButtonsInBack(const std::vector<Kestrune::Core::GameButton*>& allButtonsClicked) const;
    // The same into `out` (cleared first), allocating nothing once `out` has grown.
    void GetAllConnectedGameButtonsInBack(const std::vector<Kestrune::Core::GameButton*>& allButtonsClicked,
                                          std::vector<Kestrune::Core::GameButton*>& out) const;
    // Charge gathered since the bar was last full.
    int FillAmount() const { return _fillAmount; }

protected:
    void OnStart() override;

private:
    void Shoot(int damage);

    Engine::Ref<Kestrune::Core::PoolManager> _poolManager;
    int _fillAmount = 0;
    std::vector<Kestrune::Core::GameButton*> _lineButtons; // scratch of Charge
};
} // namespace Kestrune::World
