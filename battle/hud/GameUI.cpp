/*
 * Links the end of a wave to a button, and that button's click back to the wave manager. Enabling
 * subscribes to both sources, and disabling unsubscribes through the references stored at that
 * time. The handlers only toggle the button's object and ask the manager for the next wave.
 */
#include "battle/hud/GameUI.h"

#include "battle/waves/WaveManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace Kestrune::UI
{
namespace
{
const auto registration =
    Engine::ComponentType<GameUI>("GameUI").Field("nextWaveButton", &GameUI::nextWaveButton);
} // namespace

using Kestrune::World::WaveManager;

void GameUI::OnEnable()
{
    WaveManager* manager = WaveManager::Instance();
    // With either one absent nothing is subscribed, and the stored references stay empty, so
    // OnDisable has nothing to undo.
    if (!manager || !nextWaveButton)
    {
        Engine::Log::Warning("GameUI on \"" + Owner().Name() +
                             "\": no WaveManager or no next-wave button; the button stays as it is");
        return;
    }
    _waveManager = manager;
    _completedSubscription =
        manager->OnWaveCompleted.Subscribe([this](Kestrune::World::Wave&) { OnWaveCompleted(); });
    // Kept apart from the editable field, so the click id returns to the button that issued it.
    _button = nextWaveButton;
    _clickSubscription = nextWaveButton->OnClick.Subscribe([this] { OnNextWaveClicked(); });
}

void GameUI::OnDisable()
{
    if (WaveManager* manager = _waveManager.Get())
        manager->OnWaveCompleted.Unsubscribe(_completedSubscription);
    if (Engine::Button* button = _button.Get()) button->OnClick.Unsubscribe(_clickSubscription);
    _waveManager.Reset();
    _button.Reset();
    _completedSubscription = 0;
    _clickSubscription = 0;
}

void GameUI::OnWaveCompleted()
{
    WaveManager* manager = _waveManager.Get();
    // After the last wave there is nothing to spawn, so the button is not shown.
    if (manager && manager->HasNextWave() && nextWaveButton) nextWaveButton->Owner().SetActive(true);
}

void GameUI::OnNextWaveClicked()
{
    if (WaveManager* manager = _waveManager.Get()) manager->SpawnNextWave();
    if (nextWaveButton) nextWaveButton->Owner().SetActive(false);
}
} // namespace Kestrune::UI
