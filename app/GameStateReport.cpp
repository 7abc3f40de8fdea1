/*
 * Takes a snapshot of the running game as JSON by asking the managers and searching the loaded
 * scenes. ReadGameState fills the object section by section, using ReadBoard for the buttons,
 * CountAliveEnemies for the battle and PathOrNull wherever one object refers to another. Managers
 * are reached through Instance(), which may be null, so each section checks its own and falls back
 * to null, false, zero or an empty collection. The keys are thus present whatever scene is
 * running.
 */
#include "app/GameStateReport.h"

#include "battle/enemies/Enemy.h"
#include "battle/enemies/EnemyManager.h"
#include "battle/health/Health.h"
#include "battle/waves/WaveManager.h"
#include "board/GameButton.h"
#include "board/SafeArea.h"
#include "board/StaticGameButton.h"
#include "core/GameManager.h"
#include "core/levels/LevelsManager.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "modules/wallets/Wallet.h"
#include "modules/wallets/WalletsManager.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuManager.h"

#include <vector>

namespace Kestrune::App
{
namespace
{
// Objects are named by their scene path, so a "slot" or safe area entry can be matched to the
// "path" of a board button.
nlohmann::json PathOrNull(const Engine::Component* component)
{
    if (!component) return nullptr;
    return component->Owner().Path();
}

nlohmann::json ReadBoard(Engine::Runtime& runtime)
{
    std::vector<Kestrune::Core::GameButton*> buttons;
    runtime.Scenes().FindAll(buttons);
    nlohmann::json board = nlohmann::json::array();
    for (const Kestrune::Core::GameButton* button : buttons)
    {
        // Static buttons are left out of the board; the first one found supplies "price" in
        // ReadGameState instead.
        if (dynamic_cast<const Kestrune::World::StaticGameButton*>(button)) continue;
        const Engine::Vector3 at = button->Owner().GetTransform().Position();
        board.push_back({{"path", button->Owner().Path()},
                         {"index", button->ButtonIndex()},
                         {"value", button->ButtonValue()},
                         {"x", at.x + 0.0f}, // no "-0" in the line
                         {"z", at.z + 0.0f},
                         {"slot", PathOrNull(dynamic_cast<const Engine::Component*>(button->Placeable()))}});
    }
    return board;
}
} // namespace

// An enemy counts when its reference still resolves, its object is active in the hierarchy and it
// has a health that is alive. Of five listed enemies, with one destroyed, one inactive and one at
// a health that is not alive, the result is 2.
int CountAliveEnemies()
{
    const Kestrune::World::EnemyManager* enemies = Kestrune::World::EnemyManager::Instance();
    if (!enemies) return 0;
    int alive = 0;
    for (const Engine::Ref<Kestrune::World::Enemy>& ref : enemies->AllEnemies())
    {
        const Kestrune::World::Enemy* enemy = ref.Get();
        if (!enemy || !enemy->Owner().ActiveInHierarchy()) continue;
        const Kestrune::Core::Health* health = enemy->health.Get();
        if (health && health->IsAlive()) ++alive;
    }
    return alive;
}

nlohmann::json ReadGameState(Engine::Runtime& runtime)
{
    using Loomwork::Core::GameManager;
    using Loomwork::Modules::LevelsSystem::LevelsManager;
    nlohmann::json state;
    const Engine::Scene* scene = runtime.Scenes().ActiveScene();
    state["scene"] = scene ? nlohmann::json(scene->Name()) : nlohmann::json(nullptr);
    const GameManager* game = GameManager::Instance();
    state["state"] = game ? nlohmann::json(std::string(Loomwork::Core::ToString(game->CurrentState())))
                          : nlohmann::json(nullptr);
    // Without a GameManager this reads false rather than null, unlike "state" above.
    state["paused"] = game && game->IsPaused();
    state["timeScale"] = runtime.Clock().TimeScale();

    const LevelsManager* levels = LevelsManager::Instance();
    // There are two steps to null here: no manager, or a manager without a current level.
    // "continuousLevel" depends on the manager alone, so it can hold a number while "level" is
    // null.
    const auto current = levels ? levels->GetCurrentLevel() : nullptr;
    state["level"] = current ? nlohmann::json(current->LevelIndex()) : nlohmann::json(nullptr);
    state["continuousLevel"] =
        levels ? nlohmann::json(levels->CurrentContinuesLevelIndex()) : nlohmann::json(nullptr);

    // Starts as an explicit object because a default json value is null; without a manager the
    // section then prints as {}. The same holds for the areas and menus below.
    nlohmann::json wallets = nlohmann::json::object();
    if (const auto* manager = Loomwork::Modules::WalletSystem::WalletsManager::Instance())
        for (const auto* wallet : manager->GetAllWallets())
            if (wallet)
                wallets[wallet->WalletID()] = {{"amount", wallet->CurrentAmount()},
                                               {"game", wallet->CurrentGameAmount()}};
    state["wallets"] = wallets;

    const Kestrune::World::WaveManager* waves = Kestrune::World::WaveManager::Instance();
    state["waveIndex"] = waves ? nlohmann::json(waves->CurrentWaveIndex()) : nlohmann::json(nullptr);
    state["waves"] = waves ? nlohmann::json(waves->Waves().size()) : nlohmann::json(nullptr);
    state["aliveEnemies"] = CountAliveEnemies();

    // Only the first static button found gives the price; with several in the scenes, the others
    // are not reported.
    const auto* pad = runtime.Scenes().FindFirst<Kestrune::World::StaticGameButton>();
    state["price"] = pad ? nlohmann::json(pad->CurrentPrice()) : nlohmann::json(nullptr);
    state["board"] = ReadBoard(runtime);

    nlohmann::json areas = nlohmann::json::object();
    std::vector<Kestrune::Core::SafeArea*> safeAreas;
    runtime.Scenes().FindAll(safeAreas);
    // Each area is keyed by its own path, with the path of its current button as the value, or
    // null when it has none.
    for (const Kestrune::Core::SafeArea* area : safeAreas)
        areas[area->Owner().Path()] = PathOrNull(area->CurrentGameButton());
    state["safeAreas"] = areas;

    nlohmann::json menus = nlohmann::json::object();
    if (const auto* manager = Loomwork::UI::MenuSystem::MenuManager::Instance())
        for (const auto& ref : manager->Menus())
        {
            // Several menus may share a name; the manager opens and closes the first, so that one is
            // reported.
            const auto* listed = ref.Get();
            // Skips references that no longer resolve and names already reported. With two menus
            // called "Shop", the first pass stores the state of the one TryGetMenu returns and the
            // second stops here.
            if (!listed || menus.contains(listed->MenuName())) continue;
            Loomwork::UI::MenuSystem::Menu* menu = nullptr;
            // The state comes from the menu found by name, not from `listed`, which may be a
            // different one. If the lookup fails, the name is left out.
            if (manager->TryGetMenu(listed->MenuName(), menu)) menus[listed->MenuName()] = menu->IsOpen();
        }
    state["menus"] = menus;
    return state;
}
} // namespace Kestrune::App
