/*
 * Sells buttons through a pad that is itself a game button. Click checks the wallet, a free safe
 * area and a template to sell, in that order, and changes nothing until all three are there; then
 * it takes the price, counts the purchase, places a clone and refreshes the label. The price is
 * computed from _purchseTime on demand rather than stored. While enabled, the pad also listens for
 * game state changes to top up the wallet.
 */
#include "board/StaticGameButton.h"

#include "board/ButtonConnection.h"
#include "board/ButtonsManager.h"
#include "board/SafeArea.h"
#include "core/GameStateEvent.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/WorldText.h"
#include "modules/wallets/Wallet.h"

#include <algorithm>
#include <cstdint>
#include <fmt/format.h>
#include <limits>

namespace Kestrune::World
{
namespace
{
using Core::GameButton;

const auto registration = Engine::ComponentType<StaticGameButton>("StaticGameButton")
                              .Field("buttonValue", &GameButton::buttonValue)
                              .Field("buttonIndex", &GameButton::buttonIndex)
                              .Field("connections", &GameButton::connections)
                              .Field("checkPoints", &GameButton::checkPoints)
                              .Field("middlePoint", &GameButton::middlePoint)
                              .Field("buttonLayer", &GameButton::buttonLayer)
                              .Field("gridTileLayer", &GameButton::gridTileLayer)
                              .Field("buttonBody", &GameButton::buttonBody)
                              .Field("buttonsVisual", &GameButton::buttonsVisual)
                              .Field("boxCollider", &GameButton::boxCollider)
                              .Field("valueText", &GameButton::valueText)
                              .Field("yOffset", &GameButton::yOffset)
                              .Field("clickDuration", &GameButton::clickDuration)
                              .Field("moneyWallet", &StaticGameButton::moneyWallet)
                              .Field("safeAreas", &StaticGameButton::safeAreas)
                              .Field("startPrice", &StaticGameButton::startPrice)
                              .Field("increasePrice", &StaticGameButton::increasePrice);
} // namespace

int StaticGameButton::CurrentPrice() const
{
    // Computed in 64 bits so the sum cannot wrap before it is clamped to int. With both prices at
    // 20, two earlier purchases give 20 + 20 * 2 = 60.
    const std::int64_t price = std::int64_t{startPrice} + std::int64_t{increasePrice} * _purchseTime;
    return static_cast<int>(
        std::clamp<std::int64_t>(price, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void StaticGameButton::OnStart()
{
    UpdateUI();
}

void StaticGameButton::OnEnable()
{
    Loomwork::Core::GameStateEvent::AddListener(this);
}

void StaticGameButton::OnDisable()
{
    Loomwork::Core::GameStateEvent::RemoveListener(this);
}

void StaticGameButton::OnGameStateChanged(Loomwork::Core::GameState newState, Loomwork::Core::GameState)
{
    if (newState != Loomwork::Core::GameState::InGame || !moneyWallet) return;
    const int balance = moneyWallet->CurrentAmount();
    // Grants just the shortfall: a balance of 5 against a start price of 20 gives 15, and a
    // balance of 20 or more gives nothing.
    if (balance >= startPrice) return;
    Engine::Log::Info(
        fmt::format("Purchase pad: {}$ is less than the first price; {}$ added so the battle opens "
                    "with a purchase",
                    balance, startPrice - balance));
    // A gift, not money earned in this game: the current-game amount (the win's earnings) is left alone.
    moneyWallet->Grant(startPrice - balance);
}

void StaticGameButton::UpdateUI()
{
    // The label holds plain text, so this must run again after each change of _purchseTime.
    if (valueText) valueText->text = fmt::format("{}$", CurrentPrice());
}

bool StaticGameButton::StartDrag(const Engine::Vector3& mousePos)
{
    (void)mousePos;
    return false;
}

void StaticGameButton::Click()
{
    // Read once, before the counter rises, so the amount checked is the amount taken.
    const int price = CurrentPrice();
    if (!moneyWallet || !moneyWallet->Has(price)) return;

    Core::SafeArea* area = nullptr;
    for (const Engine::Ref<Core::SafeArea>& candidate : safeAreas)
    {
        // Skips areas that were freed and areas still holding a button; the order of safeAreas
        // decides which free one wins.
        if (candidate && !candidate->CurrentGameButton())
        {
            area = candidate.Get();
            break;
        }
    }
    if (!area) return;

    Core::ButtonsManager* manager = Core::ButtonsManager::Instance();
    const Engine::Template* toBuy = manager ? manager->GetButtonToBuy() : nullptr;
    if (!toBuy)
    {
        // Checked before the money is taken, so a broken merge order cannot charge for nothing.
        Engine::Log::Warning("StaticGameButton: the merge order has no button to sell");
        return;
    }

    // Has already confirmed the balance for this same price, so the result is not tested.
    moneyWallet->TryRemove(price, false);
    ++_purchseTime;
    // The spawn position does not matter, as Place moves the button onto the area.
    Engine::SceneObject* made = toBuy->Clone(Engine::Vector3::Zero(), Engine::Quaternion::Identity());
    if (GameButton* bought = made ? made->GetComponent<GameButton>() : nullptr)
    {
        // The chosen area is empty, so Place holds the button as it is and never merges here.
        area->Place(*bought);
        bought->SetPlaceable(area);
    }
    Engine::Log::Info("Clic");
    UpdateUI();
    AutoClick();
}
} // namespace Kestrune::World
