/*
 * Plays out drops of dragged buttons on tiles, safe areas and empty space, and checks where each
 * button ends up. A test starts from a freshly loaded board, gives buttons their starting slots
 * with OnTile or OnArea, then releases one through the fixture's Drop. The binding has two sides,
 * the button's Placeable and the slot's CurrentGameButton, and the two must agree after an
 * accepted drop as well as after a refused one. Position and the scale of the visual tell a button
 * centred on an area from one sent back.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/ui/WorldText.h"
#include "tests/board/BoardFixture.h"

using namespace BoardTesting;
using Engine::Vector3;
using Kestrune::Core::GameButton;
using Kestrune::Core::GridTile;
using Kestrune::Core::IPlaceable;
using Kestrune::Core::SafeArea;

namespace
{
// Compares axis by axis, so a failure names the coordinate that is off. The tolerance absorbs
// float rounding from snapping and halving.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Vector3 Uniform(float s)
{
    return {s, s, s};
}

// Drops and merges on the Board template: tiles x 0..4, z 0..3; safe areas 0..3 beside the pad.
class BoardDrop : public BoardFixture
{
protected:
    // LoadBoard asserts that the board has a manager. A fatal failure inside SetUp makes
    // GoogleTest skip the test body, so the tests can use `manager` without checking it.
    void SetUp() override { LoadBoard(); }

    // A button of `kind` put into area `index` the way the purchase pad does it.
    GameButton& OnArea(int kind, int index)
    {
        // Spawned well away from the cells, which span x -1 to 1 and z 0 to 3, so it touches
        // nothing before it is placed.
        GameButton& button = Spawn(kind, {20, 0, 20});
        Area(index).Place(button);
        // Place binds the area's side and SetPlaceable the button's side. Both are needed, since
        // no Drop runs here to bind them.
        button.SetPlaceable(&Area(index));
        return button;
    }
    GameButton& OnTile(int kind, int x, int z)
    {
        GameButton& button = Spawn(kind, {20, 0, 20});
        // Unlike OnArea this is a real drop, so the button passes through the fit check and the
        // snap before the test's own drop begins.
        PutOnTile(button, x, z);
        return button;
    }
    Vector3 AreaPosition(int index) const { return Area(index).GetTransform().Position(); }
    static Vector3 Lifted(float x, float z) { return {x, GameButton::LiftHeight, z}; }
};
} // namespace

TEST_F(BoardDrop, ADropOnTheBoardSnapsToTheCellAndRebindsTheSlots)
{
    GameButton& button = OnTile(0, -1, 1);
    ExpectNear(button.GetTransform().Position(), {-1, 0, 1});
    EXPECT_EQ(button.Placeable(), &TileAt(-1, 1));
    EXPECT_EQ(TileAt(-1, 1).CurrentGameButton(), &button);

    // Released off centre on purpose: (1.2, 1.9) must snap to cell (1, 2), and the lift height
    // must go back to 0.
    Drop(button, Lifted(1.2f, 1.9f), &TileAt(1, 2));

    ExpectNear(button.GetTransform().Position(), {1, 0, 2});
    EXPECT_EQ(button.Placeable(), &TileAt(1, 2));
    EXPECT_EQ(TileAt(1, 2).CurrentGameButton(), &button);
    // The old tile has to be let go as well, or it would go on blocking its cell.
    EXPECT_EQ(TileAt(-1, 1).CurrentGameButton(), nullptr);
    EXPECT_TRUE(button.boxCollider->Enabled());
    EXPECT_TRUE(button.CanClick());
}

TEST_F(BoardDrop, ADropOnNothingReturnsTheButtonToWhereItWasLifted)
{
    GameButton& onTile = OnTile(1, -1, 1);
    // A null slot stands for a finger over neither a tile nor an area.
    Drop(onTile, Lifted(7, 7), nullptr);
    ExpectNear(onTile.GetTransform().Position(), {-1, 0, 1});
    EXPECT_EQ(onTile.Placeable(), &TileAt(-1, 1));
    EXPECT_EQ(TileAt(-1, 1).CurrentGameButton(), &onTile);
    EXPECT_TRUE(onTile.boxCollider->Enabled());

    GameButton& onArea = OnArea(0, 2);
    // Read after placing, so the check holds wherever the area puts the pivot.
    const Vector3 start = onArea.GetTransform().Position();
    Drop(onArea, Lifted(7, 7), nullptr);
    ExpectNear(onArea.GetTransform().Position(), start);
    ExpectNear(onArea.buttonsVisual->LocalScale(), Vector3::One());
    EXPECT_EQ(Area(2).CurrentGameButton(), &onArea);
}

TEST_F(BoardDrop, AFootprintThatDoesNotFitLeavesTheButtonWithTheSlotItCameFrom)
{
    GameButton& blocker = OnTile(0, 1, 2);
    // Kind 2 covers two cells, the pivot's and the next one in x, so from (-1, 1) it also takes
    // (0, 1).
    GameButton& fromTile = OnTile(2, -1, 1);
    Drop(fromTile, Lifted(0, 2), &TileAt(0, 2)); // its second cell would be (1, 2)
    ExpectNear(fromTile.GetTransform().Position(), {-1, 0, 1});
    EXPECT_EQ(fromTile.Placeable(), &TileAt(-1, 1));
    EXPECT_EQ(TileAt(-1, 1).CurrentGameButton(), &fromTile);
    EXPECT_EQ(TileAt(0, 2).CurrentGameButton(), nullptr);
    EXPECT_TRUE(fromTile.CanClick());

    // Off the board on the far side: the tile under the finger is on the board, the button is not.
    Drop(fromTile, Lifted(1, 0), &TileAt(1, 0));
    // With the pivot at x = 1 the second cell would be (2, 0), past the last column.
    EXPECT_EQ(fromTile.Placeable(), &TileAt(-1, 1));
    EXPECT_EQ(TileAt(1, 0).CurrentGameButton(), nullptr);

    GameButton& fromArea = OnArea(1, 0);
    const Vector3 start = fromArea.GetTransform().Position();
    // The same refusal starting from an area: the target is held by the blocker, so area 0 must
    // keep its button and the blocker must stay bound.
    Drop(fromArea, Lifted(1, 2), &TileAt(1, 2));
    ExpectNear(fromArea.GetTransform().Position(), start);
    ExpectNear(fromArea.buttonsVisual->LocalScale(), Vector3::One());
    EXPECT_EQ(fromArea.Placeable(), &Area(0));
    EXPECT_EQ(Area(0).CurrentGameButton(), &fromArea);
    EXPECT_EQ(TileAt(1, 2).CurrentGameButton(), &blocker);
    // Back on its area the button refuses clicks, while the one returned to its tile above still
    // accepts them.
    EXPECT_FALSE(fromArea.CanClick());
}

TEST_F(BoardDrop, AButtonDroppedOnAnEmptyAreaSitsThereAtHalfScaleCentredByItsMiddlePoint)
{
    GameButton& button = OnTile(2, -1, 1);
    // The slot argument decides where the button lands. The release point (2, -2) does not have to
    // match the area's position.
    Drop(button, Lifted(2, -2), &Area(1));

    ExpectNear(button.buttonsVisual->LocalScale(), Uniform(0.5f));
    // The middle of a two-cell button is 0.5 from its pivot in x. At half scale that is 0.25, so
    // the pivot sits 0.25 to the left for the middle to lie on the area.
    ExpectNear(button.GetTransform().Position(), AreaPosition(1) - Vector3{0.25f, 0, 0});
    EXPECT_EQ(Area(1).CurrentGameButton(), &button);
    EXPECT_EQ(button.Placeable(), &Area(1));
    EXPECT_EQ(TileAt(-1, 1).CurrentGameButton(), nullptr);
    EXPECT_FALSE(button.CanClick());
}

// A drop on an area that holds a button: accepted only when the two can merge; each merge is counted
// by the manager and announced with the button it made.
struct AreaDropCase
{
    const char* what;
    // Both numbers are kind indices; `held` waits on area 0 and `dropped` comes from tile (0, 1).
    int held;
    int dropped;
    bool merges;
};

TEST_F(BoardDrop, AnAreaTakesOnlyAButtonItCanMergeWith)
{
    // With five kinds, 3 + 3 still makes kind 4, but 4 + 4 has no next kind and is refused.
    // Different kinds are refused whichever of them is the higher.
    const AreaDropCase cases[] = {
        {"equal first kinds", 0, 0, true},  {"equal middle kinds", 2, 2, true},
        {"next to last", 3, 3, true},       {"last kind", KindCount - 1, KindCount - 1, false},
        {"other kind, lower", 1, 0, false}, {"other kind, higher", 0, 3, false},
    };
    // Declared before the subscription, so it is destroyed after it and the callback's reference
    // stays valid.
    std::vector<GameButton*> announced;
    const Engine::ScopedSubscription merges(Kestrune::Core::ButtonsManager::OnAnyMerge,
                                            [&announced](GameButton& b) { announced.push_back(&b); });
    // A running total, because the same manager serves the whole table and its count is not reset
    // between cases.
    int expectedMerges = 0;
    for (const AreaDropCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        announced.clear();
        GameButton& held = OnArea(c.held, 0);
        GameButton& dropped = OnTile(c.dropped, 0, 1);
        Drop(dropped, Lifted(1, -2), &Area(0));

        if (c.merges)
        {
            // Both sources are switched off within the drop itself, before another frame runs.
            EXPECT_FALSE(held.Owner().ActiveSelf());
            EXPECT_FALSE(dropped.Owner().ActiveSelf());
            GameButton* merged = Area(0).CurrentGameButton();
            ASSERT_NE(merged, nullptr);
            EXPECT_EQ(merged->ButtonIndex(), c.held + 1);
            EXPECT_EQ(TileAt(0, 1).CurrentGameButton(), nullptr);
            EXPECT_EQ(announced, std::vector<GameButton*>{merged});
            ++expectedMerges;
        }
        else
        {
            EXPECT_TRUE(announced.empty());
            // A refused drop must undo the whole drag: position, scale, tile binding and the
            // area's own button.
            ExpectNear(dropped.GetTransform().Position(), {0, 0, 1});
            ExpectNear(dropped.buttonsVisual->LocalScale(), Vector3::One());
            EXPECT_EQ(dropped.Placeable(), &TileAt(0, 1));
            EXPECT_EQ(Area(0).CurrentGameButton(), &held);
            EXPECT_TRUE(held.Owner().ActiveSelf());
        }
        EXPECT_EQ(manager->MergeCount(), expectedMerges);
        // Merged, inactive and refused buttons all go here, and the two slots are emptied, so the
        // next case starts from the same board.
        for (const auto& root : scene.Roots())
            if (root->GetComponent<GameButton>()) Engine::Destroy(*root);
        Area(0).Clear();
        TileAt(0, 1).Clear();
        Frames(1);
    }
}

TEST_F(BoardDrop, AMergedButtonIsCentredOnTheAreaAtHalfScaleAndBoundToIt)
{
    GameButton& first = OnArea(1, 0);
    GameButton& second = OnArea(1, 3);
    // Both buttons start on areas here, so the merge has to free area 3 and refill area 0 in one
    // drop.
    Drop(second, Lifted(0.75f, -2.5f), &Area(0));

    GameButton* merged = Area(0).CurrentGameButton();
    ASSERT_NE(merged, nullptr);
    EXPECT_NE(merged, &first);
    EXPECT_EQ(merged->ButtonIndex(), 2);
    EXPECT_TRUE(merged->Owner().ActiveInHierarchy());
    ExpectNear(merged->buttonsVisual->LocalScale(), Uniform(0.5f));
    // Two buttons of kind 1 make kind 2, which spans two cells, hence the same 0.25 shift as for a
    // plain drop.
    ExpectNear(merged->GetTransform().Position(), AreaPosition(0) - Vector3{0.25f, 0, 0});
    EXPECT_EQ(merged->Placeable(), &Area(0));
    EXPECT_EQ(merged->valueText->text, "+20");
    EXPECT_EQ(Area(3).CurrentGameButton(), nullptr) << "the dropped button's area is free again";
    EXPECT_FALSE(first.Owner().ActiveSelf());
    EXPECT_FALSE(second.Owner().ActiveSelf());

    // It can be dragged at once: onto the board, leaving the area free.
    Drop(*merged, Lifted(-1, 3), &TileAt(-1, 3));
    // The pivot at x = -1 leaves room for the second cell at (0, 3), so the board takes it.
    ExpectNear(merged->GetTransform().Position(), {-1, 0, 3});
    EXPECT_EQ(Area(0).CurrentGameButton(), nullptr);
    EXPECT_EQ(TileAt(-1, 3).CurrentGameButton(), merged);
}

TEST_F(BoardDrop, AButtonDroppedBackOnItsOwnAreaIsPlacedAgainUnlessItIsOfTheLastKind)
{
    GameButton& first = OnArea(0, 1);
    // The area still holds this very button, and its kind equals itself, so a test of kinds alone
    // would merge the button with itself.
    Drop(first, Lifted(3, 3), &Area(1));
    EXPECT_TRUE(first.Owner().ActiveSelf()) << "no merge with itself";
    EXPECT_EQ(Area(1).CurrentGameButton(), &first);
    ExpectNear(first.buttonsVisual->LocalScale(), Uniform(0.5f));
    // No shift this time: a button of kind 0 rests with its pivot right on the area's position.
    ExpectNear(first.GetTransform().Position(), AreaPosition(1));

    GameButton& last = OnArea(KindCount - 1, 2);
    const Vector3 start = last.GetTransform().Position();
    // The last kind has nothing to merge into, so this drop counts as refused: the button returns
    // to its start at full scale instead of being centred at half scale.
    Drop(last, Lifted(3, 3), &Area(2));
    EXPECT_TRUE(last.Owner().ActiveSelf());
    EXPECT_EQ(Area(2).CurrentGameButton(), &last);
    ExpectNear(last.GetTransform().Position(), start);
    ExpectNear(last.buttonsVisual->LocalScale(), Vector3::One());
}

TEST_F(BoardDrop, AnAreaWhoseButtonWasDestroyedIsEmptyAndClearShowsTheButtonFullSize)
{
    GameButton& held = OnArea(0, 0);
    Area(0).Clear();
    EXPECT_EQ(Area(0).CurrentGameButton(), nullptr);
    ExpectNear(held.buttonsVisual->LocalScale(), Vector3::One());

    GameButton& doomed = OnArea(1, 1);
    // Destroyed without telling the area, which must notice on its own and accept another button
    // before the next frame.
    Engine::Destroy(doomed.Owner());
    EXPECT_EQ(Area(1).CurrentGameButton(), nullptr) << "destroyed counts as missing at once";
    GameButton& other = Spawn(0, {20, 0, 20});
    EXPECT_TRUE(Area(1).CanPlace(other));
    Frames(1);
    EXPECT_EQ(Area(1).CurrentGameButton(), nullptr);
}

TEST_F(BoardDrop, OnlyButtonsOnSafeAreasRefuseClicks)
{
    EXPECT_TRUE(Spawn(0, {20, 0, 20}).CanClick()) << "never placed";
    EXPECT_TRUE(OnTile(0, 0, 2).CanClick());
    EXPECT_FALSE(OnArea(0, 0).CanClick());
}
