#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine
{
class FeedbackPlayer;
}

namespace Kestrune::Core
{
class GameButton;
}

namespace Kestrune::World
{
class StaticGameButton;

// Plays the board's effects: one feedback player where two buttons merged (at the button they
// became), another at the purchase pad after each purchase. The players' effects (particles, sounds)
// are chosen in the template.
class BoardEffects : public Engine::Component
{
public:
    Engine::Ref<Engine::FeedbackPlayer> mergeFeedbacks;
    Engine::Ref<Engine::FeedbackPlayer> purchaseFeedbacks;
    // The pad whose purchases are watched.
    Engine::Ref<StaticGameButton> purchasePad;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void HandleMerge(Kestrune::Core::GameButton& merged);

    std::uint64_t _mergeSubscription = 0;
    int _purchasesSeen = 0;
};
} // namespace Kestrune::World
