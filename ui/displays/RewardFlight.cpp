/*
 * Links a reward about to be paid to the displays that show it. Enabled components keep themselves
 * in one static list; Announce walks it, and each entry with the same wallet plays its feedbacks
 * and holds its WalletDisplay.
 */
#include "ui/displays/RewardFlight.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "modules/wallets/Wallet.h"
#include "ui/displays/WalletDisplay.h"

#include <algorithm>
#include <vector>

namespace Loomwork::Modules::WalletSystem
{
namespace
{
const auto registration = Engine::ComponentType<RewardFlight>("RewardFlight")
                              .Field("wallet", &RewardFlight::wallet)
                              .Field("feedbacks", &RewardFlight::feedbacks)
                              .Field("display", &RewardFlight::display);

// The enabled ones, in order of enabling.
std::vector<RewardFlight*>& Showing()
{
    // A function-local static is built on first use, so the list exists whichever component is
    // enabled first.
    static std::vector<RewardFlight*> enabled;
    return enabled;
}
} // namespace

int RewardFlight::Announce(const Wallet& wallet, int amount, const Engine::Vector3& from)
{
    if (amount <= 0) return 0;
    int shown = 0;
    // A feedback's handlers may enable or disable displays: index, not iterators.
    for (std::size_t i = 0; i < Showing().size(); ++i)
    {
        RewardFlight* flight = Showing()[i];
        // Wallets are matched by address. A component without a wallet stays in the list but can't
        // match, since the address of a reference is not null.
        if (flight->wallet == &wallet && flight->Show(from)) ++shown;
    }
    return shown;
}

bool RewardFlight::Show(const Engine::Vector3& from)
{
    Engine::FeedbackPlayer* player = feedbacks.Get();
    if (!player || !player->Play(from)) return false;
    // The hold is set only once the feedbacks have started, and before the caller's Add changes
    // the balance; otherwise the number would jump at once. HoldFor ignores a duration of 0.
    if (WalletDisplay* held = display.Get()) held->HoldFor(player->TotalDuration());
    return true;
}

void RewardFlight::OnEnable()
{
    if (!wallet)
        Engine::Log::Warning("RewardFlight on '" + Owner().Name() + "' has no wallet; it shows no reward");
    // The search keeps an object from being listed twice, which would play one reward twice.
    if (std::find(Showing().begin(), Showing().end(), this) == Showing().end()) Showing().push_back(this);
}

void RewardFlight::OnDisable()
{
    std::erase(Showing(), this);
}
} // namespace Loomwork::Modules::WalletSystem
