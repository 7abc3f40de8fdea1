/*
 * Drives cannons directly through Charge and reads the outcome from the fill bar, the projectiles
 * and the scene. A charge starts at the button touching the connect point, follows the line of
 * clicked buttons behind it and sums their values, and the cannon type decides whether that sum
 * fires at once or fills the bar first. The later tests follow one shot from the muzzle through
 * its recoil and count the heap allocations of repeated shots. NewShots reports each projectile
 * once, so reading it after every charge ties shots to the charge that fired them.
 */
#include "battle/cannons/Cannon.h"
#include "battle/hud/CustomSlider.h"
#include "engine/effects/FloatingNumber.h"
#include "engine/effects/FloatingNumbers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "tests/battle/cannons/CannonFixture.h"
#include "tests/support/AllocationCounter.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <functional>

using BattleTesting::CannonTest;
using Kestrune::Core::GameButton;
using Kestrune::World::Cannon;
using Kestrune::World::Projectile;
using Type = Cannon::CannonType;
using Buttons = std::vector<GameButton*>;

// A filling cannon fires the value of the charge that reaches the maximum, not the collected sum.
// With a maximum of 20, charges 5, 5, 5 bring the bar to 0.75; the next 8 makes 23, so a shot of 8
// leaves and the fill returns to 0 with nothing carried over. A charge of 0 leaves a filling
// cannon silent, while an automatic one still fires a shot of 0.
TEST_F(CannonTest, FillArithmetic)
{
    // Each charge is the value of the one clicked button touching the cannon.
    const struct
    {
        Type type;
        int maxFill;
        std::vector<int> charges;
        std::vector<float> bar;              // after each charge
        std::vector<std::vector<int>> shots; // fired by each charge
        int fillAfter;
    } cases[] = {
        {Type::FillShoot, 20, {5, 5, 5, 8}, {0.25f, 0.5f, 0.75f, 0}, {{}, {}, {}, {8}}, 0},
        {Type::FillShoot, 20, {20}, {0}, {{20}}, 0},
        {Type::FillShoot, 20, {10, 10, 4}, {0.5f, 0, 0.2f}, {{}, {10}, {}}, 4},
        {Type::FillShoot, 20, {25, 30}, {0, 0}, {{25}, {30}}, 0},
        {Type::FillShoot, 1, {3, 1}, {0, 0}, {{3}, {1}}, 0},
        {Type::FillShoot, 20, {0, 0}, {0, 0}, {{}, {}}, 0},
        {Type::AutoShoot, 20, {5, 0, 7}, {0, 0, 0}, {{5}, {0}, {7}}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(fmt::format("max {} charges {}", c.maxFill, fmt::join(c.charges, ",")));
        Cannon& cannon = MakeCannon(c.type, 0.0f, c.maxFill);
        GameButton& touching = MakeButton(0, 0, -1);
        for (std::size_t i = 0; i < c.charges.size(); ++i)
        {
            // The same button serves every charge of a case; rewriting its value is enough because
            // the cannon reads it anew on each charge.
            touching.buttonValue = c.charges[i];
            cannon.Charge({&touching});
            EXPECT_FLOAT_EQ(cannon.fillSlider->Value(), c.bar[i]) << "charge " << i;
            EXPECT_EQ(NewShots(), c.shots[i]) << "charge " << i;
        }
        EXPECT_EQ(cannon.FillAmount(), c.fillAfter);
        EXPECT_EQ(cannon.fillSlider->Owner().ActiveSelf(), c.type == Type::FillShoot);
        // The next case builds its cannon and button at the same spot, so this pair has to be gone
        // by then or the old button could be the one found.
        Engine::Destroy(cannon.Owner());
        Engine::Destroy(touching.Owner());
        Step();
    }
}

TEST_F(CannonTest, TheChargeSumsTheClickedButtonsOnTheLineOnly)
{
    Cannon& cannon = MakeCannon(Type::AutoShoot);
    GameButton& touching = MakeButton(5, 0, -1);
    GameButton& second = MakeButton(5, 0, -2);
    GameButton& third = MakeButton(10, 0, -3);
    MakeButton(20, 0, -4);                             // on the line, not clicked
    GameButton& aside = MakeButton(40, 1, -2);         // clicked, beside the line
    GameButton& otherLayer = MakeButton(80, 0, -5, 7); // clicked, on the line, another layer
    // The third button comes before the second here, so the result must not depend on the group
    // being sorted by distance.
    const Buttons group{&touching, &aside, &third, &second, &otherLayer};

    const Buttons line = cannon.GetAllConnectedGameButtonsInBack(group);
    EXPECT_EQ(line.size(), 3u);
    for (GameButton* b : {&touching, &second, &third})
        EXPECT_NE(std::find(line.begin(), line.end(), b), line.end());
    cannon.Charge(group);
    EXPECT_EQ(NewShots(), (std::vector<int>{20}));

    cannon.Charge({&touching});
    EXPECT_EQ(NewShots(), (std::vector<int>{5})) << "the touching button alone fires its own value";
    // An empty group leaves a sum of 0, and an automatic cannon fires even then.
    cannon.Charge({});
    EXPECT_EQ(NewShots(), (std::vector<int>{0}));
}

// Each of the nine buttons is worth 1, so the damage equals the number counted: those at z = -1 to
// -7 are taken, and -8 and -9 are dropped.
TEST_F(CannonTest, TheLineCountsAtMostSevenCrossings)
{
    Cannon& cannon = MakeCannon(Type::AutoShoot);
    Buttons group;
    for (int i = 1; i <= 9; ++i)
        group.push_back(&MakeButton(1, 0, static_cast<float>(-i)));
    EXPECT_EQ(cannon.GetAllConnectedGameButtonsInBack(group).size(), 7u);
    cannon.Charge(group);
    EXPECT_EQ(NewShots(), (std::vector<int>{7}));
}

TEST_F(CannonTest, TheConnectedButtonTouchesTheConnectPointWithinHalfAUnit)
{
    const struct
    {
        // The connect point is at z = -0.3 and a button's face lies 0.45 in front of its centre. A
        // button at -1.2 has its face at -0.75, which is 0.45 away and in reach; one at -1.3 has
        // it at -0.85, which is 0.55 away and too far.
        float z;
        int layer;
        bool child; // the collider sits on a child of the button
        bool found;
    } cases[] = {
        {-1.0f, 6, false, true},  // face at 0.25
        {-1.2f, 6, false, true},  // face at 0.45
        {-1.3f, 6, false, false}, // face at 0.55
        {-1.0f, 7, false, false}, // another layer
        {-1.0f, 6, true, true},   // the button is found above the collider
        {1.0f, 6, false, false},  // behind the connect point
    };
    Cannon& cannon = MakeCannon(Type::AutoShoot);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(fmt::format("z {:g} layer {} child {}", c.z, c.layer, c.child));
        GameButton& button = MakeButton(5, 0, c.z, c.layer);
        Engine::SceneObject* holder = &button.Owner();
        if (c.child)
        {
            // With the button's own collider removed, the box on the child is the one left to
            // touch, so the button can be found only by searching upwards from the collider.
            Engine::Destroy(*button.Owner().GetComponent<Engine::BoxCollider>());
            Make(
                "Cap",
                [&](Engine::SceneObject& o)
                {
                    o.SetLayer(c.layer);
                    o.AddComponent<Engine::BoxCollider>().size = {0.9f, 0.5f, 0.9f};
                    o.GetTransform().SetLocalPosition({0, 0.25f, 0});
                },
                holder);
        }
        GameButton* found = nullptr;
        EXPECT_EQ(cannon.TryGetConnectedGameButton(found), c.found);
        // On failure the output pointer must still be null, so a caller never picks up a stale
        // button.
        EXPECT_EQ(found, c.found ? &button : nullptr);
        Engine::Destroy(*holder);
        Step();
    }
}

TEST_F(CannonTest, AShotFliesFromTheMuzzleShowsItsDamageAndRecoils)
{
    Cannon& cannon = MakeCannon(Type::AutoShoot, 2.0f);
    cannon.projectileSpeed = 8.0f;
    GameButton& touching = MakeButton(12, 2, -1);
    cannon.Charge({&touching});

    const std::vector<Projectile*> shots = LiveProjectiles();
    ASSERT_EQ(shots.size(), 1u);
    const Projectile& p = *shots[0];
    EXPECT_EQ(p.DamageAmount(), 12);
    EXPECT_TRUE(p.IsAlive());
    const Engine::Vector3 start = p.GetTransform().Position();
    // The cannon stands at x = 2, so a start taken in local instead of world space would show up
    // here as 0.
    EXPECT_NEAR(start.x, 2.0f, 1e-5f);
    EXPECT_NEAR(start.y, 0.4f, 1e-5f);
    EXPECT_NEAR(start.z, 0.6f, 1e-5f);
    EXPECT_NEAR(p.GetTransform().Forward().z, 1.0f, 1e-5f);
    EXPECT_NEAR(p.rb->velocity.z, 8.0f, 1e-5f);

    std::vector<Engine::FloatingNumber*> numbers;
    runtime.Scenes().FindAll(numbers);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_FLOAT_EQ(numbers[0]->Value(), 12.0f);
    EXPECT_NEAR(numbers[0]->GetTransform().Position().z, 0.6f, 1e-5f);

    const Engine::Transform& body = *cannon.cannonBody;
    EXPECT_FLOAT_EQ(body.LocalScale().z, 0.6f) << "the recoil starts from 0.6 at once";
    StepSeconds(0.5f);
    // In half a second at 8 units per second the shot covers 4 units, from 0.6 to 4.6. The
    // tolerance of 0.2 is a little more than one frame of flight, 8 / 60 = 0.13.
    EXPECT_NEAR(p.GetTransform().Position().z, 0.6f + 8.0f * 0.5f, 0.2f);
    EXPECT_EQ(body.LocalScale(), Engine::Vector3::One());
}

TEST_F(CannonTest, WarmShotsAllocateNothingBeyondTheirPoolSpawns)
{
    Cannon& cannon = MakeCannon(Type::AutoShoot);
    // The maximum of 1000 keeps this cannon from firing: the 16 warming charges and 6 measured
    // ones of 4 add up to 88. What is measured on it is therefore filling alone.
    Cannon& filler = MakeCannon(Type::FillShoot, 1.0f, 1000);
    // Both groups are built up front, because a braced list at the call would construct a vector
    // and its allocation would count against the cannon.
    const Buttons first{&MakeButton(4, 0, -1)};
    const Buttons second{&MakeButton(4, 1, -1)};
    auto& numbers = runtime.Service<Engine::FloatingNumbers>();
    const Engine::Vector3 muzzle = cannon.spawnPoint->Position();
    // Six shots, each in its own frame, then the numbers end and the projectiles go back to the pool.
    auto volley = [&](const std::function<void()>& shot)
    {
        // Read after the callable has been converted to std::function for this call, so any
        // allocation of that conversion stays out of the result.
        const std::size_t before = Testing::AllocationCount();
        for (int i = 0; i < 6; ++i)
        {
            shot();
            Step();
        }
        StepSeconds(1.0f);
        projectilePool->DespawnAll();
        Step();
        return Testing::AllocationCount() - before;
    };
    auto shoot = [&] { cannon.Charge(first); };
    // What the pools alone cost for the same spawns: the engine's activation of a copy.
    auto spawnOnly = [&]
    {
        // Mirrors what one shot takes from the pools, a projectile and a floating number of 4 at
        // the muzzle, so the difference between the two volleys is the cannon's own cost.
        projectilePool->Spawn(muzzle);
        numbers.Spawn(cannon.damagePopup, 4.0f, muzzle);
    };
    // Warm: every copy of both pools (16 projectiles, 16 numbers) is spawned once; tween slots grow.
    for (int i = 0; i < 16; ++i)
    {
        cannon.Charge(first);
        filler.Charge(second);
        Step();
    }
    StepSeconds(1.0f);
    projectilePool->DespawnAll();
    // One unmeasured run of each volley, so that whatever grows on first use has grown. The
    // comparison below needs this for both, since the order in which its two arguments are
    // evaluated is not fixed.
    volley(shoot);
    volley(spawnOnly);

    const std::size_t fillBefore = Testing::AllocationCount();
    for (int i = 0; i < 6; ++i)
    {
        filler.Charge(second);
        Step();
    }
    EXPECT_EQ(Testing::AllocationCount() - fillBefore, 0u) << "filling the bar allocates nothing";
    EXPECT_EQ(volley(shoot), volley(spawnOnly)) << "a shot allocates nothing of its own";
    EXPECT_FALSE(log.Contains("ObjectPool", Engine::LogLevel::Warning)) << "no pool had to grow";
}
