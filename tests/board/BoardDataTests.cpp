/*
 * Checks the data of the loaded board and its button kinds, first by reading fields, layers,
 * offsets and wiring, then by placing real buttons and querying physics. The largest test puts the
 * kinds beside each other and repeats each ray and sphere query at a slightly shorter and a
 * slightly longer reach, so that no result hangs on rounding. The last one checks which neighbours
 * a button reports. SetUp loads the board anew for each test.
 */
#include "board/ButtonConnection.h"
#include "board/PlayerController.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "modules/wallets/Wallet.h"
#include "tests/board/BoardFixture.h"

#include <cmath>
#include <fmt/format.h>
#include <set>

using namespace BoardTesting;
using Engine::Vector3;
using Kestrune::Core::ButtonConnection;
using Kestrune::Core::GameButton;

namespace
{
// The data of the board: the Board template and the five button kinds it sells and merges.
class BoardData : public BoardFixture
{
protected:
    void SetUp() override { LoadBoard(); }

    // Cells a kind covers with its pivot at `at`.
    std::vector<Vector3> CellsOf(int kind, const Vector3& at)
    {
        // Offsets come straight from the prototype with no rotation applied, so the cells are
        // those of an unturned button.
        std::vector<Vector3> cells;
        const GameButton& prototype =
            *manager->buttonsInOrderPrefab[kind].Prototype()->GetComponent<GameButton>();
        for (const auto& point : prototype.checkPoints)
            cells.push_back(at + point->LocalPosition());
        return cells;
    }

    // A distance the data must keep clear of: a query of reach `reach` answers the same at reach - 0.01
    // and reach + 0.01.
    static constexpr float Margin = 0.01f;

    // Casts each connection's ray twice per reach and wants the same answer. A collider face
    // exactly at the reach would be missed by the shorter cast and hit by the longer one, and a
    // real query there could go either way.
    static void ExpectRaysUnambiguous(const GameButton& button, const std::string& where)
    {
        for (const auto& connection : button.Connections())
        {
            const Vector3 from = connection->GetTransform().Position();
            const Vector3 along = connection->GetTransform().Forward();
            for (float reach : {ButtonConnection::TestDistance, ButtonConnection::SearchDistance})
                EXPECT_EQ(Engine::Physics::Raycast(from, along, reach - Margin, ButtonMask),
                          Engine::Physics::Raycast(from, along, reach + Margin, ButtonMask))
                    << where << ": " << connection->Owner().Name() << " at reach " << reach;
        }
    }
    // Tiles and buttons are asked for separately: under a joint mask, a tile well inside the
    // sphere would hide a button lying right at its rim.
    static void ExpectSpheresUnambiguous(const Vector3& centre, const std::string& where)
    {
        for (Engine::LayerMask mask : {TileMask, ButtonMask})
            EXPECT_EQ(Engine::Physics::CheckSphere(centre, GameButton::FootprintRadius - Margin, mask),
                      Engine::Physics::CheckSphere(centre, GameButton::FootprintRadius + Margin, mask))
                << where << ": sphere at " << centre.x << ", " << centre.z << " mask " << mask;
    }
    // Covers the cell and its four side neighbours; diagonal cells are left out.
    static void ExpectSpheresAround(const Vector3& cell, const std::string& where)
    {
        for (const Vector3& step :
             {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{-1, 0, 0}, Vector3{0, 0, 1}, Vector3{0, 0, -1}})
            ExpectSpheresUnambiguous(cell + step, where);
    }
};
} // namespace

TEST_F(BoardData, TheMergeOrderHasFiveKindsOfRisingValueSomeTwoCellsWide)
{
    ASSERT_GE(manager->buttonsInOrderPrefab.size(), 5u);
    // Starting from 0 also requires the first kind's value to be positive.
    int previousValue = 0;
    int twoCell = 0;
    for (std::size_t i = 0; i < manager->buttonsInOrderPrefab.size(); ++i)
    {
        SCOPED_TRACE(i);
        const Engine::Template& entry = manager->buttonsInOrderPrefab[i];
        EXPECT_EQ(entry.Path(), ButtonPath(static_cast<int>(i)));
        const GameButton* kind = entry.Prototype()->GetComponent<GameButton>();
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->buttonIndex, static_cast<int>(i));
        EXPECT_GT(kind->buttonValue, previousValue);
        previousValue = kind->buttonValue;
        EXPECT_EQ(kind->buttonLayer, ButtonMask);
        EXPECT_EQ(kind->gridTileLayer, TileMask);
        EXPECT_EQ(entry.Prototype()->Layer(), ButtonLayer);
        // The centre is divided by the number of check points, so an empty list must stop the test
        // here.
        ASSERT_FALSE(kind->checkPoints.empty());
        twoCell += kind->checkPoints.size() == 2;

        // Cells at whole-number offsets; the middle point at their centre; the collider covering them.
        Vector3 centre;
        for (const auto& point : kind->checkPoints)
        {
            // Summing each offset divided by the count gives the mean: cells at (0, 0, 0) and (1,
            // 0, 0) have their centre at (0.5, 0, 0). The comparison with the rounded offset also
            // holds the height at 0.
            const Vector3 p = point->LocalPosition();
            EXPECT_EQ(p, (Vector3{std::round(p.x), 0, std::round(p.z)}));
            centre += p / static_cast<float>(kind->checkPoints.size());
        }
        EXPECT_EQ(kind->middlePoint->LocalPosition(), centre);
        EXPECT_EQ(&kind->boxCollider->Owner(), entry.Prototype())
            << "neighbour rays read the collider's own object";
        EXPECT_NEAR(kind->boxCollider->center.x, centre.x, 1e-6f);
        EXPECT_NEAR(kind->boxCollider->center.z, centre.z, 1e-6f);
    }
    EXPECT_GE(twoCell, 2);
}

TEST_F(BoardData, TheBoardHasWholeCellTilesFourAreasAndAPadWiredToThem)
{
    int tiles = 0;
    for (const auto& tile : board->Find("Tiles")->Children())
    {
        ASSERT_NE(tile->GetComponent<Kestrune::Core::GridTile>(), nullptr);
        const Vector3 p = tile->GetTransform().Position();
        EXPECT_EQ(p, (Vector3{std::round(p.x), 0, std::round(p.z)}));
        EXPECT_EQ(tile->Layer(), TileLayer);
        ++tiles;
    }
    EXPECT_EQ(tiles, 12);

    const Kestrune::World::StaticGameButton& pad = Pad();
    ASSERT_EQ(pad.safeAreas.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        // Addresses are compared, not contents: the pad must list the areas of this very board, in
        // the order in which Area numbers them.
        EXPECT_EQ(pad.safeAreas[i].Get(), &Area(i));
        EXPECT_EQ(Area(i).Owner().Layer(), AreaLayer);
    }
    ASSERT_NE(pad.moneyWallet, nullptr);
    EXPECT_EQ(pad.moneyWallet->WalletID(), "Money");
    EXPECT_EQ(pad.Owner().Layer(), ButtonLayer) << "the pad is found by the tap and drag casts";
    EXPECT_TRUE(pad.checkPoints.empty());
    EXPECT_TRUE(pad.Connections().empty());
    EXPECT_EQ(pad.startPrice, 20);
    EXPECT_EQ(pad.increasePrice, 20);

    const auto* player = board->Find("Player")->GetComponent<Kestrune::Player::PlayerController>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->buttonLayer, ButtonMask);
    EXPECT_EQ(player->clickableLayer, ButtonMask);
    EXPECT_EQ(player->placeableLayer, TileMask | AreaMask);
    ASSERT_TRUE(player->topCamera);
    EXPECT_FALSE(player->topCamera->Owner().ActiveSelf()) << "the battle starts in the default view";
    // Compared with the priority of a default-constructed camera, so the data has to raise it
    // explicitly.
    EXPECT_GT(player->topCamera->priority, Engine::VirtualCamera().priority);
    EXPECT_EQ(manager->clickFeedbacks.Get(), board->GetComponent<Engine::FeedbackPlayer>());
}

TEST_F(BoardData, NoConnectionRayOrFootprintSphereEndsNearACollider)
{
    // Every kind at the centre of the board with every kind on every cell around it that it does not
    // overlap, then every kind on every safe area beside a full front row of four-sided buttons.
    // Thousands of queries: the shapes are brought up to date once per case, not before each query.
    runtime.Service<Engine::PhysicsWorld>().autoSyncTransforms = false;
    const Vector3 anchor{0, 0, 1};
    // One button of each kind on each side, parked off the board between cases.
    std::vector<GameButton*> firsts, seconds;
    // Two sets are needed because a kind is also tried beside itself. Parking places are 5 apart
    // in z, at x = -20 and x = -40, away from the cells being tested.
    for (int kind = 0; kind < KindCount; ++kind)
    {
        firsts.push_back(&Spawn(kind, {-20, 0, static_cast<float>(5 * kind)}));
        seconds.push_back(&Spawn(kind, {-40, 0, static_cast<float>(5 * kind)}));
    }
    // Five columns by six rows give 30 placings per ordered pair of kinds, before overlaps are
    // dropped. Both orders are tried, since the first button stands at the anchor and the second
    // moves around it.
    for (int a = 0; a < KindCount; ++a)
        for (int b = 0; b < KindCount; ++b)
            for (int x = -2; x <= 2; ++x)
                for (int z = -1; z <= 4; ++z)
                {
                    const Vector3 at{static_cast<float>(x), 0, static_cast<float>(z)};
                    // Two buttons overlap when they share a cell. Exact comparison is enough
                    // because pivots and check points lie at whole numbers.
                    bool overlaps = false;
                    for (const Vector3& cb : CellsOf(b, at))
                        for (const Vector3& ca : CellsOf(a, anchor))
                            overlaps = overlaps || cb == ca;
                    if (overlaps) continue;
                    const std::string where = fmt::format("kind {} at centre, kind {} at {}, {}", a, b, x, z);
                    GameButton& first = *firsts[a];
                    GameButton& second = *seconds[b];
                    // Kept so that the pair can go back after the case and not stand in the way of
                    // the next one.
                    const Vector3 parkedFirst = first.GetTransform().Position();
                    const Vector3 parkedSecond = second.GetTransform().Position();
                    first.GetTransform().SetPosition(anchor);
                    second.GetTransform().SetPosition(at);
                    // Automatic syncing is off, so without this call the queries would still see
                    // both buttons where the previous sync left them.
                    Engine::Physics::SyncTransforms();
                    ExpectRaysUnambiguous(first, where);
                    ExpectRaysUnambiguous(second, where);
                    // Footprint spheres on the cells of both and the cells beside them.
                    for (const Vector3& cell : CellsOf(a, anchor))
                        ExpectSpheresAround(cell, where);
                    for (const Vector3& cell : CellsOf(b, at))
                        ExpectSpheresAround(cell, where);
                    first.GetTransform().SetPosition(parkedFirst);
                    second.GetTransform().SetPosition(parkedSecond);
                    if (HasFailure()) return;
                }

    for (int kind = 0; kind < KindCount; ++kind)
    {
        // The order of this list matters: places 0 to 2 are the front row on the board and 3 to 6
        // the buttons held by the areas, and the checks below tell the two groups apart by index.
        std::vector<GameButton*> row;
        for (int x = -1; x <= 1; ++x)
            row.push_back(&Spawn(3, {static_cast<float>(x), 0, 0}));
        for (int i = 0; i < 4; ++i)
        {
            GameButton& held = Spawn(kind, {20, 0, 20});
            Area(i).Place(held);
            row.push_back(&held);
        }
        Engine::Physics::SyncTransforms();
        for (GameButton* b : row)
            ExpectRaysUnambiguous(*b, fmt::format("kind {} on the safe areas", kind));
        // The board and the row of safe areas do not reach each other: a click on the board never
        // presses a button waiting on an area.
        const std::set<GameButton*> onBoard(row.begin(), row.begin() + 3);
        // A button on the board may be reached only from index 0 to 2, and one on an area only
        // from 3 upwards. In the first message i - 3 is the number of the area.
        for (std::size_t i = 0; i < row.size(); ++i)
            for (GameButton* reached : row[i]->GetConnectedButtons())
                if (onBoard.count(reached) != 0)
                    EXPECT_LT(i, 3u) << "kind " << kind << " on area " << i - 3;
                else
                    EXPECT_GE(i, 3u) << "kind " << kind << ": board button " << i << " reaches "
                                     << reached->Owner().Name();
        for (int x = -1; x <= 1; ++x)
            ExpectSpheresUnambiguous({static_cast<float>(x), 0, 0}, "front row");
        // Everything is taken away again and a frame is run, so that the next kind finds the front
        // cells and the areas free.
        for (GameButton* b : row)
            Engine::Destroy(b->Owner());
        for (int i = 0; i < 4; ++i)
            Area(i).Clear();
        Frames(1);
    }
}

TEST_F(BoardData, NeighboursOnTheBoardAreReachedThroughTheirFacingSides)
{
    // Kind 3 connects on all four sides: its neighbours on the four cells around it are reached, and
    // nothing two cells away.
    GameButton& centre = Spawn(3, {0, 0, 1});
    centre.Owner().SetName("Centre");
    const std::pair<const char*, Vector3> around[] = {{"East", {1, 0, 1}},
                                                      {"West", {-1, 0, 1}},
                                                      {"North", {0, 0, 2}},
                                                      {"South", {0, 0, 0}},
                                                      {"Far", {2, 0, 1}}};
    // Each neighbour is named after its side, so a failure shows which direction went wrong. Far
    // stands two cells to the east, behind the East button.
    for (const auto& [name, at] : around)
        Spawn(0, at).Owner().SetName(name);
    // Compared as sets, because the order in which the neighbours are returned does not matter
    // here.
    const auto found = NamesOf(centre.GetConnectedButtons());
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()),
              (std::set<std::string>{"East", "West", "North", "South"}));
    EXPECT_TRUE(centre.HasAnyConnections(ButtonMask));
}
