#include "board/ButtonsManager.h"

#include "board/GameButton.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kestrune::Core
{
namespace
{
const auto registration = Engine::ComponentType<ButtonsManager>("ButtonsManager")
                              .Field("buttonsInOrderPrefab", &ButtonsManager::buttonsInOrderPrefab)
                              .Field("clickFeedbacks", &ButtonsManager::clickFeedbacks);

// Brings the physics shapes up to date once and holds off the per-query update while it lives: a walk
// that only casts rays moves nothing, and syncing every collider before each of its rays made a long
// chain cost the square of its length.
class SyncOnce
{
public:
    SyncOnce()
    {
        _world = Engine::Runtime::HasCurrent() ? Engine::Runtime::Current().TryService<Engine::PhysicsWorld>()
                                               : nullptr;
        if (!_world || !_world->autoSyncTransforms) return;
        _world->SyncTransforms();
        _world->autoSyncTransforms = false;
        _restore = true;
    }
    ~SyncOnce()
    {
        if (_restore) _world->autoSyncTransforms = true;
    }
    SyncOnce(const SyncOnce&) = delete;
    SyncOnce& operator=(const SyncOnce&) = delete;

private:
    Engine::PhysicsWorld* _world = nullptr;
    bool _restore = false;
};

const GameButton* ButtonOf(const Engine::Template& entry)
{
    const Engine::SceneObject* root = entry.Prototype();
    return root ? root->GetComponent<GameButton>() : nullptr;
}
} // namespace

void ButtonsManager::OnCreate()
{
    s_instance = this;
    for (std::size_t i = 0; i < buttonsInOrderPrefab.size(); ++i)
    {
        const Engine::Template& entry = buttonsInOrderPrefab[i];
        const GameButton* button = ButtonOf(entry);
        if (!entry.IsSet())
            Engine::Log::Warning(fmt::format("ButtonsManager: merge order entry {} has no template", i));
        else if (!button)
            Engine::Log::Warning(fmt::format("ButtonsManager: merge order entry {} ('{}') has no GameButton",
                                             i, entry.Path()));
        else if (button->buttonIndex != static_cast<int>(i))
            Engine::Log::Warning(
                fmt::format("ButtonsManager: merge order entry {} ('{}') carries buttonIndex {}", i,
                            entry.Path(), button->buttonIndex));
    }
    if (s_cannonPassFactory) _cannonPass = s_cannonPassFactory(*this);
}

const Engine::Template* ButtonsManager::TemplateAt(std::int64_t position) const
{
    if (position < 0 || position >= static_cast<std::int64_t>(buttonsInOrderPrefab.size())) return nullptr;
    const Engine::Template& entry = buttonsInOrderPrefab[static_cast<std::size_t>(position)];
    return ButtonOf(entry) ? &entry : nullptr;
}

bool ButtonsManager::CanMergeButtons(const GameButton& gameButton1, const GameButton& gameButton2) const
{
    return gameButton1.ButtonIndex() == gameButton2.ButtonIndex() &&
           TemplateAt(std::int64_t{gameButton1.ButtonIndex()} + 1) != nullptr;
}

const Engine::Template* ButtonsManager::GetNextGameButtonPrefab(const GameButton& gameButton) const
{
    return TemplateAt(std::int64_t{gameButton.ButtonIndex()} + 1);
}

const Engine::Template* ButtonsManager::GetButtonToBuy() const
{
    return TemplateAt(0);
}

bool ButtonsManager::Holds(const GameButton& gameButton) const
{
    return std::any_of(_clickedButtons.begin(), _clickedButtons.end(),
                       [&gameButton](const Engine::Ref<GameButton>& b) { return b.Get() == &gameButton; });
}

void ButtonsManager::AddClickedButton(GameButton& gameButton)
{
    // Depth first with a stack of its own, so a long chain cannot exhaust the call stack. A button is
    // checked when it is taken off the stack, as a recursive walk would check it on arrival, which keeps
    // the recursive walk's order: neighbours go on in reverse so the first one comes off first.
    const SyncOnce sync;
    _walk.clear();
    _walk.push_back(&gameButton);
    while (!_walk.empty())
    {
        GameButton* next = _walk.back();
        _walk.pop_back();
        if (Holds(*next)) continue;
        _clickedButtons.emplace_back(next);
        _neighbours.clear();
        next->GetConnectedButtons(_neighbours);
        _walk.insert(_walk.end(), _neighbours.rbegin(), _neighbours.rend());
    }
}

bool ButtonsManager::PerformClick()
{
    if (_isAnimating) return false;
    _isAnimating = true;

    // Empty, so it completes at the tween library's next update while the presses still play.
    Engine::TweenSequence step = Engine::Tweens::Sequence();
    for (const Engine::Ref<GameButton>& button : _clickedButtons)
        if (button) button->AutoClick();
    if (step)
        step.OnComplete(
            [self = Engine::Ref<ButtonsManager>(this)]
            {
                if (self) self->CompleteClick();
            });
    else
        CompleteClick(); // no tween library to wait for (no runtime)

    if (clickFeedbacks) clickFeedbacks->Play();
    return true;
}

void ButtonsManager::NotifyMerged(GameButton& merged)
{
    ++_mergeCount;
    OnAnyMerge.Invoke(merged);
}

void ButtonsManager::CompleteClick()
{
    _group.clear();
    for (const Engine::Ref<GameButton>& button : _clickedButtons)
        if (button && !button->IsDestroyRequested()) _group.push_back(button.Get());
    {
        // The cannons' rays look for buttons, which nothing moves during the pass.
        const SyncOnce sync;
        if (_cannonPass) _cannonPass->ChargeCannons(_group);
    }
    _isAnimating = false;
    _clickedButtons.clear();
}
} // namespace Kestrune::Core
