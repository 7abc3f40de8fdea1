#include "battle/cannons/Cannon.h"
#include "core/GameManager.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "tests/board/BoardFixture.h"

using namespace BoardTesting;
using Engine::Vector3;
using Kestrune::Core::GameButton;
using Kestrune::World::Cannon;

namespace
{
class TestGameManager : public Loomwork::Core::GameManager
{
public:
    using GameManager::SetCurrentState;
};

// The board with a fill cannon in front of each of its three columns, as the battle lays them out:
// cannons 3.95 in front of the first row, so their connect points sit a quarter of a unit before the
// colliders of the last row. Taps go through the runtime's input and the battle's own cannon pass.
class BoardCannons : public BoardFixture
{
protected:
    void SetUp() override
    {
        Engine::SceneObject& view = scene.CreateObject("Main Camera");
        view.SetTag("MainCamera");
        view.GetTransform().SetPosition({0, 12, -7});
        view.GetTransform().LookAt({0, 0, 0.5f});
        camera = &view.AddComponent<Engine::Camera>();
        scene.CreateObject("Game").AddComponent<TestGameManager>().SetCurrentState(
            Loomwork::Core::GameState::InGame);
        for (int x = -1; x <= 1; ++x)
            cannons.push_back(
                Place("templates/battle/cannons/FillCannon.json", {static_cast<float>(x), 0, 3.95f})
                    .GetComponent<Cannon>());
        // The manager gathers the cannons present at its creation.
        LoadBoard();
    }
    void Tap(const Vector3& cell)
    {
        const Vector3 s = camera->WorldToScreenPoint(cell);
        Engine::Input& input = runtime.Service<Engine::Input>();
        input.PushPointerDown({s.x, s.y});
        input.PushPointerUp({s.x, s.y});
        Frames(1);
    }
    std::vector<int> Fills() const
    {
        std::vector<int> fills;
        for (const Cannon* c : cannons)
            fills.push_back(c->FillAmount());
        return fills;
    }

    Engine::Camera* camera = nullptr;
    std::vector<Cannon*> cannons;
};
} // namespace

TEST_F(BoardCannons, ATapChargesTheCannonsTouchingItsGroupWithTheGroupsButtonsOnTheirLines)
{
    GameButton& front = Spawn(0, {20, 0, 20});
    PutOnTile(front, 0, 3);
    GameButton& behind = Spawn(0, {20, 0, 20});
    PutOnTile(behind, 0, 2); // its forward connection reaches the front button
    GameButton& aside = Spawn(1, {20, 0, 20});
    PutOnTile(aside, 1, 2); // reaches nothing the cannon of its column touches

    GameButton* touching = nullptr;
    ASSERT_TRUE(cannons[1]->TryGetConnectedGameButton(touching));
    EXPECT_EQ(touching, &front);
    EXPECT_FALSE(cannons[0]->TryGetConnectedGameButton(touching));

    Tap({0, 0, 2});
    EXPECT_EQ(Fills(), (std::vector<int>{0, 10, 0})) << "both buttons of the group lie on the middle line";
    Tap({0, 0, 3});
    EXPECT_EQ(Fills(), (std::vector<int>{0, 15, 0}));
    Tap({1, 0, 2});
    EXPECT_EQ(Fills(), (std::vector<int>{0, 15, 0})) << "no cannon touches that group";
}
