/*
 * Drives the real game through its menus and battles by stepping frames and pushing pointer input.
 * Run calls Start to load the first scene, then PlayLevel for each level: open it if it is not on
 * screen, press Play, and step until the battle ends. Waiting is counted in frames of game time,
 * not real time. A step that fails sets the error text, while a quit leaves it empty, and Run
 * tells the two apart by that.
 */
#include "app/sim/Simulation.h"

#include "app/GameHost.h"
#include "app/input/ScreenTargets.h"
#include "battle/enemies/Enemy.h"
#include "battle/waves/Wave.h"
#include "battle/waves/WaveManager.h"
#include "board/ButtonsManager.h"
#include "board/StaticGameButton.h"
#include "core/GameManager.h"
#include "core/levels/LevelsManager.h"
#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "modules/wallets/Wallet.h"
#include "modules/wallets/WalletsManager.h"

#include <cmath>
#include <string>

namespace Kestrune::App
{
namespace
{
using Loomwork::Core::GameManager;
using Loomwork::Core::GameState;
using Loomwork::Modules::LevelsSystem::LevelsManager;

constexpr const char* PlayButton = "Interface/Menus/Start/Play";
constexpr const char* AgainButton = "Interface/Menus/Win/Box/Again";
// Game seconds to wait for a scene to load and its start menu to settle.
constexpr double SceneWaitSeconds = 30.0;
// The start menu fades in; buttons take taps once it has.
constexpr double MenuSettleSeconds = 1.0;

// The current wave counts only once it is done: at index 3 with that wave still running the result
// is 2, and 3 when it is done. Index 0 with an unfinished wave would give -1, so the result stops
// at 0.
int WavesCleared()
{
    const auto* waves = Kestrune::World::WaveManager::Instance();
    if (!waves) return 0;
    int cleared = waves->CurrentWaveIndex();
    if (const auto* current = waves->CurrentWave(); current && !current->IsDone()) --cleared;
    return cleared < 0 ? 0 : cleared;
}

int MoneyBalance()
{
    const auto* wallets = Loomwork::Modules::WalletSystem::WalletsManager::Instance();
    if (!wallets) return 0;
    for (const auto* wallet : wallets->GetAllWallets())
        if (wallet && wallet->WalletID() == "Money") return wallet->CurrentAmount();
    return 0;
}
} // namespace

Simulation::Simulation(GameHost& host, Settings settings) : _host(host), _settings(settings) {}

void Simulation::Frame()
{
    // The bot sees every frame, so a finger it holds when a battle ends is lifted before the menus.
    if (_beforeFrame) _beforeFrame(_host);
    _host.StepFrame();
    _host.DropNewLines();
}

// Steps frames until a game manager other than the previous one is in PreGame and no scene is
// loading. The old pointer is only compared, never followed, and keeps the scene being left from
// passing as the new one. At 1/30 s a frame the wait is at most 900 frames, then 30 more for the
// menu.
bool Simulation::ReachPreGame(const void* previousManager, std::string& error)
{
    const double frame = _host.Options().frameSeconds;
    const long long limit = static_cast<long long>(std::ceil(SceneWaitSeconds / frame));
    for (long long i = 0; i < limit && !_host.IsQuitting(); ++i)
    {
        const GameManager* game = GameManager::Instance();
        if (game && game != previousManager && game->CurrentState() == GameState::PreGame &&
            !_host.Runtime().Scenes().IsLoading())
        {
            const long long settle = static_cast<long long>(std::ceil(MenuSettleSeconds / frame));
            for (long long k = 0; k < settle; ++k)
                Frame();
            return true;
        }
        Frame();
    }
    // Returns with no error text, which Run takes as a quit and not as a fault.
    if (_host.IsQuitting()) return false;
    error = "the game scene did not reach its start menu within " + std::to_string(SceneWaitSeconds) +
            " game seconds";
    return false;
}

// Taps the centre of an object. Press and release go into separate frames so that the game sees
// both. False, with no frame stepped, when the object is missing, inactive or has no rectangle.
bool Simulation::Click(const char* path)
{
    Engine::SceneObject* object = _host.Runtime().Scenes().FindObject(path);
    const Engine::RectTransform* rect = object ? object->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect || !object->ActiveInHierarchy()) return false;
    // One frame first: a finger the bot held when the battle ended is lifted in it.
    Frame();
    Engine::Input& input = _host.Runtime().Service<Engine::Input>();
    const Engine::Vector2 at = ScreenTargets::RectCenter(*rect);
    input.PushPointerMove(at);
    input.PushPointerDown(at);
    Frame();
    input.PushPointerUp(at);
    Frame();
    return true;
}

bool Simulation::OpenLevel(int level, bool afterWin, std::string& error)
{
    LevelsManager* levels = LevelsManager::Instance();
    if (!levels)
    {
        error = "the game has no levels service";
        return false;
    }
    const auto& all = levels->GetAllLevels();
    if (!levels->Endless() && level > static_cast<int>(all.size()))
    {
        error = "level " + std::to_string(level) + " is beyond the game's " + std::to_string(all.size()) +
                " levels";
        return false;
    }
    const auto current = levels->GetCurrentLevel();
    const bool isCurrent = current && current->LevelIndex() == level;
    // Taken before anything is opened, as ReachPreGame needs the old manager to recognise the new
    // one.
    const void* previous = GameManager::Instance();
    // After a win the game has usually moved on to the wanted level, and Again opens it. If the
    // button cannot be clicked, the levels service below opens the level instead.
    if (isCurrent && afterWin && Click(AgainButton)) return ReachPreGame(previous, error);
    if (levels->Endless())
    {
        if (!isCurrent)
        {
            error = "an endless game plays only its current level";
            return false;
        }
        levels->OpenCurrentLevel();
    }
    else
        levels->OpenCustomLevel(all[static_cast<std::size_t>(level - 1)]);
    return ReachPreGame(previous, error);
}

bool Simulation::StartBattle(std::string& error)
{
    GameManager* game = GameManager::Instance();
    if (!game)
    {
        error = "the scene has no game manager";
        return false;
    }
    if (!Click(PlayButton))
    {
        Engine::Log::Warning("sim: no Play button on screen; starting the battle directly");
        game->StartGame();
    }
    // The state may change some frames after the tap, so up to ten are allowed.
    for (int i = 0; i < 10 && game->CurrentState() != GameState::InGame && !_host.IsQuitting(); ++i)
        Frame();
    if (_host.IsQuitting()) return false;
    if (game->CurrentState() != GameState::InGame)
    {
        error = "the battle did not start";
        return false;
    }
    return true;
}

LevelRecord Simulation::PlayBattle(int level)
{
    LevelRecord record;
    record.level = level;
    Engine::ScopedSubscription kills(Kestrune::World::Enemy::OnAnyEnemyDie,
                                     [&record](Kestrune::World::Enemy&) { ++record.kills; });
    const Engine::FrameClock& clock = _host.Runtime().Clock();
    double nextSecond = 1.0;
    GameManager* game = GameManager::Instance();
    // The instance is compared before the state is read: if the scene changes during a frame, game
    // may point to a destroyed manager, and the comparison ends the loop without following it.
    while (game && game == GameManager::Instance() && game->CurrentState() == GameState::InGame &&
           !_host.IsQuitting())
    {
        Frame();
        record.simSeconds += clock.DeltaTime();
        if (_everySecond && record.simSeconds >= nextSecond)
        {
            nextSecond += 1.0;
            record.waves = WavesCleared();
            record.money = MoneyBalance();
            _everySecond(_host, record);
        }
        if (record.simSeconds > _settings.maxLevelSeconds)
        {
            Engine::Log::Warning("sim: level " + std::to_string(level) + " still going after " +
                                 std::to_string(static_cast<int>(_settings.maxLevelSeconds)) +
                                 " game seconds; counted as lost");
            break;
        }
    }
    // A battle stopped by the time limit is still InGame here, so it counts as lost.
    record.won = game && game == GameManager::Instance() && game->CurrentState() == GameState::Win;
    record.waves = WavesCleared();
    record.money = MoneyBalance();
    // Read only at the end, so the record passed to _everySecond shows purchases and merges as 0.
    if (const auto* pad = _host.Runtime().Scenes().FindFirst<Kestrune::World::StaticGameButton>())
        record.purchases = pad->PurchaseCount();
    if (const auto* board = Kestrune::Core::ButtonsManager::Instance()) record.merges = board->MergeCount();
    return record;
}

bool Simulation::Start(std::string& error)
{
    if (!_host.LoadFirstScene(""))
    {
        error = "the first scene could not be loaded";
        return false;
    }
    _fresh = true;
    _lastWon = false;
    return ReachPreGame(nullptr, error);
}

bool Simulation::PlayLevel(int level, LevelRecord& record, std::string& error)
{
    const LevelsManager* levels = LevelsManager::Instance();
    const auto shown = levels ? levels->GetCurrentLevel() : nullptr;
    // Just after Start the shown level can be played as it stands. Once a battle has been played
    // _fresh is false, and even the same level must be opened again.
    const bool onScreen = _fresh && shown && shown->LevelIndex() == level;
    if (!onScreen && !OpenLevel(level, _lastWon, error)) return false;
    _fresh = false;
    if (!StartBattle(error)) return false;
    record = PlayBattle(level);
    _lastWon = record.won;
    return true;
}

bool Simulation::Run(const std::function<void(const LevelRecord&)>& report, std::string& error)
{
    // A quit (a signal) ends the run early without a fault: the levels finished so far are reported,
    // the one cut short is not.
    if (!Start(error)) return _host.IsQuitting() && error.empty();
    const LevelsManager* levels = LevelsManager::Instance();
    const auto current = levels ? levels->GetCurrentLevel() : nullptr;
    // A first level of 3 with a count of 2 plays 3 and 4. With 0 it starts at the current level,
    // or at 1 when there is none.
    const int first = _settings.firstLevel > 0 ? _settings.firstLevel : (current ? current->LevelIndex() : 1);
    for (int i = 0; i < _settings.levelCount; ++i)
    {
        LevelRecord record;
        if (!PlayLevel(first + i, record, error)) return _host.IsQuitting() && error.empty();
        // PlayLevel also returns true when a quit cut the battle short, so its record is dropped
        // here before the report.
        if (_host.IsQuitting()) return true;
        report(record);
    }
    return true;
}
} // namespace Kestrune::App
