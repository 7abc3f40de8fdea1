/*
 * Checks how a board button gathers its connection points, finds neighbours through them, tests
 * whether its cells fit, and behaves while it is lifted, carried and dropped. No player controller
 * takes part, so a test calls StartDrag, UpdateDrag and PlaceOn itself, with the lift before the
 * rest. Neighbours are found through their colliders: a lifted button has its collider off and so
 * disappears from the searches of the others. Where cases share a spot, the objects of one are
 * destroyed and a frame passes before the next is built.
 */
#include "board/ButtonConnection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/WorldText.h"
#include "tests/board/BoardFixture.h"

#include <cmath>

using namespace BoardTesting;
using Engine::Vector3;
using Kestrune::Core::ButtonConnection;
using Kestrune::Core::GameButton;

namespace
{
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

constexpr Vector3 East{1, 0, 0};
constexpr Vector3 North{0, 0, 1};

using GameButtonCreation = BoardFixture;
using ButtonConnectionReach = BoardFixture;
using GameButtonFootprint = BoardFixture;
using GameButtonDrag = BoardFixture;
using GameButtonDrop = BoardFixture;
} // namespace

TEST_F(GameButtonCreation, LabelShowsThePlusValueAndConnectionsComeFromTheHierarchy)
{
    // Connection points in the data, per kind: the sides that do not face another cell of the button.
    const int expectedConnections[KindCount] = {1, 2, 4, 4, 6};
    for (int kind = 0; kind < KindCount; ++kind)
    {
        SCOPED_TRACE(kind);
        GameButton& button = Spawn(kind, {static_cast<float>(3 * kind), 0, 0});
        ASSERT_TRUE(button.valueText);
        EXPECT_EQ(button.valueText->text, "+" + std::to_string(button.ButtonValue()));
        std::vector<ButtonConnection*> inHierarchy;
        button.Owner().GetComponentsInChildren(inHierarchy);
        ASSERT_EQ(button.Connections().size(), inHierarchy.size());
        EXPECT_EQ(static_cast<int>(inHierarchy.size()), expectedConnections[kind]);
        for (std::size_t i = 0; i < inHierarchy.size(); ++i)
            EXPECT_EQ(button.Connections()[i].Get(), inHierarchy[i]);
    }
}

TEST_F(GameButtonCreation, EditorConnectionsAreReplacedByTheActiveOnesOfTheHierarchy)
{
    Engine::SceneObject& object = scene.CreateObject("Button");
    // The object stays inactive while it is put together, so the list set by hand is already there
    // when activation makes the button gather its own.
    object.SetActive(false);
    Engine::SceneObject& active = object.CreateChild("Active");
    active.AddComponent<ButtonConnection>();
    Engine::SceneObject& inactive = object.CreateChild("Inactive");
    inactive.AddComponent<ButtonConnection>();
    inactive.SetActive(false);
    Engine::SceneObject& stranger = scene.CreateObject("Stranger");
    auto& foreign = stranger.AddComponent<ButtonConnection>();
    auto& button = object.AddComponent<GameButton>();
    button.connections = {&foreign};

    object.SetActive(true);

    ASSERT_EQ(button.Connections().size(), 1u);
    EXPECT_EQ(&button.Connections()[0]->Owner(), &active);
}

// A neighbour's collider face at `gap` world units in front of a connection point: the connection test
// reaches 0.2, the neighbour search 0.5.
struct ReachCase
{
    float gap;
    bool connected;
    bool found;
};

TEST_F(ButtonConnectionReach, TheTestReachesATenthLessThanTheSearch)
{
    // The gaps straddle both limits: 0.19 and 0.21 sit around 0.2, 0.49 and 0.51 around 0.5.
    // Between the limits a neighbour is listed although the connection test denies it.
    const ReachCase cases[] = {{0.05f, true, true}, {0.19f, true, true},  {0.21f, false, true},
                               {0.3f, false, true}, {0.49f, false, true}, {0.51f, false, false},
                               {1.0f, false, false}};
    float row = 0.0f;
    for (const ReachCase& c : cases)
    {
        SCOPED_TRACE(c.gap);
        GameButton& a = MakeButton("A", {0, 0, row}, {East});
        // The connection point is 0.45 east of A's pivot; B's west face is 0.4 west of its pivot.
        GameButton& b = MakeButton("B", {0.45f + c.gap + 0.4f, 0, row});
        // With a gap of 0.3, B's pivot is at 1.15 and its west face at 0.75, which is 0.3 past the
        // point at 0.45: too far for the connection test, near enough for the search.
        EXPECT_EQ(a.Connections()[0]->HasConnection(ButtonMask), c.connected);
        EXPECT_EQ(a.HasAnyConnections(ButtonMask), c.connected);
        EXPECT_EQ(NamesOf(a.GetConnectedButtons()),
                  c.found ? std::vector<std::string>{"B"} : std::vector<std::string>{});
        // B was made without connection points, and being found by A does not make A its neighbour
        // in return.
        EXPECT_TRUE(b.GetConnectedButtons().empty());
        // Earlier pairs stay in the scene, so the next one goes 3 units further along z, out of
        // their reach.
        row += 3.0f;
    }
}

TEST_F(ButtonConnectionReach, MasksCollidersWithoutButtonsAndLiftedButtonsAreNotFound)
{
    GameButton& a = MakeButton("A", {0, 0, 0}, {East, North});
    GameButton& b = MakeButton("B", {1, 0, 0});
    // North of A: a bare collider on the button layer, then a button whose collider is on a child.
    Engine::SceneObject& bare = scene.CreateObject("Bare");
    bare.SetLayer(ButtonLayer);
    bare.GetTransform().SetPosition({0, 0, 1});
    bare.AddComponent<Engine::BoxCollider>().size = {0.8f, 0.8f, 0.8f};

    EXPECT_TRUE(a.HasAnyConnections(ButtonMask));
    EXPECT_FALSE(a.HasAnyConnections(TileMask));
    EXPECT_EQ(NamesOf(a.GetConnectedButtons()), std::vector<std::string>{"B"});

    Engine::Destroy(bare);
    Frames(1);
    GameButton& c = MakeButton("C", {0, 0, 1});
    // C's own collider goes off, so the child's is the only one it has left, and the list still
    // leaves C out.
    c.boxCollider->SetEnabled(false);
    Engine::SceneObject& part = c.Owner().CreateChild("Part");
    part.AddComponent<Engine::BoxCollider>().size = {0.8f, 0.8f, 0.8f};
    EXPECT_EQ(NamesOf(a.GetConnectedButtons()), std::vector<std::string>{"B"});

    // Lifting turns B's collider off, which hides it from the search and from the connection test
    // alike.
    b.StartDrag({});
    EXPECT_TRUE(a.GetConnectedButtons().empty());
    EXPECT_FALSE(a.Connections()[0]->HasConnection(ButtonMask));
}

TEST_F(ButtonConnectionReach, ANeighbourReachedTwiceIsListedOnceInOrderOfDiscovery)
{
    // The points are asked in this order: north finds C, east finds B, and the slanted third one
    // meets B again, which is not added a second time.
    GameButton& a = MakeButton("A", {0, 0, 0}, {North, East, {1, 0, 0.3f}});
    MakeButton("B", {1, 0, 0});
    MakeButton("C", {0, 0, 1});
    EXPECT_EQ(NamesOf(a.GetConnectedButtons()), (std::vector<std::string>{"C", "B"}));
}

// Whether a kind's footprint fits with its pivot at `at` on the 3 x 4 board (x -1..1, z 0..3), with
// one-cell buttons already on `occupied` cells.
struct FootprintCase
{
    const char* what;
    int kind;
    Vector3 at;
    std::vector<Vector3> occupied;
    bool fits;
};

TEST_F(GameButtonFootprint, EveryCellMustLieOnATileAndTouchNoOtherButton)
{
    LoadBoard();
    const FootprintCase cases[] = {
        {"one cell, empty board", 0, {-1, 0, 0}, {}, true},
        {"one cell, far corner", 0, {1, 0, 3}, {}, true},
        {"one cell, off the board", 0, {2, 0, 0}, {}, false},
        {"one cell, behind the board", 0, {0, 0, -1}, {}, false},
        {"one cell, taken", 0, {0, 0, 1}, {{0, 0, 1}}, false},
        {"one cell, neighbours taken", 0, {0, 0, 1}, {{-1, 0, 1}, {1, 0, 1}, {0, 0, 0}, {0, 0, 2}}, true},
        {"two cells across, in", 2, {0, 0, 0}, {}, true},
        {"two cells across, second cell off", 2, {1, 0, 0}, {}, false},
        {"two cells across, second cell taken", 2, {-1, 0, 2}, {{0, 0, 2}}, false},
        {"two cells deep, in", 4, {-1, 0, 2}, {}, true},
        {"two cells deep, second cell off", 4, {-1, 0, 3}, {}, false},
        {"two cells deep, first cell taken", 4, {1, 0, 1}, {{1, 0, 1}}, false},
    };
    for (const FootprintCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<Engine::SceneObject*> placed;
        for (const Vector3& cell : c.occupied)
            placed.push_back(&Spawn(0, cell).Owner());
        // Off the board, so that its own collider is no part of the test.
        GameButton& probe = Spawn(c.kind, {20, 0, 20});
        // Kind 2 at (-1, 0, 2) also covers (0, 0, 2) and fails when that is taken; kind 4 at z 3
        // would need z 4, one row past the board.
        EXPECT_EQ(probe.CanPlaceIn(c.at), c.fits);
        placed.push_back(&probe.Owner());
        for (Engine::SceneObject* o : placed)
            Engine::Destroy(*o);
        Frames(1);
    }
}

TEST_F(GameButtonFootprint, AButtonWithoutCheckPointsFitsAnywhere)
{
    LoadBoard();
    GameButton& button = Spawn(0, {20, 0, 20});
    // With no cells to check there is nothing that could fail, so both an occupied cell and a
    // point far off the board are accepted.
    button.checkPoints.clear();
    Spawn(0, {1, 0, 1});
    EXPECT_TRUE(button.CanPlaceIn({1, 0, 1}));
    EXPECT_TRUE(button.CanPlaceIn({40, 0, 40}));
}

TEST_F(GameButtonDrag, LiftingTurnsTheColliderOffShowsFullScaleAndTellsTheSlot)
{
    LoadBoard();
    GameButton& button = Spawn(1);
    // The link has two ends: the area records its button, and the button records its slot. Both
    // are set by hand, as a finished drop leaves them.
    Area(0).Place(button);
    button.SetPlaceable(&Area(0));
    ASSERT_NEAR(button.buttonsVisual->LocalScale().x, 0.5f, 1e-6f);

    EXPECT_TRUE(button.StartDrag({7, 0, 7}));

    EXPECT_FALSE(button.boxCollider->Enabled());
    ExpectNear(button.buttonsVisual->LocalScale(), Vector3::One());
    EXPECT_EQ(Area(0).CurrentGameButton(), &button) << "the area still holds the lifted button";
}

TEST_F(GameButtonDrag, ALiftedButtonEasesTowardsTheFingerHalfAUnitUp)
{
    GameButton& button = Spawn(0, {1, 0, 1});
    // The finger goes down at the origin, so the button keeps an offset of (1, 0, 1) from it. With
    // the finger at (2, 0, 1) the target is therefore (3, LiftHeight, 2).
    button.StartDrag({});
    const Vector3 target{3, GameButton::LiftHeight, 2};

    Frames(1, 1.0f / 60.0f);
    // One update covers ten times the frame time of the remaining gap: at 1/60 s that is a sixth,
    // so x goes from 1 to about 1.333.
    button.UpdateDrag({2, 0, 1});
    ExpectNear(button.GetTransform().Position(),
               Vector3{1, 0, 1} + (target - Vector3{1, 0, 1}) * (10.0f / 60.0f));

    // No frame passes in this loop, so the 1/60 s step holds for each update; a gap shrinking by a
    // sixth 120 times is practically gone.
    for (int i = 0; i < 120; ++i)
        button.UpdateDrag({2, 0, 1});
    ExpectNear(button.GetTransform().Position(), target, 1e-3f);

    // A frame of a tenth of a second or longer closes the whole gap.
    Frames(1, 0.25f);
    // Ten times 0.25 s gives 2.5, which is held at 1: the button lands on the target instead of
    // shooting past it.
    button.UpdateDrag({-1, 0, 0});
    ExpectNear(button.GetTransform().Position(), {0, GameButton::LiftHeight, 1});
}

TEST_F(GameButtonDrag, ThePressSinksTheBodyAndBringsItBack)
{
    GameButton& button = Spawn(0);
    button.clickDuration = 0.4f;
    Engine::TweenSequence press = button.AutoClick();
    EXPECT_TRUE(press.IsActive());
    EXPECT_FLOAT_EQ(button.buttonBody->LocalPosition().y, 0.0f) << "it starts at the next update";

    // Half of the 0.4 s goes down and half comes up: after two frames of 0.1 s the body is at
    // yOffset, after four it is back at 0.
    Frames(2, 0.1f);
    EXPECT_NEAR(button.buttonBody->LocalPosition().y, button.yOffset, 1e-5f);
    Frames(2, 0.1f);
    EXPECT_NEAR(button.buttonBody->LocalPosition().y, 0.0f, 1e-5f);
    EXPECT_FALSE(press.IsActive());
}

TEST_F(GameButtonDrag, TheMiddlePointFollowsTheDisplayScale)
{
    GameButton& across = Spawn(2);
    GameButton& deep = Spawn(4, {0, 0, 5});
    ExpectNear(across.MiddlePoint(), {0.5f, 0, 0});
    ExpectNear(deep.MiddlePoint(), {0, 0, 0.5f});
    across.SetScale({0.5f, 0.5f, 0.5f});
    ExpectNear(across.MiddlePoint(), {0.25f, 0, 0});
}

// A drop on the board: the button lifted from `from` with the finger on its cell `held` floats at
// `floating` (it lags behind the finger) when released over the tile at `tile`.
struct TileDropCase
{
    int kind;
    Vector3 from;
    int held; // index of the check point under the finger
    Vector3 floating;
    Vector3 tile;
    Vector3 pivot; // where it stands after
};

TEST_F(GameButtonDrop, TheTileUnderTheFingerTakesTheHeldCellWhereverTheLiftedButtonFloats)
{
    for (int x = -3; x <= 4; ++x)
        for (int z = -1; z <= 2; ++z)
            Place("templates/board/GridTile.json", {static_cast<float>(x), 0, static_cast<float>(z)});
    const auto tileAt = [this](const Vector3& at)
    {
        for (const auto& root : scene.Roots())
            if (auto* tile = root->GetComponent<Kestrune::Core::GridTile>())
                if (Vector3::Distance(root->GetTransform().Position(), at) < 1e-3f) return tile;
        return static_cast<Kestrune::Core::GridTile*>(nullptr);
    };

    const TileDropCase cases[] = {
        {0, {0, 0, 0}, 0, {0.4f, 0.5f, 0.2f}, {2, 0, 1}, {2, 0, 1}},    // a quick drop: far behind
        {0, {0, 0, 0}, 0, {2.5f, 0.5f, 1.5f}, {2, 0, 1}, {2, 0, 1}},    // a half does not matter
        {0, {1, 0, 1}, 0, {3.6f, 0.5f, -0.6f}, {-3, 0, 2}, {-3, 0, 2}}, // past the tile
        {2, {0, 0, 0}, 1, {0.2f, 0.5f, 0.1f}, {4, 0, 2}, {3, 0, 2}},    // two cells, held by the second
        {2, {0, 0, 0}, 0, {0.2f, 0.5f, 0.1f}, {3, 0, 2}, {3, 0, 2}},    // the same, held by the first
        {4, {1, 0, 0}, 1, {1, 0.5f, 0.4f}, {-2, 0, 2}, {-2, 0, 1}},     // two cells deep, the far one
    };
    for (const TileDropCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " onto " << c.tile.x << ", " << c.tile.z);
        GameButton& button = Spawn(c.kind, c.from);
        ASSERT_LT(static_cast<std::size_t>(c.held), button.checkPoints.size());
        Kestrune::Core::GridTile* tile = tileAt(c.tile);
        ASSERT_NE(tile, nullptr);
        // The finger lies a little off the cell's centre, so the button has to work out for itself
        // which of its cells is held.
        button.StartDrag(c.from + button.checkPoints[c.held]->LocalPosition() + Vector3{0.1f, 0, -0.15f});
        button.GetTransform().SetPosition(c.floating);
        button.PlaceOn(tile);
        // The pivot ends at the tile minus the held cell's offset: the second cell of kind 2
        // dropped on (4, 0, 2) puts it at (3, 0, 2). The floating position has no part in it.
        ExpectNear(button.GetTransform().Position(), c.pivot);
        EXPECT_EQ(button.Placeable(), tile);
        EXPECT_EQ(tile->CurrentGameButton(), &button);
        EXPECT_TRUE(button.boxCollider->Enabled());
        // Later cases use the same tiles again, such as (2, 0, 1), so the button must be gone
        // first.
        Engine::Destroy(button.Owner());
        Frames(1);
    }
}
