/*
 * Checks how button clicks become cannon charges when they pass through a ButtonsManager instead
 * of going straight to a cannon. The tests place cannons and buttons, let the manager build its
 * pass, then click and advance a frame, because a click only queues a group and the charge comes
 * with the step. The results are read from new projectiles and from the fill amount of the
 * cannons. Cannons have to exist before the manager, since the pass works with those it found when
 * it was made.
 */
#include "battle/cannons/CannonPass.h"
#include "board/ButtonsManager.h"
#include "tests/battle/cannons/CannonFixture.h"

using BattleTesting::CannonTest;
using Kestrune::Core::ButtonsManager;
using Kestrune::Core::GameButton;
using Kestrune::World::Cannon;
using Kestrune::World::CannonPass;
using Type = Cannon::CannonType;

namespace
{
class CannonPassTest : public CannonTest
{
protected:
    ButtonsManager& MakeManager()
    {
        ButtonsManager* made = nullptr;
        Make("Board", [&](Engine::SceneObject& o) { made = &o.AddComponent<ButtonsManager>(); });
        return *made;
    }
};
} // namespace

TEST_F(CannonPassTest, EveryButtonsManagerGetsTheBattlesPassWithTheCannonsOfTheScene)
{
    Cannon& a = MakeCannon(Type::AutoShoot, 0);
    Cannon& b = MakeCannon(Type::FillShoot, 2);
    ButtonsManager& manager = MakeManager();
    auto* pass = dynamic_cast<CannonPass*>(manager.CannonPass());
    // A fatal check, because the lines below dereference the pass; the cast gives null when the
    // manager holds no pass or one of another type.
    ASSERT_NE(pass, nullptr);
    ASSERT_EQ(pass->Cannons().size(), 2u);
    EXPECT_EQ(pass->Cannons()[0].Get(), &a);
    EXPECT_EQ(pass->Cannons()[1].Get(), &b);
}

TEST_F(CannonPassTest, ATapChargesOnlyTheCannonsTouchingItsGroupAtTheNextTweenUpdate)
{
    MakeCannon(Type::AutoShoot, 0);
    Cannon& idle = MakeCannon(Type::AutoShoot, 2);
    GameButton& tapped = MakeButton(6, 0, -1);
    MakeButton(9, 2, -1); // touches the second cannon, never clicked
    MakeManager();

    tapped.Click();
    EXPECT_TRUE(NewShots().empty()) << "the charge waits for the click step";
    Step();
    EXPECT_EQ(NewShots(), (std::vector<int>{6}));
    EXPECT_EQ(idle.FillAmount(), 0);
    Step(5);
    EXPECT_TRUE(NewShots().empty()) << "one step charges once";
}

// The left column is worth 5 + 10 = 15 and fires at once. The right column is worth 3 + 4 = 7,
// although its second button stands at z = -3 with an empty cell before it. Two buttons of each
// column are clicked, so charging once per button would give more shots or a higher fill.
TEST_F(CannonPassTest, TheWholeGroupIsHandedToEachTouchedCannonOnce)
{
    MakeCannon(Type::AutoShoot, 0);
    Cannon& filler = MakeCannon(Type::FillShoot, 2, 20);
    GameButton& left = MakeButton(5, 0, -1);
    GameButton& leftBack = MakeButton(10, 0, -2);
    GameButton& right = MakeButton(3, 2, -1);
    GameButton& rightBack = MakeButton(4, 2, -3);
    ButtonsManager& manager = MakeManager();

    // Two taps in one frame join one pending group.
    manager.AddClickedButton(leftBack);
    // True means this call opened the pending group; the next call returns false because its
    // button joins that group. The last two buttons are added with no further call and are still
    // charged by the same step.
    EXPECT_TRUE(manager.PerformClick());
    manager.AddClickedButton(right);
    EXPECT_FALSE(manager.PerformClick());
    manager.AddClickedButton(left);
    manager.AddClickedButton(rightBack);
    Step();
    EXPECT_EQ(NewShots(), (std::vector<int>{15}));
    EXPECT_EQ(filler.FillAmount(), 7);
}

TEST_F(CannonPassTest, CannonsMadeAfterTheManagerAreNeverCharged)
{
    MakeManager();
    Cannon& late = MakeCannon(Type::FillShoot, 0, 20);
    GameButton& tapped = MakeButton(6, 0, -1);
    tapped.Click();
    Step(2);
    EXPECT_EQ(late.FillAmount(), 0);
}
