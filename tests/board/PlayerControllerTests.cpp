/*
 * Plays finger gestures on a loaded board and checks what the player controller makes of them:
 * taps that click a group, drags that carry a button to a slot, flicks that switch the top camera.
 * PlayerInput turns board points into screen points and pushes them as pointer events into the
 * runtime's Input, where they wait for the next Frames call. Results are read from the controller,
 * from the buttons and their slots, and from `groups`, which gathers the names of clicked groups.
 * Frame lengths matter, since a drag starts once the finger has rested for 0.2 s.
 */
#include "battle/waves/Wave.h"
#include "battle/waves/WaveManager.h"
#include "board/PlayerController.h"
#include "core/GameManager.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "modules/wallets/Wallet.h"
#include "tests/board/BoardFixture.h"
#include "tests/support/AllocationCounter.h"

using namespace BoardTesting;
using Engine::Vector2;
using Engine::Vector3;
using Kestrune::Core::GameButton;
using Kestrune::Player::PlayerController;
using Loomwork::Core::GameState;

namespace
{
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A game manager whose state a test sets directly.
class TestGameManager : public Loomwork::Core::GameManager
{
public:
    using GameManager::SetCurrentState;
};

// The Board template seen from a main camera behind and above it, with a game manager, driven
// through the runtime's Input: every gesture goes through Gestures and the player input.
class PlayerInput : public BoardFixture
{
protected:
    // The camera and the game manager are in the scene before LoadBoard brings in the player
    // controller. A failed ASSERT in here keeps the test body from running, so no test meets a
    // null player.
    void SetUp() override
    {
        Engine::SceneObject& view = scene.CreateObject("Main Camera");
        view.SetTag("MainCamera");
        view.GetTransform().SetPosition({0, 12, -7});
        view.GetTransform().LookAt({0, 0, 0.5f});
        camera = &view.AddComponent<Engine::Camera>();
        game = &scene.CreateObject("Game").AddComponent<TestGameManager>();
        LoadBoard();
        RecordGroups();
        player = board->Find("Player")->GetComponent<PlayerController>();
        ASSERT_NE(player, nullptr);
        input = &runtime.Service<Engine::Input>();
    }

    Vector2 ScreenOf(const Vector3& world) const
    {
        const Vector3 s = camera->WorldToScreenPoint(world);
        // These are EXPECTs because ASSERT needs a function that returns void. A point behind the
        // camera or off the screen would send a gesture somewhere other than the test says.
        EXPECT_GT(s.z, 0.0f);
        EXPECT_TRUE(s.x > 0 && s.x < input->ScreenWidth() && s.y > 0 && s.y < input->ScreenHeight())
            << s.x << ", " << s.y;
        return {s.x, s.y};
    }
    // Finger events at the screen point of a board-plane point; each takes effect in the next frame.
    void Press(const Vector3& point) { input->PushPointerDown(ScreenOf(point)); }
    void MoveTo(const Vector3& point) { input->PushPointerMove(ScreenOf(point)); }
    void Release(const Vector3& point) { input->PushPointerUp(ScreenOf(point)); }
    void PressScreen(Vector2 screen) { input->PushPointerDown(screen); }
    void MoveScreen(Vector2 screen) { input->PushPointerMove(screen); }
    void ReleaseScreen(Vector2 screen) { input->PushPointerUp(screen); }
    // A tap: down and up within one frame.
    void Tap(const Vector3& point)
    {
        Press(point);
        Release(point);
        Frames(1);
    }
    // Lifts the button under `from`, carries it to `to` and lets go, with frames of a tenth of a second.
    void DragAndDrop(const Vector3& from, const Vector3& to)
    {
        Press(from);
        // Three tenths outlast the 0.2 s delay, so the button is up before the finger moves; a
        // long move during the wait would cancel the drag.
        Frames(3, 0.1f);
        MoveTo(to);
        // At 0.1 s a frame closes the whole gap to the finger, so the button floats over `to` well
        // before the release.
        Frames(20, 0.1f);
        Release(to);
        Frames(1, 0.1f);
    }
    GameButton& OnTile(int kind, int x, int z)
    {
        GameButton& button = Spawn(kind, {20, 0, 20});
        PutOnTile(button, x, z);
        return button;
    }
    bool TopCameraOn() const { return player->topCamera->Owner().ActiveSelf(); }

    Engine::Camera* camera = nullptr;
    TestGameManager* game = nullptr;
    PlayerController* player = nullptr;
    Engine::Input* input = nullptr;
};

using Names = std::vector<std::string>;
using PlayerWaves = BoardFixture;

Vector3 Cell(float x, float z)
{
    return {x, 0, z};
}
} // namespace

TEST_F(PlayerInput, ATapClicksTheGroupUnderTheFingerOnlyWhileInGame)
{
    GameButton& button = OnTile(0, 1, 1);
    button.Owner().SetName("A");
    OnTile(0, 1, 2).Owner().SetName("B"); // A's forward connection reaches B

    for (GameState state : {GameState::PreGame, GameState::Win, GameState::Lose})
    {
        game->SetCurrentState(state);
        Tap(Cell(1, 1));
    }
    EXPECT_TRUE(groups.empty());

    game->SetCurrentState(GameState::InGame);
    Tap(Cell(1, 1));
    EXPECT_EQ(groups, (std::vector<Names>{{"A", "B"}}))
        << "clicked and handed on within the frame of the tap";
    EXPECT_FALSE(player->IsDragging());
    ExpectNear(button.GetTransform().Position(), {1, 0, 1});

    Tap(Cell(-1, 3)); // an empty tile
    EXPECT_EQ(groups.size(), 1u);
}

TEST_F(PlayerInput, AButtonOnASafeAreaIsNotClickedButThePadBuysWithATap)
{
    game->SetCurrentState(GameState::InGame);
    Pad().moneyWallet->Add(100);
    const Vector3 pad = Pad().GetTransform().Position();
    Tap(Cell(pad.x, pad.z));
    GameButton* bought = Area(0).CurrentGameButton();
    ASSERT_NE(bought, nullptr);

    const Vector3 area = Area(0).GetTransform().Position();
    // A button on a safe area refuses clicks until it is moved to a tile, so the tap leaves both
    // the groups and the area as they were.
    Tap(Cell(area.x, area.z));
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(Area(0).CurrentGameButton(), bought);
}

TEST_F(PlayerInput, AFingerRestingLessThanTheDelayStartsNoDrag)
{
    GameButton& button = OnTile(1, 0, 1);
    Press(Cell(0, 1));
    Frames(1, 0.1f);
    EXPECT_TRUE(player->IsDragWaiting());
    // 0.1 + 0.09 s is 0.19 s, just short of the delay of 0.2 s.
    Frames(1, 0.09f);
    EXPECT_FALSE(player->IsDragging());
    Release(Cell(0, 1));
    // This frame would bring the rest to 0.29 s, but the release arrives in the same frame and
    // ends the wait instead.
    Frames(1, 0.1f);
    EXPECT_FALSE(player->IsDragWaiting());
    EXPECT_FALSE(player->IsDragging());
    EXPECT_TRUE(button.boxCollider->Enabled());
    ExpectNear(button.GetTransform().Position(), {0, 0, 1});
}

TEST_F(PlayerInput, AFingerRestingForTheDelayLiftsTheButtonWhichThenFollowsIt)
{
    GameButton& button = OnTile(1, 0, 1);
    Press(Cell(0, 1));
    Frames(1, 0.1f);
    EXPECT_FALSE(player->IsDragging());
    Frames(1, 0.1f); // 0.2 s accumulated: the drag starts in this frame
    EXPECT_TRUE(player->IsDragging());
    EXPECT_FALSE(player->IsDragWaiting());
    EXPECT_FALSE(button.boxCollider->Enabled());
    EXPECT_GT(button.GetTransform().Position().y, 0.0f) << "it rises at once";

    // The finger went down on the button's centre, so there is no offset to keep and the button
    // settles right above the finger.
    MoveTo(Cell(1, 2));
    Frames(30, 0.1f);
    ExpectNear(button.GetTransform().Position(), {1, GameButton::LiftHeight, 2}, 1e-3f);

    Release(Cell(1, 2));
    Frames(1, 0.1f);
    EXPECT_FALSE(player->IsDragging());
    ExpectNear(button.GetTransform().Position(), {1, 0, 2});
    EXPECT_EQ(TileAt(1, 2).CurrentGameButton(), &button);
    EXPECT_EQ(TileAt(0, 1).CurrentGameButton(), nullptr);
    EXPECT_TRUE(button.boxCollider->Enabled());
}

TEST_F(PlayerInput, DragsWorkInEveryGameState)
{
    const GameState states[] = {GameState::PreGame, GameState::InGame, GameState::Win, GameState::Lose};
    // A separate start for each state, and targets two rows on, so that a button left by an
    // earlier round is not in the way.
    const Vector3 from[] = {Cell(-1, 0), Cell(0, 0), Cell(1, 0), Cell(-1, 1)};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(static_cast<int>(states[i]));
        game->SetCurrentState(states[i]);
        GameButton& button = OnTile(0, static_cast<int>(from[i].x), static_cast<int>(from[i].z));
        const Vector3 to = from[i] + Vector3{0, 0, 2};
        DragAndDrop(from[i], to);
        ExpectNear(button.GetTransform().Position(), to);
    }
}

TEST_F(PlayerInput, DropsGoToSafeAreasAndMergeThere)
{
    GameButton& first = OnTile(0, -1, 1);
    GameButton& second = OnTile(0, 1, 1);
    const Vector3 area = Area(1).GetTransform().Position();

    DragAndDrop(Cell(-1, 1), area);
    EXPECT_EQ(Area(1).CurrentGameButton(), &first);
    DragAndDrop(Cell(1, 1), area);
    ASSERT_NE(Area(1).CurrentGameButton(), nullptr);
    // Two buttons of index 0 become one of index 1. The result is another object: both originals
    // are switched off, and the tiles they came from are free.
    EXPECT_EQ(Area(1).CurrentGameButton()->ButtonIndex(), 1);
    EXPECT_FALSE(first.Owner().ActiveSelf());
    EXPECT_FALSE(second.Owner().ActiveSelf());
    EXPECT_EQ(TileAt(-1, 1).CurrentGameButton(), nullptr);
    EXPECT_EQ(TileAt(1, 1).CurrentGameButton(), nullptr);
    EXPECT_FALSE(TopCameraOn()) << "a drop far down the screen is no flick";
}

TEST_F(PlayerInput, ADropOffEverySlotReturnsTheButton)
{
    GameButton& button = OnTile(3, 0, 2);
    // The last row of tiles is at z 3, so nothing at 5.5 can take the button and it goes back to
    // the tile it was lifted from, link included.
    DragAndDrop(Cell(0, 2), Cell(0, 5.5f)); // beyond the board
    ExpectNear(button.GetTransform().Position(), {0, 0, 2});
    EXPECT_EQ(button.Placeable(), &TileAt(0, 2));
}

TEST_F(PlayerInput, AFingerStrayingWithinTheSlackKeepsTheDragWaitingUntilItIsBack)
{
    player->radius = 0.05f; // a thin cast, so that a quarter of a unit clears the button
    GameButton& button = OnTile(1, 0, 1);
    Press(Cell(0.3f, 1));
    Frames(1, 0.1f);
    ASSERT_TRUE(player->IsDragWaiting());

    MoveTo(Cell(0.52f, 1)); // off the button, 0.22 from where the finger went down
    // The rest has lasted 0.5 s by the end of this, well past 0.2 s, but a drag can start only
    // with the finger on the button.
    Frames(4, 0.1f);
    EXPECT_TRUE(player->IsDragWaiting());
    EXPECT_FALSE(player->IsDragging()) << "the delay ran out while the finger was off the button";

    MoveTo(Cell(0.2f, 1));
    // Back on the button the drag starts in the very next frame, since the time spent away was
    // counted.
    Frames(1, 0.1f);
    EXPECT_TRUE(player->IsDragging());
    EXPECT_FALSE(button.boxCollider->Enabled());
    Release(Cell(0.2f, 1));
    Frames(1, 0.1f);
}

TEST_F(PlayerInput, AFingerStrayingBeyondTheSlackOrOntoAnotherButtonCancels)
{
    player->radius = 0.05f;
    OnTile(1, 0, 1);
    OnTile(1, -1, 1);

    Press(Cell(0.3f, 1));
    Frames(1, 0.1f);
    // The slack ends somewhere between 0.22, which still keeps the wait alive in the test above,
    // and 0.28.
    MoveTo(Cell(0.58f, 1)); // 0.28 from the start
    Frames(1, 0.1f);
    EXPECT_FALSE(player->IsDragWaiting());
    MoveTo(Cell(0.3f, 1));
    Frames(5, 0.1f);
    EXPECT_FALSE(player->IsDragging()) << "a cancelled wait does not come back";
    Release(Cell(0.3f, 1));
    Frames(1, 0.1f);

    Press(Cell(0, 1));
    // Short frames keep the total at 0.1 s, below the delay, so the wait cannot have ended by
    // turning into a drag.
    Frames(1, 0.05f);
    MoveTo(Cell(-1, 1));
    Frames(1, 0.05f);
    EXPECT_FALSE(player->IsDragWaiting()) << "another draggable cancels at once";
    Frames(10, 0.1f);
    EXPECT_FALSE(player->IsDragging());
    Release(Cell(-1, 1));
    Frames(1, 0.1f);
}

TEST_F(PlayerInput, AFingerOnThePadNeverStartsADrag)
{
    Kestrune::World::StaticGameButton& pad = Pad();
    const Vector3 at = pad.GetTransform().Position();
    Press(Cell(at.x, at.z));
    // A full second, five times the delay: StartDrag of the pad returns false, so the controller
    // stays in the waiting state and tries again.
    Frames(10, 0.1f);
    EXPECT_FALSE(player->IsDragging());
    EXPECT_TRUE(player->IsDragWaiting()) << "the pad is asked again each frame";
    EXPECT_TRUE(pad.boxCollider->Enabled());
    Release(Cell(at.x, at.z));
    Frames(1, 0.1f);
    EXPECT_FALSE(player->IsDragWaiting());
    EXPECT_EQ(pad.GetTransform().Position(), at);
}

// A vertical flick of `dy` pixels (positive: up the screen) and the top camera after it.
struct FlickCase
{
    float dy;
    bool startsOn;
    bool endsOn;
};

TEST_F(PlayerInput, VerticalFlicksBeyondAHundredPixelsSwitchTheTopCamera)
{
    // Down the screen switches the camera on, up switches it off. The limit itself is too little:
    // -100 changes nothing, 101 does. A flick towards the state the camera is already in leaves it
    // there.
    const FlickCase cases[] = {
        {-150, false, true},  {150, true, false}, {-80, false, false}, {80, true, true},
        {-100, false, false}, {101, true, false}, {-150, true, true},  {150, false, false},
    };
    const Vector2 start{540, 960};
    for (const FlickCase& c : cases)
    {
        SCOPED_TRACE(c.dy);
        player->topCamera->Owner().SetActive(c.startsOn);
        PressScreen(start);
        Frames(1);
        MoveScreen({start.x, start.y + c.dy});
        Frames(1);
        ReleaseScreen({start.x, start.y + c.dy});
        Frames(1);
        EXPECT_EQ(TopCameraOn(), c.endsOn);
    }
}

// Stands on BoardFixture alone, because the SetUp of PlayerInput loads the board before a test
// could add a wave manager.
TEST_F(PlayerWaves, TheWaveManagersEventsSwitchTheTopCamera)
{
    // The wave manager comes first in a battle scene (its execution order), so it is there when the
    // player input subscribes.
    auto& waves = scene.CreateObject("Waves").AddComponent<Kestrune::World::WaveManager>();
    auto& wave = scene.CreateObject("Wave").AddComponent<Kestrune::World::Wave>();
    LoadBoard();
    auto* player = board->Find("Player")->GetComponent<PlayerController>();
    Engine::SceneObject& top = player->topCamera->Owner();
    ASSERT_FALSE(top.ActiveSelf());

    waves.OnWaveStarted.Invoke(wave);
    EXPECT_TRUE(top.ActiveSelf());
    waves.OnWaveCompleted.Invoke(wave);
    EXPECT_FALSE(top.ActiveSelf());

    // The camera is off at this point, so a start event that still got through would show as a
    // switch.
    player->SetEnabled(false);
    waves.OnWaveStarted.Invoke(wave);
    EXPECT_FALSE(top.ActiveSelf()) << "a disabled controller has left the events";
}

TEST_F(PlayerInput, ADisabledControllerIgnoresGestures)
{
    game->SetCurrentState(GameState::InGame);
    OnTile(0, 1, 1);
    player->SetEnabled(false);
    Tap(Cell(1, 1));
    Press(Cell(1, 1));
    Frames(5, 0.1f);
    EXPECT_TRUE(groups.empty());
    EXPECT_FALSE(player->IsDragWaiting());

    // The controller comes back while the finger is still down. The release that follows belongs
    // to a press it did not take and clicks nothing; the count of 1 comes from the tap after it.
    player->SetEnabled(true);
    Release(Cell(1, 1));
    Frames(1);
    Tap(Cell(1, 1));
    EXPECT_EQ(groups.size(), 1u);
}

TEST_F(PlayerInput, TheBoardPointIsWhereTheCameraRayMeetsThePlane)
{
    ExpectNear(player->GetWorldPositionOnPlane(ScreenOf({1, 0, 2})), {1, 0, 2}, 1e-3f);
    // This point is off the board and is still found: the plane at height 0 has no edge.
    ExpectNear(player->GetWorldPositionOnPlane(ScreenOf({-2.5f, 0, -2.5f})), {-2.5f, 0, -2.5f}, 1e-3f);

    // Looking straight along the horizon: the ray runs parallel and its origin comes back.
    camera->GetTransform().SetPosition({0, 2, 0});
    // Without rotation the view is level, so the centre ray keeps its height of 2 and there is no
    // crossing point to compute.
    camera->GetTransform().SetRotation(Engine::Quaternion::Identity());
    const Vector2 centre{540, 960};
    ExpectNear(player->GetWorldPositionOnPlane(centre), camera->ScreenPointToRay(centre).origin);

    // Looking up from above the plane: the point behind the camera.
    camera->GetTransform().SetPosition({1, 5, 1});
    camera->GetTransform().SetRotation(Engine::Quaternion::Euler(-90, 0, 0));
    // The crossing lies 5 units behind the start of the ray, so a negative distance along it is
    // accepted.
    ExpectNear(player->GetWorldPositionOnPlane(centre), {1, 0, 1}, 1e-3f);
}

// A panel over the whole screen (an interface element that takes pointer events), shown or hidden.
TEST_F(PlayerInput, AnInterfacePanelTakesTheFingerFromTheBoardAndEndsADragUnderIt)
{
    // Asked for so that an event system exists; without one the pointer counts as over no
    // interface, and the panel would not stop anything.
    runtime.Service<Engine::EventSystem>();
    Engine::SceneObject& panel = scene.CreateObject("Panel");
    panel.AddComponent<Engine::Canvas>();
    panel.AddComponent<Engine::Image>();
    panel.SetActive(false);
    game->SetCurrentState(GameState::InGame);
    GameButton& button = OnTile(1, 0, 1);
    button.Owner().SetName("A");

    // A drag under way when the panel opens goes back where it was lifted; its release drops nothing.
    Press(Cell(0, 1));
    Frames(2, 0.1f);
    ASSERT_TRUE(player->IsDragging());
    MoveTo(Cell(1, 2));
    Frames(5, 0.1f);
    panel.SetActive(true);
    // One frame is enough for the controller to notice the panel and put the button back, with the
    // finger still down.
    Frames(1, 0.1f);
    EXPECT_FALSE(player->IsDragging());
    ExpectNear(button.GetTransform().Position(), {0, 0, 1});
    EXPECT_EQ(TileAt(0, 1).CurrentGameButton(), &button);
    Release(Cell(1, 2));
    Frames(1, 0.1f);
    EXPECT_EQ(TileAt(1, 2).CurrentGameButton(), nullptr);

    // Over the panel a finger neither waits to drag nor taps.
    Press(Cell(0, 1));
    Frames(3, 0.1f);
    EXPECT_FALSE(player->IsDragWaiting());
    EXPECT_FALSE(player->IsDragging());
    Release(Cell(0, 1));
    Frames(1, 0.1f);
    Tap(Cell(0, 1));
    EXPECT_TRUE(groups.empty());

    panel.SetActive(false);
    Tap(Cell(0, 1));
    EXPECT_EQ(groups, (std::vector<Names>{{"A"}}));
}

TEST_F(PlayerInput, WithoutAnEventSystemThePointerIsOverNoInterface)
{
    EXPECT_FALSE(PlayerController::IsPointerOverUI());
}

TEST_F(PlayerInput, WarmDragFramesAndWarmTapsAllocateNothing)
{
    game->SetCurrentState(GameState::InGame);
    manager->SetCannonPass(nullptr);
    // A chain of three in the middle column and a button to drag beside it.
    std::vector<GameButton*> chain;
    for (int z = 0; z < 3; ++z)
        chain.push_back(&OnTile(0, 0, z));
    OnTile(1, -1, 0);

    const auto dragFrames = [this](int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            // Shifts the finger by up to 0.19 so that the controller has a new position to follow
            // from one frame to the next.
            MoveTo(Cell(-1 + 0.01f * static_cast<float>(i % 20), 2));
            Frames(1);
        }
    };
    const auto taps = [this](int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Tap(Cell(0, 0));
            Frames(15); // the presses end
        }
    };
    Press(Cell(-1, 0));
    Frames(15);
    ASSERT_TRUE(player->IsDragging());
    // These 40 frames are not counted: they let buffers grow to their working size. The next 120
    // must do with what is there.
    dragFrames(40);
    const std::size_t beforeDrag = Testing::AllocationCount();
    dragFrames(120);
    EXPECT_EQ(Testing::AllocationCount() - beforeDrag, 0u) << "frames of a drag in progress";
    Release(Cell(-1, 2));
    Frames(1);

    taps(3);
    const std::size_t beforeTaps = Testing::AllocationCount();
    taps(10);
    EXPECT_EQ(Testing::AllocationCount() - beforeTaps, 0u) << "taps that click a group of three";
}
