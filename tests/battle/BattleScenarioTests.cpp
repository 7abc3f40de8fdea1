#include "battle/enemies/EnemyManager.h"
#include "battle/hud/WaveUISlot.h"
#include "battle/hud/WavesUI.h"
#include "battle/waves/WaveManager.h"
#include "board/ButtonsManager.h"
#include "board/GameButton.h"
#include "core/GameManager.h"
#include "engine/input/Input.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modules/wallets/Wallet.h"
#include "tests/battle/BattleFixture.h"

using Kestrune::World::EnemyManager;
using Kestrune::World::WaveManager;
using Loomwork::Core::GameManager;
using Loomwork::Core::GameState;

namespace
{
// The repository's battle arena (managers, three cannons, wall, shredder, HUD) and board, with a game
// manager and three of the board's first buttons (value 5) on the last row, one touching each cannon.
class BattleScenarioTest : public BattleTesting::BattleTest
{
protected:
    BattleScenarioTest()
    {
        runtime.Service<Engine::EventSystem>();
        Make("Game", [&](Engine::SceneObject& o) { game = &o.AddComponent<GameManager>(); });
        LoadTemplate("templates/battle/BattleArena.json").Clone();
        const Engine::Template button = LoadTemplate("templates/board/Button0.json");
        for (float x : {-1.0f, 0.0f, 1.0f})
            buttons.push_back(button.Clone({x, 0, 3}, Engine::Quaternion::Identity())
                                  ->GetComponent<Kestrune::Core::GameButton>());
        // The board's buttons manager gathers the cannons present at its creation.
        LoadTemplate("templates/board/Board.json").Clone();
        Step();
        money = EnemyManager::Instance()->moneyWallet;
    }

    // Taps every board button together, as three fingers would.
    void TapBoard()
    {
        for (Kestrune::Core::GameButton* b : buttons)
            b->Click();
    }
    // Taps the screen where the next-wave button is drawn, through the input queue.
    void TapNextWave()
    {
        Engine::SceneObject* button = scene.Find("BattleArena/BattleHud/GameScreen/NextWaveButton");
        ASSERT_NE(button, nullptr);
        const Engine::Vector2 at = button->GetComponent<Engine::RectTransform>()->ScreenRect().Center();
        auto& input = runtime.Service<Engine::Input>();
        input.PushPointerDown(at);
        Step();
        input.PushPointerUp(at);
        Step();
    }
    bool NextWaveShown()
    {
        return scene.Find("BattleArena/BattleHud/GameScreen/NextWaveButton")->ActiveSelf();
    }
    std::string Counter()
    {
        return scene.Find("BattleArena/BattleHud/WaveLabel")->GetComponent<Engine::Text>()->text;
    }

    GameManager* game = nullptr;
    std::vector<Kestrune::Core::GameButton*> buttons;
    Loomwork::Modules::WalletSystem::Wallet* money = nullptr;
};
} // namespace

TEST_F(BattleScenarioTest, APlayerWhoKeepsTappingClearsEveryWaveAndWins)
{
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(Counter(), "WAVE 1/3");
    game->StartGame();
    // Counted from the start of play: play opens with the pad's first price in the wallet.
    const int startMoney = money->CurrentAmount();
    EXPECT_EQ(WaveManager::Instance()->CurrentWaveIndex(), 1);

    int nextWaveTaps = 0;
    for (int frame = 0; frame < 60 * 120 && game->CurrentState() == GameState::InGame; ++frame)
    {
        if (frame % 15 == 0) TapBoard();
        if (NextWaveShown())
        {
            TapNextWave();
            ++nextWaveTaps;
            EXPECT_FALSE(NextWaveShown());
            EXPECT_EQ(Counter(),
                      "WAVE " + std::to_string(WaveManager::Instance()->CurrentWaveIndex()) + "/3");
        }
        Step();
    }
    EXPECT_EQ(game->CurrentState(), GameState::Win);
    EXPECT_EQ(nextWaveTaps, 2);
    EXPECT_EQ(log.Count("Wave done"), 3u);
    EXPECT_EQ(log.Count("WIn Game "), 1u);
    // Rewards: three grunts; two runners and three grunts; a brute, two runners and two grunts.
    EXPECT_EQ(money->CurrentAmount() - startMoney, 3 * 5 + (2 * 3 + 3 * 5) + (12 + 2 * 3 + 2 * 5));
    EXPECT_EQ(Counter(), "WAVE 3/3");
    auto* counter = scene.Find("BattleArena/BattleHud/WaveSlots")->GetComponent<Kestrune::UI::WavesUI>();
    ASSERT_EQ(counter->Slots().size(), 3u);
    for (const auto& slot : counter->Slots())
        EXPECT_EQ(slot->State(), Kestrune::UI::WaveUISlot::SlotState::Done);
    EXPECT_FALSE(log.Contains("ObjectPool", Engine::LogLevel::Warning)) << "the pools were large enough";
}

TEST_F(BattleScenarioTest, EnemiesThatReachTheWallLoseTheGameAndStopWhereTheyAre)
{
    game->StartGame();
    StepSeconds(30.0f);
    ASSERT_EQ(game->CurrentState(), GameState::Lose);
    std::vector<float> where;
    for (const auto& e : EnemyManager::Instance()->AllEnemies())
        where.push_back(e->GetTransform().Position().z);
    ASSERT_EQ(where.size(), 3u);
    StepSeconds(2.0f);
    for (std::size_t i = 0; i < where.size(); ++i)
        EXPECT_FLOAT_EQ(EnemyManager::Instance()->AllEnemies()[i]->GetTransform().Position().z, where[i]);
    EXPECT_FALSE(NextWaveShown());
}
