#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Component.h"
#include "gameplay/health/Health.h"
#include "gameplay/health/IHealthListener.h"

namespace Loomwork::Gameplay
{
// Base of a game character that stands on the ground and can be hurt. Each frame a sphere of
// feetRadius at the character's position is tested against groundLayer; the first frame on the
// ground after being airborne calls Land() (the character starts airborne). It moves nothing
// itself: the speeds and gravity are for derived characters.
class Character : public Engine::Component, public IHealthListener, public IDamageable
{
public:
    // Movement speed for derived characters, units per second.
    float moveSpeed = 5.0f;
    // Turning speed for derived characters.
    float rotateSpeed = 10.0f;
    // What counts as ground (bit n = layer n); nothing by default.
    Engine::LayerMask groundLayer = 0;
    // Radius of the ground test sphere, in units (offered from 0 to 1).
    float feetRadius = 0.2f;
    // Gravity for derived characters, units per second squared.
    float gravity = -20.0f;
    // The character's health; editor-set, or the one on the character's own object at creation.
    Engine::Ref<Health> health;

    bool IsGrounded() const { return _isGrounded; }

    Health* GetHealth() final;
    // The base class ignores hits; derived characters decide what one does.
    void Damage(const DamageData& damageData) override { (void)damageData; }
    void OnDamage(const DamageData& data) override { (void)data; }
    void OnDie(const DamageData& data) override { (void)data; }
    void OnRevive() override {}
    void OnHeal(int healAmount) override { (void)healAmount; }

protected:
    void OnCreate() override;
    void OnFrame() override;
    // Called once at each touchdown; the base logs "Land".
    virtual void Land();
    void SetGrounded(bool grounded);

private:
    bool _isGrounded = false;
};
} // namespace Loomwork::Gameplay
