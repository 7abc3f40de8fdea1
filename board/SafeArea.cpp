/*
 * Holds one button in a slot and merges a matching one into it. Place either hands the newcomer to
 * Hold, which records, shrinks and positions it, or deactivates both buttons and holds a clone of
 * the next template instead. Every decision reads the held button through CurrentGameButton.
 */
#include "board/SafeArea.h"

#include "board/ButtonsManager.h"
#include "board/GameButton.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Kestrune::Core
{
namespace
{
const auto registration = Engine::ComponentType<SafeArea>("SafeArea");

constexpr Engine::Vector3 HalfScale{SafeArea::DisplayScale, SafeArea::DisplayScale, SafeArea::DisplayScale};
} // namespace

void SafeArea::OnStart()
{
    _buttonsManager = ButtonsManager::Instance();
}

GameButton* SafeArea::CurrentGameButton() const
{
    GameButton* held = _currentGameButton.Get();
    // A button whose destruction is requested but not yet carried out already counts as gone, so
    // the area is free at once.
    if (!held || held->IsDestroyRequested()) return nullptr;
    return held;
}

bool SafeArea::CanPlace(GameButton& gameButton)
{
    GameButton* held = CurrentGameButton();
    if (!held) return true;
    // Without a manager nothing can merge, so an occupied area refuses.
    return _buttonsManager && _buttonsManager->CanMergeButtons(*held, gameButton);
}

void SafeArea::Place(GameButton& gameButton)
{
    GameButton* held = CurrentGameButton();
    const Engine::Template* next = nullptr;
    // Tested again because Place can be called without CanPlace first, as the purchase pad does.
    if (held && _buttonsManager && _buttonsManager->CanMergeButtons(*held, gameButton))
        next = _buttonsManager->GetNextGameButtonPrefab(*held);
    if (!next)
    {
        Hold(gameButton);
        return;
    }

    const Engine::Vector3 at = held->GetTransform().Position();
    held->Owner().SetActive(false);
    gameButton.Owner().SetActive(false);
    Engine::SceneObject* made = next->Clone(at, Engine::Quaternion::Identity());
    GameButton* merged = made ? made->GetComponent<GameButton>() : nullptr;
    if (!merged)
    {
        // The manager only offers templates that carry a GameButton; this is a copy that failed.
        Engine::Log::Error("SafeArea: the merged button could not be made");
        _currentGameButton.Reset();
        return;
    }
    // The area and the merged button know each other before NotifyMerged runs, so whoever reacts
    // sees the finished state.
    Hold(*merged);
    merged->SetPlaceable(this);
    _buttonsManager->NotifyMerged(*merged);
}

void SafeArea::Clear()
{
    if (GameButton* held = CurrentGameButton()) held->SetScale(Engine::Vector3::One());
    _currentGameButton.Reset();
}

void SafeArea::StartDrag()
{
    // Unlike Clear, this keeps the reference, so CanPlace still weighs the lifted button.
    if (GameButton* held = CurrentGameButton()) held->SetScale(Engine::Vector3::One());
}

void SafeArea::Hold(GameButton& gameButton)
{
    _currentGameButton = &gameButton;
    gameButton.SetScale(HalfScale);
    // Shifts the button so its middle point lands on the area: an area at x 4 and a middle point
    // of x 0.5 put the button at x 3.5.
    gameButton.GetTransform().SetPosition(GetTransform().Position() - gameButton.MiddlePoint());
}
} // namespace Kestrune::Core
