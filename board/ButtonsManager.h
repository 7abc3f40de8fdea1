#pragma once

#include "board/ICannonPass.h"
#include "engine/assets/Template.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
class FeedbackPlayer;
}

namespace Kestrune::Core
{
class GameButton;

// The rules that tie the board together, one per battle scene: the merge order (two buttons of index
// i merge into one of index i + 1; index 0 is what the purchase pad sells) and the click step. A tap
// adds the tapped button's click group (it and every button its connections reach, transitively),
// presses every button of the group and, at the tween library's next update, hands the group to the
// cannon pass. While a step is pending a further click joins the pending group and starts nothing.
//
// Choices: a merge needs the next template to exist and carry a GameButton, so a gap or a broken entry
// in the merge order refuses the drop instead of losing a button; entries are checked at creation
// (a warning each for an unset template, one without a GameButton, or a buttonIndex other than its
// position). A button destroyed while its step is pending is left out of the group it hands on.
class ButtonsManager : public Engine::Component
{
public:
    // Makes the cannon pass of a new manager (gathering the scene's cannons); registered by the battle.
    using CannonPassFactory = std::unique_ptr<ICannonPass> (*)(ButtonsManager& manager);

    // The merge order: the template at position i carries buttonIndex i.
    std::vector<Engine::Template> buttonsInOrderPrefab;
    // Effects played on every accepted click; optional.
    Engine::Ref<Engine::FeedbackPlayer> clickFeedbacks;

    // The newest manager; null once it is freed (it lives and dies with its scene).
    static ButtonsManager* Instance() { return s_instance.Get(); }
    // The factory every manager created from now on uses; null makes managers without a cannon pass.
    static void SetCannonPassFactory(CannonPassFactory factory) { s_cannonPassFactory = factory; }
    static CannonPassFactory GetCannonPassFactory() { return s_cannonPassFactory; }
    // Replaces this manager's cannon pass (null: none).
    void SetCannonPass(std::unique_ptr<ICannonPass> pass) { _cannonPass = std::move(pass); }
    ICannonPass* CannonPass() const { return _cannonPass.get(); }

    // Same index, and a next kind exists in the merge order.
    bool CanMergeButtons(const GameButton& gameButton1, const GameButton& gameButton2) const;
    // The template at position ButtonIndex + 1 of the merge order; null when there is no such position
    // (or its entry is unusable). The pointer is valid while buttonsInOrderPrefab is unchanged.
    const Engine::Template* GetNextGameButtonPrefab(const GameButton& gameButton) const;
    // The template at position 0 (what the purchase pad sells); null when there is no usable one.
    const Engine::Template* GetButtonToBuy() const;

    // Adds the button and, depth first in connection order, every button its connections reach to the
    // pending click group; each button once, so rings end.
    void AddClickedButton(GameButton& gameButton);
    // Starts the click step for the pending group: presses its buttons, plays the feedbacks and runs
    // the cannon pass at the tween library's next update. False while a step is already pending.
    bool PerformClick();
    // A click step is pending.
    bool IsAnimating() const { return _isAnimating; }
    // The pending click group in order of discovery (buttons freed since read null).
    const std::vector<Engine::Ref<GameButton>>& ClickedButtons() const { return _clickedButtons; }

    // Raised after two buttons merged on a safe area, with the button they became.
    static inline Engine::Event<GameButton&> OnAnyMerge;
    // Merges made with this manager so far (it lives with its scene, so: in this battle).
    int MergeCount() const { return _mergeCount; }
    // Counts a merge and raises OnAnyMerge; called by the safe area that made `merged`.
    void NotifyMerged(GameButton& merged);

protected:
    void OnCreate() override;

private:
    const Engine::Template* TemplateAt(std::int64_t position) const;
    bool Holds(const GameButton& gameButton) const;
    void CompleteClick();

    static inline Engine::Ref<ButtonsManager> s_instance;
    static inline CannonPassFactory s_cannonPassFactory = nullptr;

    std::vector<Engine::Ref<GameButton>> _clickedButtons;
    std::unique_ptr<ICannonPass> _cannonPass;
    bool _isAnimating = false;
    int _mergeCount = 0;
    // Scratch lists kept between clicks so a warm click allocates nothing.
    std::vector<GameButton*> _walk;
    std::vector<GameButton*> _neighbours;
    std::vector<GameButton*> _group;
};
} // namespace Kestrune::Core
