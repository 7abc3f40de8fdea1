#pragma once

#include "core/ISetup.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "modules/shared/StringKeyHash.h"
#include "modules/wallets/Wallet.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Loomwork::Modules::WalletSystem
{
// The wallet service: sets every wallet up (loading its balance) when the framework starts its
// services, finds wallets by identifier, and writes the changed balances at the framework's save.
// `money` and the `wallets` entries are visited money first, then the array in order; a wallet listed
// twice is visited twice, but loaded once at setup (so a bad stored balance warns once). For identifiers
// shared by several wallets the first one set up keeps the look-up slot (the array before money).
//
// Empty entries (a null `money` or a null in `wallets`) are a scene set-up fault: Setup warns once
// per entry and every operation skips them, rather than failing on them.
class WalletsManager : public Engine::Component, public Core::ISetup, public Core::ISave
{
public:
    // The main currency; required.
    Wallet* money = nullptr;
    // The other wallets (money may be listed too). Assets live for the whole run.
    std::vector<Wallet*> wallets;

    // The manager set up last; null before any Setup and once that manager is freed.
    static WalletsManager* Instance() { return s_instance.Get(); }

    Wallet* Money() const { return money; }

    // Takes Instance, builds the look-up and sets up every wallet: the array first, then money.
    void Setup(Core::LoomworkManager& loomworkManager) override;
    // Save(false) on money, then on each entry of `wallets`, as one store batch.
    void Save() override;
    // False, with `wallet` null, when no wallet set up here has that identifier.
    bool TryGetWallet(std::string_view walletID, Wallet*& wallet) const;
    // The `wallets` array itself (money only if listed there).
    const std::vector<Wallet*>& GetAllWallets() const { return wallets; }
    // ResetWallet() on money, then on each entry of `wallets`.
    void ResetAllWallets();
    // ResetCurrentGameAmount() on money, then on each entry of `wallets`.
    void ResetCurrentGameAmount();

private:
    template <class F> void ForEachWallet(F&& call);

    static inline Engine::Ref<WalletsManager> s_instance;
    std::unordered_map<std::string, Wallet*, Shared::StringKeyHash, std::equal_to<>> _walletsDic;
};
} // namespace Loomwork::Modules::WalletSystem
