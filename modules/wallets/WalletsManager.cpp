/*
 * Loads the wallets, finds them by identifier and passes saves and resets on to them. Setup takes
 * the list first and the money wallet last, so a listed wallet keeps an identifier the two share.
 * The bulk calls read the fields, not the look-up, so they also reach wallets that lost their
 * identifier to another.
 */
#include "modules/wallets/WalletsManager.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "modules/shared/SaveBatch.h"

#include <algorithm>
#include <fmt/format.h>

namespace Loomwork::Modules::WalletSystem
{
namespace
{
const auto registration = Engine::ComponentType<WalletsManager>("WalletsManager")
                              .Field("money", &WalletsManager::money)
                              .Field("wallets", &WalletsManager::wallets);
} // namespace

// A money wallet that is also listed is visited twice, so `call` must bear repeating on one
// wallet.
template <class F> void WalletsManager::ForEachWallet(F&& call)
{
    if (money) call(*money);
    for (Wallet* wallet : wallets)
        if (wallet) call(*wallet);
}

void WalletsManager::Setup(Core::LoomworkManager& loomworkManager)
{
    (void)loomworkManager;
    s_instance = this;
    _walletsDic.clear();
    for (std::size_t i = 0; i < wallets.size(); ++i)
    {
        Wallet* wallet = wallets[i];
        if (!wallet)
        {
            Engine::Log::Warning(fmt::format(
                "WalletsManager on '{}': wallets entry {} is empty and is skipped", Owner().Name(), i));
            continue;
        }
        // Entered before it loads, so a listener called during the load can already find it.
        _walletsDic.try_emplace(wallet->walletID, wallet);
        wallet->Setup();
    }
    if (!money)
    {
        Engine::Log::Warning(fmt::format("WalletsManager on '{}': no money wallet is set", Owner().Name()));
        // The listed wallets are loaded and can be found by now; only the money steps are left
        // out.
        return;
    }
    // A money wallet also listed in `wallets` was loaded above; loading it again would only repeat its
    // warnings.
    if (std::find(wallets.begin(), wallets.end(), money) == wallets.end()) money->Setup();
    _walletsDic.try_emplace(money->walletID, money);
}

void WalletsManager::Save()
{
    // One commit for every balance instead of one per wallet.
    const Shared::SaveBatch batch;
    // The batch is a named object so that it lasts until Save returns, past these writes; an
    // unnamed temporary would end before the first.
    ForEachWallet([](Wallet& wallet) { wallet.Save(false); });
}

bool WalletsManager::TryGetWallet(std::string_view walletID, Wallet*& wallet) const
{
    const auto it = _walletsDic.find(walletID);
    wallet = it == _walletsDic.end() ? nullptr : it->second;
    return wallet != nullptr;
}

void WalletsManager::ResetAllWallets()
{
    ForEachWallet([](Wallet& wallet) { wallet.ResetWallet(); });
}

void WalletsManager::ResetCurrentGameAmount()
{
    ForEachWallet([](Wallet& wallet) { wallet.ResetCurrentGameAmount(); });
}
} // namespace Loomwork::Modules::WalletSystem
