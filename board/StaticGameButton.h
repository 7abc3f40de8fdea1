#pragma once

#include "board/GameButton.h"
#include "core/IGameStateListener.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Loomwork::Modules::WalletSystem
{
class Wallet;
}

namespace Kestrune::Core
{
class SafeArea;
}

namespace Kestrune::World
{
// The purchase pad: a game button that sells buttons of the first kind of the merge order. A tap with
// enough money and a free safe area takes the price, puts the new button into the first free area,
// raises the price and presses the pad; otherwise it does nothing at all. It never clicks a group,
// never charges a cannon and refuses every drag. The price starts again with each battle scene.
//
// Choice: the price saturates at the largest 32-bit value instead of overflowing.
// Mend: a battle always opens with its first purchase affordable. When play starts with less money than
// the start price, the wallet gets the difference (an information line says so): a player who spent
// everything and lost would otherwise have no button, hence no kill and no money, ever again.
class StaticGameButton : public Core::GameButton, public Loomwork::Core::IGameStateListener
{
public:
    // The wallet that pays.
    Loomwork::Modules::WalletSystem::Wallet* moneyWallet = nullptr;
    // Where bought buttons go, in order of preference.
    std::vector<Engine::Ref<Core::SafeArea>> safeAreas;
    // Price of the first purchase.
    int startPrice = 20;
    // Price rise after each purchase.
    int increasePrice = 20;

    // startPrice + increasePrice x purchases made so far.
    int CurrentPrice() const;
    // Purchases made in this battle.
    int PurchaseCount() const { return _purchseTime; }

    // The purchase.
    void Click() override;
    // Refuses: the pad cannot be dragged (its collider stays on and its slot is not told).
    bool StartDrag(const Engine::Vector3& mousePos) override;
    // Writes the price label ("20$").
    void UpdateUI();

    // InGame tops the wallet's balance up to the start price when it holds less (not counted as money
    // earned in the current game).
    void OnGameStateChanged(Loomwork::Core::GameState newState, Loomwork::Core::GameState oldState) override;

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int _purchseTime = 0;
};
} // namespace Kestrune::World
