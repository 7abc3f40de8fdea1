/*
 * Changes a wallet's two figures and reports each change. Add, Grant and TryRemove work out a
 * floored target and pass it to a setter, which clamps it and raises the changed event; the
 * modified event follows with the amount asked for. _hasChanged links these operations to Save: a
 * change of the balance sets it, and a completed Save clears it.
 */
#include "modules/wallets/Wallet.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "modules/shared/Saturate.h"
#include "modules/shared/SaveStoreAccess.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace Loomwork::Modules::WalletSystem
{
namespace
{
using Shared::ModifyOperation;

const auto registration = Engine::AssetType<Wallet>("Wallet")
                              .Field("walletID", &Wallet::walletID)
                              .Field("walletName", &Wallet::walletName)
                              .Field("walletDescription", &Wallet::walletDescription)
                              .Field("walletSprite", &Wallet::walletSprite)
                              .Field("startAmount", &Wallet::startAmount)
                              .Field("hasMax", &Wallet::hasMax)
                              .Field("max", &Wallet::max);

// `figure` changed by `delta`, floored at 0.
int FlooredSum(int figure, std::int64_t delta)
{
    // Widening first keeps the sum itself from overflowing: 2147483647 plus 1 saturates to
    // 2147483647, and 5 plus -8 gives 0.
    return std::max(0, Shared::SaturateToInt(static_cast<std::int64_t>(figure) + delta));
}
} // namespace

std::string Wallet::StoreKey() const
{
    return Shared::SaveStoreAccess::Key(CurrentWalletValue, walletID);
}

int Wallet::Clamp(int value) const
{
    if (!hasMax) return value;
    if (value < 0) return 0;
    return value > max ? max : value;
}

void Wallet::SetCurrentAmount(int value)
{
    // Compared before clamping: a request above max on a wallet at max still stores and notifies.
    if (value == _currentAmount) return;
    _currentAmount = Clamp(value);
    OnCurrentAmountChanged.Invoke(_currentAmount);
}

void Wallet::SetCurrentGameAmount(int value)
{
    if (value == _currentGameAmount) return;
    _currentGameAmount = Clamp(value);
    OnCurrentGameAmountChanged.Invoke(_currentGameAmount);
}

void Wallet::Setup()
{
    int stored = startAmount;
    Engine::SaveStore* store = nullptr;
    // Without a save store the wallet plays with startAmount.
    if (Shared::SaveStoreAccess::TryGetSaveStore("Wallet " + walletID, store))
        stored = store->Load(StoreKey(), startAmount);
    // No operation makes a balance negative, so a stored one came from outside the game: play with 0
    // and store 0 at the next save.
    const bool corrected = stored < 0;
    if (corrected)
    {
        Engine::Log::Warning("Wallet " + walletID + ": the stored balance " + std::to_string(stored) +
                             " is negative; using 0");
        stored = 0;
    }
    // The setter compares with the figure in memory, so a first load of 0 raises no event.
    SetCurrentAmount(stored);
    SetCurrentGameAmount(0);
    _hasChanged = corrected;
}

void Wallet::Save(bool force)
{
    if (!force && !_hasChanged) return;
    Engine::SaveStore* store = nullptr;
    // The flag stays set when there is no store, so a later Save tries again.
    if (!Shared::SaveStoreAccess::TryGetSaveStore("Wallet " + walletID, store)) return;
    store->Save(StoreKey(), _currentAmount);
    _hasChanged = false;
}

void Wallet::Add(int amount)
{
    // The balance and its events are finished before the current-game amount moves, so a listener
    // to OnWalletModified still reads the old one. The floors apply separately: with 10 and 3,
    // Add(-5) gives 5 and 0.
    Grant(amount);
    SetCurrentGameAmount(FlooredSum(_currentGameAmount, amount));
    OnCurrentGameAmountModified.Invoke({_currentGameAmount, amount, ModifyOperation::Add});
}

void Wallet::Grant(int amount)
{
    SetCurrentAmount(FlooredSum(_currentAmount, amount));
    OnWalletModified.Invoke({_currentAmount, amount, ModifyOperation::Add});
    _hasChanged = true;
}

bool Wallet::TryRemove(int amount, bool force)
{
    if (_currentAmount < amount && !force) return false;
    // Negated in 64 bits, since the lowest int has no positive counterpart in 32.
    const std::int64_t delta = -static_cast<std::int64_t>(amount);
    SetCurrentAmount(FlooredSum(_currentAmount, delta));
    OnWalletModified.Invoke({_currentAmount, amount, ModifyOperation::Remove});
    _hasChanged = true;
    SetCurrentGameAmount(FlooredSum(_currentGameAmount, delta));
    OnCurrentGameAmountModified.Invoke({_currentGameAmount, amount, ModifyOperation::Remove});
    return true;
}

void Wallet::ResetWallet()
{
    // Goes through the clamp too: with hasMax, a startAmount of 10 and a max of 5 reset to 5.
    SetCurrentAmount(startAmount);
    OnWalletModified.Invoke({_currentAmount, 0, ModifyOperation::Reset});
    _hasChanged = true;
    ResetCurrentGameAmount();
}

void Wallet::ResetCurrentGameAmount()
{
    SetCurrentGameAmount(0);
    // Raised even when the amount was already 0 and the changed event stayed silent.
    OnCurrentGameAmountModified.Invoke({_currentGameAmount, 0, ModifyOperation::Reset});
}
} // namespace Loomwork::Modules::WalletSystem
