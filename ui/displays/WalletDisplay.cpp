/*
 * Shows a wallet amount that either follows each change at once or waits and then counts.
 * OnModified stores the newest amount in _target and shows it directly when idle. During a hold or
 * a count it leaves the label to OnFrame, which runs down _holdLeft, then moves the number from
 * _countFrom to _target. A positive _holdLeft means holding and a non-negative _countTime means
 * counting; with neither, the display is idle.
 */
#include "ui/displays/WalletDisplay.h"

#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

#include <cmath>

namespace Loomwork::Modules::WalletSystem
{
namespace
{
using Type = WalletDisplay::WalletDisplayType;

const Engine::EnumNames<Type> typeNames({{Type::MainValue, "MainValue"},
                                         {Type::CurrentGameValue, "CurrentGameValue"}});

const auto registration = Engine::ComponentType<WalletDisplay>("WalletDisplay")
                              .Field("prefix", &WalletDisplay::prefix)
                              .Field("suffix", &WalletDisplay::suffix)
                              .Field("text", &WalletDisplay::text)
                              .Field("type", &WalletDisplay::type)
                              .Field("wallet", &WalletDisplay::wallet)
                              .Field("walletImage", &WalletDisplay::walletImage)
                              .Field("animateWhenUpdated", &WalletDisplay::animateWhenUpdated)
                              .Field("iconToAnimate", &WalletDisplay::iconToAnimate)
                              .Field("countSeconds", &WalletDisplay::countSeconds);
} // namespace

std::string WalletDisplay::GetDisplayName() const
{
    return "Wallet Display => " + (wallet ? wallet->WalletName() : std::string());
}

void WalletDisplay::OnStart()
{
    if (Engine::Image* image = walletImage.Get(); image && wallet) image->spriteName = wallet->WalletSprite();
}

void WalletDisplay::OnEnable()
{
    if (!wallet)
    {
        Engine::Log::Warning("WalletDisplay on '" + Owner().Name() + "' has no wallet; it shows nothing");
        return;
    }
    int shown = 0;
    if (type == Type::MainValue)
    {
        // Keeping the event's address lets OnDisable unsubscribe from the same event even if
        // `type` was changed while enabled.
        _event = &wallet->OnWalletModified;
        shown = wallet->CurrentAmount();
    }
    else if (type == Type::CurrentGameValue)
    {
        _event = &wallet->OnCurrentGameAmountModified;
        shown = wallet->CurrentGameAmount();
    }
    else
    {
        return;
    }
    _followed = wallet;
    _id = _event->Subscribe([this](Wallet::WalletModifyData data) { OnModified(data); });
    // A hold or count cut short by disabling must not resume, so the state returns to idle before
    // the amount is shown. Show relies on this too: with _countTime negative it writes the label
    // even if the number equals _shown.
    _holdLeft = 0.0f;
    _countTime = -1.0f;
    _changedInHold = false;
    _target = shown;
    Show(shown);
}

void WalletDisplay::OnDisable()
{
    // _followed is tested first because _event points into the wallet and is only usable while the
    // wallet exists.
    if (_followed && _event) _event->Unsubscribe(_id);
    _followed.Reset();
    _event = nullptr;
}

// The test is written as !(seconds > 0) so that NaN is refused along with zero and negative
// values. A disabled display, or one without a wallet, has no _followed and ignores the call.
void WalletDisplay::HoldFor(float seconds)
{
    // A hold or count under way is neither extended nor restarted: in a busy battle rewards come
    // faster than their coins fly, and the number must still move. Its count reaches the newest amount.
    if (!_followed || !(seconds > 0.0f) || _holdLeft > 0.0f || _countTime >= 0.0f) return;
    _holdLeft = seconds;
}

void WalletDisplay::OnModified(const Wallet::WalletModifyData& data)
{
    // Stored before the early return, so a running hold or count ends on the newest amount.
    _target = data.CurrentAmount;
    const bool punches = data.Operation != Shared::ModifyOperation::Reset;
    if (_holdLeft > 0.0f || _countTime >= 0.0f)
    {
        _changedInHold = _changedInHold || punches;
        return;
    }
    Show(data.CurrentAmount);
    if (punches) Punch();
}

void WalletDisplay::OnFrame()
{
    if (_holdLeft <= 0.0f && _countTime < 0.0f) return;
    const float step = Engine::Clock().UnscaledDeltaTime();
    if (_holdLeft > 0.0f)
    {
        _holdLeft -= step;
        if (_holdLeft > 0.0f) return;
        // The hold is over: the count starts from the number on the label, not from the wallet's
        // amount, so nothing jumps. The code then falls through, and this frame's step already
        // counts towards the new count.
        _holdLeft = 0.0f;
        if (_changedInHold) Punch();
        _changedInHold = false;
        _countFrom = _shown;
        _countTime = 0.0f;
    }
    _countTime += step;
    // Testing countSeconds first also keeps the division below from dividing by zero. _countTime
    // goes negative before Show, so the final number is always written.
    if (countSeconds <= 0.0f || _countTime >= countSeconds)
    {
        _countTime = -1.0f;
        Show(_target);
        return;
    }
    // The share is applied to the current _target. Counting from 100 to 140 over 0.4 s shows 120
    // at 0.2 s; if the target had risen to 200 by then, it would show 150.
    const float share = _countTime / countSeconds;
    Show(_countFrom + static_cast<int>(std::lround(static_cast<float>(_target - _countFrom) * share)));
}

void WalletDisplay::Show(int value)
{
    // During a count several frames can round to the same number; this avoids rewriting the label
    // for them.
    if (value == _shown && _countTime > 0.0f) return;
    _shown = value;
    UpdateNumber(value);
}

void WalletDisplay::Punch()
{
    Engine::Transform* icon = iconToAnimate.Get();
    if (!animateWhenUpdated || !icon) return;
    // Killing a punch halfway can leave the icon at an odd scale, so the scale is reset before the
    // new one starts; otherwise repeated punches could drift.
    Engine::Tweens::Kill(icon);
    icon->SetLocalScale(Engine::Vector3::One());
    Engine::Tweens::PunchScale(*icon, Engine::Vector3{0.1f, 0.1f, 0.1f}, 0.2f, 10, 1.0f).SetUnscaled(true);
}
} // namespace Loomwork::Modules::WalletSystem
