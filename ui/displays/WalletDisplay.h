#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "modules/wallets/Wallet.h"
#include "ui/displays/BaseDisplay.h"

#include <cstdint>

namespace Loomwork::Modules::WalletSystem
{
// Shows a wallet's balance (MainValue) or its current-game amount (CurrentGameValue) and follows it
// through the wallet's modification events while enabled. Before its first frame it puts the
// wallet's sprite on walletImage. With animateWhenUpdated it punches iconToAnimate on every add and
// remove (not on resets): running tweens of the icon's Transform are killed, its scale set to 1 and a
// punch of 0.1 over 0.2 s (vibrato 10, elasticity 1) started, so a second punch restarts rather than
// stacks. `type` is read when enabled and disabled.
//
// HoldFor keeps the number shown for a while (icons flying to the display, RewardFlight): changes
// meanwhile wait, then the number counts up (or down) to the wallet's over countSeconds and the icon
// is punched once. A hold asked for during a hold or a count is ignored: that count reaches the
// newest amount, so the number moves even when rewards come faster than a hold lasts.
//
// Choices: the punch and the count run on real time, like every interface animation. Without a wallet
// the display warns when enabled and shows nothing.
class WalletDisplay : public Shared::BaseDisplay
{
public:
    enum class WalletDisplayType : std::int32_t
    {
        MainValue = 0,
        CurrentGameValue = 1
    };

    WalletDisplayType type = WalletDisplayType::MainValue;
    // The wallet shown; required. Assets live for the whole run.
    Wallet* wallet = nullptr;
    // Optional; receives the wallet's sprite.
    Engine::Ref<Engine::Image> walletImage;
    // Punch the icon on every add and remove.
    bool animateWhenUpdated = false;
    // Optional; the icon that is punched.
    Engine::Ref<Engine::Transform> iconToAnimate;
    // Seconds of the count after a hold; 0 shows the new number at once.
    float countSeconds = 0.4f;

    // "Wallet Display => " + the wallet's name.
    std::string GetDisplayName() const override;
    // Keeps the number shown now for `seconds` of real time, unless a hold or count already runs.
    void HoldFor(float seconds);
    // The number on the label.
    int ShownNumber() const { return _shown; }

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void OnModified(const Wallet::WalletModifyData& data);
    void Show(int value);
    void Punch();

    Engine::Ref<Wallet> _followed;
    Engine::Event<Wallet::WalletModifyData>* _event = nullptr;
    Engine::Event<Wallet::WalletModifyData>::Id _id = 0;
    int _shown = 0;
    int _target = 0;
    int _countFrom = 0;
    float _holdLeft = 0.0f;
    float _countTime = -1.0f; // negative: no count running
    bool _changedInHold = false;
};
} // namespace Loomwork::Modules::WalletSystem
