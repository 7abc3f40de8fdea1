#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Event.h"
#include "modules/shared/ModifyOperation.h"

#include <string>
#include <string_view>

namespace Loomwork::Modules::WalletSystem
{
// A named, persistent whole-number balance (a currency), with a second, non-persistent figure: the
// current-game amount, what was added or removed since the current game began. The balance is kept
// in the save store under "CurrentWalletValue" + walletID, written by Save only when it changed.
// Neither figure goes below 0 through Add or TryRemove; with hasMax both are clamped to [0, max]
// when set. Sums saturate at the 32-bit limits instead of overflowing.
class Wallet : public Engine::Asset
{
public:
    // Payload of the two modification events.
    struct WalletModifyData
    {
        // The figure after the change (the balance, or the current-game amount).
        int CurrentAmount = 0;
        // The amount asked to be added or removed, also when the floor or the cap cut it; 0 for Reset.
        int ModifiedAmount = 0;
        Shared::ModifyOperation Operation = Shared::ModifyOperation::Add;
    };

    // Store key prefix; the key is this followed directly by walletID.
    static constexpr std::string_view CurrentWalletValue = "CurrentWalletValue";

    // Identifier: the manager's look-up key and the suffix of the store key.
    std::string walletID = "WalletID";
    std::string walletName = "Wallet Name";
    std::string walletDescription = "Wallet Description";
    // Icon shown by wallet displays: an image path below assets/, empty for none.
    std::string walletSprite;
    // Balance when nothing is stored, and after ResetWallet.
    int startAmount = 10;
    // When true both figures are clamped to [0, max] when set.
    bool hasMax = false;
    int max = 10;

    // The new balance, whenever the balance setter runs with a different request.
    Engine::Event<int> OnCurrentAmountChanged;
    // The new current-game amount, likewise.
    Engine::Event<int> OnCurrentGameAmountChanged;
    // After each add, remove or reset of the balance.
    Engine::Event<WalletModifyData> OnWalletModified;
    // After each add, remove or reset of the current-game amount.
    Engine::Event<WalletModifyData> OnCurrentGameAmountModified;

    const std::string& WalletID() const { return walletID; }
    const std::string& WalletName() const { return walletName; }
    const std::string& WalletDescription() const { return walletDescription; }
    const std::string& WalletSprite() const { return walletSprite; }
    // The persistent balance.
    int CurrentAmount() const { return _currentAmount; }
    // Added or removed since the current game began; never stored.
    int CurrentGameAmount() const { return _currentGameAmount; }
    // The store key: "CurrentWalletValue" + walletID.
    std::string StoreKey() const;

    // Loads the balance (startAmount when nothing is stored), zeroes the current-game amount; loading
    // never causes a write.
    void Setup();
    // Writes the balance when it changed since it was loaded or saved, or when `force` is set.
    void Save(bool force = false);
    // Adds to both figures; `amount` may be negative. Each figure is floored at 0.
    void Add(int amount = 1);
    // Adds to the balance only: a gift, not money earned in the current game. Raises the balance's
    // events as Add does; the current-game amount and its events are left alone.
    void Grant(int amount);
    // Removes from both figures when the balance covers `amount`, or regardless with `force`
    // (floored at 0). False, changing nothing, when refused.
    bool TryRemove(int amount = 1, bool force = false);
    // The balance is at least `amount`.
    bool Has(int amount) const { return _currentAmount >= amount; }
    // Balance back to startAmount, current-game amount back to 0.
    void ResetWallet();
    // Current-game amount back to 0; the balance is not flagged for saving.
    void ResetCurrentGameAmount();

private:
    void SetCurrentAmount(int value);
    void SetCurrentGameAmount(int value);
    int Clamp(int value) const;

    bool _hasChanged = false;
    int _currentAmount = 0;
    int _currentGameAmount = 0;
};
} // namespace Loomwork::Modules::WalletSystem
