/*
 * Checks the purchase pad, a button that sells instead of clicking a group: a click takes the
 * price from the Money wallet, puts a button of kind 0 into the first free safe area and raises
 * the price by a fixed step. When the money, a free area or something to sell is lacking, the
 * click changes neither balance, price nor areas. Tests click the pad directly or trigger a game
 * state, then compare the wallet, the label and the short text form of the areas that Held
 * returns.
 */
#include "core/GameStateEvent.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/WorldText.h"
#include "modules/wallets/Wallet.h"
#include "tests/board/BoardFixture.h"

#include <climits>

using namespace BoardTesting;
using Engine::Vector3;
using Kestrune::Core::GameButton;

namespace
{
// The pad of the Board template, with its four safe areas and the Money wallet (balance 0).
class PurchasePad : public BoardFixture
{
protected:
    void SetUp() override
    {
        LoadBoard();
        RecordGroups();
        wallet = Pad().moneyWallet;
        ASSERT_NE(wallet, nullptr);
        // The balances in the tests are absolute numbers, so they hold only from an empty wallet.
        ASSERT_EQ(wallet->CurrentAmount(), 0);
    }
    std::string Label() const { return Pad().valueText->text; }
    // One entry per area in order, the button's kind or a dash for an empty one: a merged button
    // in the first area alone reads 1, -, -, -.
    std::vector<std::string> Held() const
    {
        std::vector<std::string> kinds;
        for (int i = 0; i < 4; ++i)
        {
            const GameButton* b = Area(i).CurrentGameButton();
            kinds.push_back(b ? std::to_string(b->ButtonIndex()) : "-");
        }
        return kinds;
    }
    // Fills area `index` with a button of `kind` as a drop would.
    GameButton& Fill(int index, int kind = 0)
    {
        GameButton& button = Spawn(kind, {20, 0, 20});
        Area(index).Place(button);
        button.SetPlaceable(&Area(index));
        return button;
    }

    Loomwork::Modules::WalletSystem::Wallet* wallet = nullptr;
};

using Kinds = std::vector<std::string>;
} // namespace

TEST_F(PurchasePad, EachPurchaseTakesThePriceFillsTheNextAreaAndRaisesThePrice)
{
    EXPECT_EQ(Label(), "20$") << "the price replaces the +value label before the first frame";
    wallet->Add(1000);
    const struct
    {
        int price;
        // Shown after the purchase, so it is already the next price: paying 20 leaves 40$.
        const char* label;
        Kinds held;
    } steps[] = {
        {20, "40$", {"0", "-", "-", "-"}},
        {40, "60$", {"0", "0", "-", "-"}},
        {60, "80$", {"0", "0", "0", "-"}},
    };
    // Runs 1000, 980, 940, 880 as 20, 40 and 60 are paid.
    int balance = 1000;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.label);
        EXPECT_EQ(Pad().CurrentPrice(), step.price);
        Pad().Click();
        balance -= step.price;
        EXPECT_EQ(wallet->CurrentAmount(), balance);
        EXPECT_EQ(Label(), step.label);
        EXPECT_EQ(Held(), step.held);
    }
    EXPECT_EQ(Pad().PurchaseCount(), 3);
}

TEST_F(PurchasePad, TooLittleMoneyDoesNothingAtAll)
{
    // 59 pays the first price of 20 and leaves 39, one short of the second price of 40.
    wallet->Add(59);
    Pad().Click();
    ASSERT_EQ(wallet->CurrentAmount(), 39);
    Frames(60); // the pad's press is over

    Engine::LogCapture log;
    Pad().Click();
    Frames(1);
    EXPECT_EQ(wallet->CurrentAmount(), 39);
    EXPECT_EQ(Label(), "40$");
    EXPECT_EQ(Held(), (Kinds{"0", "-", "-", "-"}));
    EXPECT_FLOAT_EQ(Pad().buttonBody->LocalPosition().y, 0.0f) << "no press";
    EXPECT_FALSE(log.Contains("Clic"));
}

TEST_F(PurchasePad, WithEveryAreaFullATapTakesNoMoneyAndKeepsThePrice)
{
    for (int i = 0; i < 4; ++i)
        Fill(i, i);
    // More than the price of 20, so only the lack of a free area can stop the sale.
    wallet->Add(100);
    Pad().Click();
    EXPECT_EQ(wallet->CurrentAmount(), 100);
    EXPECT_EQ(Pad().CurrentPrice(), 20);
    EXPECT_EQ(Held(), (Kinds{"0", "1", "2", "3"}));
}

TEST_F(PurchasePad, TheBoughtButtonGoesToTheFirstFreeAreaInOrder)
{
    Fill(0, 2);
    // With areas 0 and 2 taken, the two purchases go to 1 and then 3; at 20 and 40 they stay
    // within the 100.
    Fill(2, 3);
    wallet->Add(100);
    Pad().Click();
    EXPECT_EQ(Held(), (Kinds{"2", "0", "3", "-"}));
    Pad().Click();
    EXPECT_EQ(Held(), (Kinds{"2", "0", "3", "0"}));
}

TEST_F(PurchasePad, AMergeResultKeepsItsAreaAndAnAreaEmptiedByADragIsFreeAgain)
{
    wallet->Add(10000);
    Pad().Click();
    Pad().Click();
    GameButton& second = *Area(1).CurrentGameButton();
    // Two of kind 0 merge into kind 1 on area 0 and leave area 1 free; the next purchase goes
    // there and does not touch the result.
    Drop(second, Area(0).GetTransform().Position(), &Area(0));
    ASSERT_EQ(Held(), (Kinds{"1", "-", "-", "-"}));

    Pad().Click();
    EXPECT_EQ(Held(), (Kinds{"1", "0", "-", "-"}));

    Pad().Click();
    Pad().Click();
    GameButton& merged = *Area(0).CurrentGameButton();
    // Moved to a tile, the merged button gives up area 0, the only one without a button by then.
    PutOnTile(merged, 0, 1);
    EXPECT_EQ(Held(), (Kinds{"-", "0", "0", "0"}));
    Pad().Click();
    EXPECT_EQ(Held(), (Kinds{"0", "0", "0", "0"}));
}

TEST_F(PurchasePad, TheBoughtButtonIsHalfSizeCentredBoundToItsAreaAndDraggableAtOnce)
{
    wallet->Add(20);
    Pad().Click();
    GameButton* bought = Area(0).CurrentGameButton();
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->ButtonIndex(), 0);
    EXPECT_EQ(bought->Placeable(), &Area(0));
    EXPECT_NEAR(bought->buttonsVisual->LocalScale().x, 0.5f, 1e-6f);
    const Vector3 at = bought->GetTransform().Position();
    const Vector3 area = Area(0).GetTransform().Position();
    EXPECT_NEAR(at.x, area.x, 1e-5f);
    EXPECT_NEAR(at.z, area.z, 1e-5f);
    EXPECT_FALSE(bought->CanClick());

    PutOnTile(*bought, 0, 0);
    EXPECT_EQ(TileAt(0, 0).CurrentGameButton(), bought);
    EXPECT_EQ(Area(0).CurrentGameButton(), nullptr);
    EXPECT_TRUE(bought->CanClick());
}

TEST_F(PurchasePad, ThePadCannotBeDraggedAndNeverClicksAGroup)
{
    Kestrune::World::StaticGameButton& pad = Pad();
    const Vector3 at = pad.GetTransform().Position();
    EXPECT_FALSE(pad.StartDrag(at));
    EXPECT_TRUE(pad.boxCollider->Enabled());
    EXPECT_EQ(pad.GetTransform().Position(), at);

    wallet->Add(1000);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(pad.CanClick());
        pad.Click();
        EXPECT_FALSE(manager->IsAnimating());
        Frames(1);
    }
    EXPECT_TRUE(groups.empty()) << "no cannon is ever charged by the pad";
    EXPECT_EQ(pad.PurchaseCount(), 3);
}

TEST_F(PurchasePad, ThePriceSaturatesInsteadOfOverflowing)
{
    // Price plus step would not fit an int, so the next price stays at INT_MAX. The wallet starts
    // at 0, so adding INT_MAX to it still fits.
    Pad().startPrice = INT_MAX;
    Pad().increasePrice = INT_MAX;
    wallet->Add(INT_MAX);
    Pad().Click();
    EXPECT_EQ(Held(), (Kinds{"0", "-", "-", "-"}));
    EXPECT_EQ(Pad().CurrentPrice(), INT_MAX);
    EXPECT_EQ(Label(), "2147483647$");
}

TEST_F(PurchasePad, AMergeOrderWithNothingToSellChargesNothing)
{
    // The pad takes its goods from this list, so emptying it leaves free areas and enough money
    // but nothing to sell.
    manager->buttonsInOrderPrefab.clear();
    wallet->Add(100);
    Engine::LogCapture log;
    Pad().Click();
    EXPECT_TRUE(log.Contains("no button to sell", Engine::LogLevel::Warning));
    EXPECT_EQ(wallet->CurrentAmount(), 100);
    EXPECT_EQ(Pad().CurrentPrice(), 20);
    EXPECT_EQ(Held(), (Kinds{"-", "-", "-", "-"}));
}

// A player who spent everything and lost still opens the next battle with one purchase: play starting
// with less than the first price tops the wallet up to it; more money is left alone.
TEST_F(PurchasePad, PlayOpensWithTheFirstPurchaseAffordable)
{
    const struct
    {
        int before;
        int after;
    } cases[] = {{0, 20}, {4, 20}, {20, 20}, {35, 35}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.before);
        wallet->ResetWallet();
        // The round before leaves money behind, so the wallet is emptied first to make `before`
        // the exact balance.
        wallet->TryRemove(wallet->CurrentAmount(), true);
        wallet->Add(c.before);
        Loomwork::Core::GameStateEvent::Trigger(Loomwork::Core::GameState::PreGame, false);
        const int earned = wallet->CurrentGameAmount();
        // Starting play lifts 0 and 4 to the first price of 20, and leaves 20 and 35 as they are.
        // The amount earned is read just before, so a change could only come from this trigger.
        Loomwork::Core::GameStateEvent::Trigger(Loomwork::Core::GameState::InGame, false);
        EXPECT_EQ(wallet->CurrentAmount(), c.after);
        EXPECT_EQ(wallet->CurrentGameAmount(), earned) << "the gift is no money earned in this game";
    }
    wallet->TryRemove(wallet->CurrentAmount(), true);
    Loomwork::Core::GameStateEvent::Trigger(Loomwork::Core::GameState::Win, false);
    EXPECT_EQ(wallet->CurrentAmount(), 0) << "only the start of play tops up";
}
