#include "ui/displays/WalletDisplay.h"

#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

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
                              .Field("iconToAnimate", &WalletDisplay::iconToAnimate);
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
    UpdateNumber(shown);
}

void WalletDisplay::OnDisable()
{
    if (_followed && _event) _event->Unsubscribe(_id);
    _followed.Reset();
    _event = nullptr;
}

void WalletDisplay::OnModified(const Wallet::WalletModifyData& data)
{
    UpdateNumber(data.CurrentAmount);
    Engine::Transform* icon = iconToAnimate.Get();
    if (!animateWhenUpdated || data.Operation == Shared::ModifyOperation::Reset || !icon) return;
    Engine::Tweens::Kill(icon);
    icon->SetLocalScale(Engine::Vector3::One());
    Engine::Tweens::PunchScale(*icon, Engine::Vector3{0.1f, 0.1f, 0.1f}, 0.2f, 10, 1.0f).SetUnscaled(true);
}
} // namespace Loomwork::Modules::WalletSystem
