#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine
{
class FeedbackPlayer;
}

namespace Loomwork::Modules::WalletSystem
{
class Wallet;
class WalletDisplay;

// Shows a reward going into a wallet's display: when a reward of its wallet is announced, it plays
// its feedbacks at the reward's place (the template chooses them: coins flying to the display's
// icon) and holds the display's number for as long as they play, so the number counts up as the
// coins land. Only enabled ones answer; a display that is not shown shows nothing of it.
class RewardFlight : public Engine::Component
{
public:
    // The wallet whose rewards are shown; required.
    Wallet* wallet = nullptr;
    // Played at the reward's world position.
    Engine::Ref<Engine::FeedbackPlayer> feedbacks;
    // Held while the feedbacks play; optional.
    Engine::Ref<WalletDisplay> display;

    // Announces `amount` about to be added to `wallet` for something at `from` (world units): call it
    // just before the wallet's Add. The number of displays that show it.
    static int Announce(const Wallet& wallet, int amount, const Engine::Vector3& from);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Show(const Engine::Vector3& from);
};
} // namespace Loomwork::Modules::WalletSystem
