#pragma once

#include "battle/cannons/Cannon.h"
#include "battle/cannons/PoolManager.h"
#include "battle/cannons/Projectile.h"
#include "board/GameButton.h"
#include "engine/pool/ObjectPool.h"
#include "tests/battle/BattleFixture.h"

#include <set>
#include <vector>

namespace BattleTesting
{
// Game buttons sit on layer 6 at whole-number cells of the board plane (z < 0); cannons stand at z = 0
// with their connect point 0.3 in front facing -z and their muzzle at z = 0.6 facing +z. A button at
// z = -1 touches the connect point (its collider's face is 0.25 away).
class CannonTest : public BattleTest
{
protected:
    static constexpr int ButtonLayer = 6;

    CannonTest();

    Kestrune::Core::GameButton& MakeButton(int value, float x, float z, int layer = ButtonLayer);
    Kestrune::World::Cannon& MakeCannon(Kestrune::World::Cannon::CannonType type, float x = 0.0f,
                                        int maxFill = 20);
    // Projectiles alive now that no earlier call reported, in the order found; as their damage.
    std::vector<int> NewShots();
    std::vector<Kestrune::World::Projectile*> LiveProjectiles();

    Kestrune::Core::PoolManager* pools = nullptr;
    Engine::ObjectPool* projectilePool = nullptr;
    Engine::ObjectPool* impactPool = nullptr;

private:
    std::set<const Kestrune::World::Projectile*> _seen;
};
} // namespace BattleTesting
