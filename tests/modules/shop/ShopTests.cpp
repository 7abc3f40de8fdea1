/*
 * Pins what a purchase or selection in the shop changes, stores, announces and logs. The fixture's
 * world joins a save store, a 25-coin wallet, a notification popup and a shop of three items. A
 * manager's Setup first loads the open flags and the stored selection, and TrySelectItem then
 * drives payment, opening and selecting in one call. Values a test wants loaded must therefore be
 * saved before Setup, and listeners see Setup's own announcement only if they subscribe before it.
 * The last two tests build their own runs over a temporary folder to check what reaches the save
 * file.
 */
#include "engine/log/Log.h"
#include "tests/engine/storage/StoreTestSupport.h"
#include "tests/modules/shop/ShopTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Engine::LogLevel;
using Loomwork::Modules::ShopSystem::Item;
using Loomwork::Modules::ShopSystem::Shop;
using Loomwork::Modules::ShopSystem::ShopManager;
using ModulesTest::Journal;
using ShopTesting::ShopRun;

namespace
{
class ShopTest : public testing::Test
{
protected:
    // The positions matter: the stored selection is an index into allItems, so 1 means the sword
    // and 2 the shield in the checks below.
    Item* Basic() const { return world.shop.allItems[0]; }
    Item* Sword() const { return world.shop.allItems[1]; }
    Item* Shield() const { return world.shop.allItems[2]; }
    Engine::SaveStore& Saves() { return world.run.Saves(); }
    // The skin shop set up by its manager.
    Shop& SetUpShop()
    {
        Shop& shop = world.SkinShop();
        // Setup reads the open flags and the selection from the store, so a test that prepares
        // stored values must save them before calling this helper.
        world.Manager({&shop}).Setup(ModulesTest::Manager());
        return shop;
    }

    // Declared before the world, so capturing starts before the world is built and ends after it
    // is destroyed.
    Engine::LogCapture log;
    // 25 coins pay for the sword once, at 20, and leave 5.
    ShopRun world{25};
};
} // namespace

// ---------------------------------------------------------------------------------------------
// Items

TEST_F(ShopTest, ItemsLoadTheirOpenFlagUnderTheirAssetName)
{
    Saves().Save("ItemOpenShield", true);
    SetUpShop();
    EXPECT_TRUE(Basic()->IsOpen()) << "free, nothing stored";
    EXPECT_FALSE(Sword()->IsOpen());
    EXPECT_TRUE(Shield()->IsOpen()) << "bought in an earlier run";
    EXPECT_EQ(Sword()->StoreKey(), "ItemOpenSword");
    EXPECT_FALSE(Saves().HasKey("ItemOpenBasic")) << "loading writes nothing";

    // An item built in code has no asset name to form its store key from, and Setup reports that
    // as a warning.
    Item madeInCode;
    madeInCode.Setup();
    EXPECT_TRUE(log.Contains("was not loaded from a file", LogLevel::Warning));
}

// TryBuy returns true only when it turns a closed item into an open one. The free item is refused
// because it already counts as open, although no flag was stored for it.
TEST_F(ShopTest, TryBuyOpensAndStoresOnceOnly)
{
    SetUpShop();
    EXPECT_TRUE(Sword()->TryBuy());
    EXPECT_TRUE(Sword()->IsOpen());
    EXPECT_TRUE(Saves().Load("ItemOpenSword", false));
    EXPECT_FALSE(Sword()->TryBuy()) << "already open";
    EXPECT_FALSE(Basic()->TryBuy()) << "free items count as open";
}

// The two capes share name and cost and differ only in their asset names, so a key built from
// itemName would collide.
TEST_F(ShopTest, ItemsWithTheSameNameButOtherAssetsKeepSeparateFlags)
{
    Item* red = world.LoadItem("RedCape", R"({"itemName": "Cape", "cost": 5})");
    Item* blue = world.LoadItem("BlueCape", R"({"itemName": "Cape", "cost": 5})");
    red->Setup();
    blue->Setup();
    red->TryBuy();
    EXPECT_TRUE(Saves().Load("ItemOpenRedCape", false));
    EXPECT_FALSE(Saves().HasKey("ItemOpenBlueCape"));
    // Setting blue up again reads the store after red was bought; with a shared key it would now
    // load as open.
    blue->Setup();
    EXPECT_FALSE(blue->IsOpen());
}

// ---------------------------------------------------------------------------------------------
// Selection and purchase

TEST_F(ShopTest, AFreshShopSelectsItsFirstItem)
{
    Shop& shop = SetUpShop();
    EXPECT_EQ(shop.SelectedItemIndex(), 0);
    EXPECT_EQ(shop.SelectedItem(), Basic());
    EXPECT_TRUE(shop.SelectedItem()->IsOpen());
}

// Subscribing after Setup keeps Setup's announcement out of the journal. The missing key also
// shows that falling back to the first item by default is not written.
TEST_F(ShopTest, SelectingTheSelectedItemChangesAndWritesNothing)
{
    Shop& shop = SetUpShop();
    Journal journal;
    shop.OnSelectedItemChanged.Subscribe([&](Item& item) { journal.push_back(item.Name()); });
    EXPECT_FALSE(shop.TrySelectItem(Basic()));
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(Saves().HasKey("SelectedItemSkins"));
}

TEST_F(ShopTest, BuyingALockedItemPaysOpensSelectsAndStoresBoth)
{
    Shop& shop = SetUpShop();
    // One call does it all: 25 - 20 leaves 5 coins, the sword's flag is stored, and its index 1
    // becomes the stored selection.
    ASSERT_TRUE(shop.TrySelectItem(Sword()));
    EXPECT_EQ(world.wallet.CurrentAmount(), 5);
    EXPECT_TRUE(Sword()->IsOpen());
    EXPECT_EQ(shop.SelectedItem(), Sword());
    EXPECT_TRUE(Saves().Load("ItemOpenSword", false));
    EXPECT_EQ(Saves().Load("SelectedItemSkins", -1), 1);

    // Going to the free item and back separates selecting from buying: a second charge of 20 could
    // not be met from the 5 coins left.
    ASSERT_TRUE(shop.TrySelectItem(Basic()));
    EXPECT_EQ(Saves().Load("SelectedItemSkins", -1), 0) << "every successful selection is written";
    ASSERT_TRUE(shop.TrySelectItem(Sword()));
    EXPECT_EQ(world.wallet.CurrentAmount(), 5) << "an open item costs nothing";
}

TEST_F(ShopTest, AnItemTheWalletCannotPayForShowsNoMoneyAndChangesNothing)
{
    // 25 - 10 leaves 15, which is less than the sword's 20.
    world.wallet.TryRemove(10);
    Shop& shop = SetUpShop();
    Journal journal;
    shop.OnSelectedItemChanged.Subscribe([&](Item& item) { journal.push_back(item.Name()); });
    EXPECT_FALSE(shop.TrySelectItem(Sword()));
    EXPECT_EQ(world.wallet.CurrentAmount(), 15);
    EXPECT_EQ(shop.SelectedItem(), Basic());
    EXPECT_FALSE(Sword()->IsOpen());
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(Saves().HasKey("ItemOpenSword"));
    EXPECT_FALSE(Saves().HasKey("SelectedItemSkins"));
    EXPECT_TRUE(log.Contains("No Money", LogLevel::Info));
    EXPECT_TRUE(world.notifications->IsNotifying());
    EXPECT_EQ(world.popup->CurrentNotification().Text, "No Money");

    // 55 frames are about 0.92 seconds and the ten after them bring the total to about 1.08.
    // Staying five frames away from one second on both sides keeps float rounding from deciding
    // the result.
    for (int i = 0; i < 55; ++i)
        world.run.runtime.StepFrame(1.0f / 60.0f);
    EXPECT_TRUE(world.notifications->IsNotifying()) << "shown for one second";
    for (int i = 0; i < 10; ++i)
        world.run.runtime.StepFrame(1.0f / 60.0f);
    EXPECT_FALSE(world.notifications->IsNotifying());
}

TEST_F(ShopTest, NoMoneyIsShownEvenOverAnotherNotification)
{
    Shop& shop = SetUpShop();
    // This notification would last five seconds and no frame is stepped, so it is still showing
    // when the purchase fails.
    world.notifications->Notify("Welcome", 5.0f);
    world.wallet.TryRemove(20);
    shop.TrySelectItem(Sword());
    EXPECT_EQ(world.popup->CurrentNotification().Text, "No Money");
}

TEST_F(ShopTest, APurchaseRunsWalletEventsThenTheItemWriteThenTheEventThenTheSelectionWrite)
{
    Shop& shop = SetUpShop();
    Journal journal;
    // Sampled inside each listener, the suffix tells which of the two keys exists at the moment
    // that event fires.
    auto stored = [this]
    {
        return std::string(Saves().HasKey("ItemOpenSword") ? " item stored" : "") +
               (Saves().HasKey("SelectedItemSkins") ? " selection stored" : "");
    };
    world.wallet.OnWalletModified.Subscribe([&](auto) { journal.push_back("wallet" + stored()); });
    shop.OnSelectedItemChanged.Subscribe([&](Item& item) { journal.push_back(item.Name() + stored()); });
    ASSERT_TRUE(shop.TrySelectItem(Sword()));
    // A bare "wallet" means neither key existed when the payment was announced. The sword's entry
    // has the item flag but no selection, so the selection is written only after its event.
    EXPECT_EQ(journal, (Journal{"wallet", "Sword item stored"}));
    EXPECT_TRUE(Saves().HasKey("SelectedItemSkins"));
}

TEST_F(ShopTest, APurchaseWithAWalletThatDoesNotExistFailsSilently)
{
    Shop& shop = SetUpShop();
    // The price of 1 is within the Money wallet's 25, so it is the unknown wallet name that makes
    // the purchase fail.
    Item* gem = world.LoadItem("Gem", R"({"walletName": "Gold", "cost": 1})");
    shop.allItems.push_back(gem);
    // The gem joins the shop after the manager's Setup, so it has to be set up by hand.
    gem->Setup();
    log.Clear();
    EXPECT_FALSE(shop.TrySelectItem(gem));
    EXPECT_EQ(shop.SelectedItem(), Basic());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ShopTest, SelectingSomethingThatIsNotInTheShopIsRefusedWithAWarning)
{
    Shop& shop = SetUpShop();
    // The stranger is free, so neither price nor lock can be the cause of the refusal; only its
    // absence from allItems is.
    Item* stranger = world.LoadItem("Stranger", R"({"isFree": true})");
    EXPECT_FALSE(shop.TrySelectItem(stranger));
    EXPECT_TRUE(log.Contains("item 'Stranger' is not one of its items", LogLevel::Warning));
    EXPECT_FALSE(shop.TrySelectItem(nullptr));
    EXPECT_EQ(shop.SelectedItem(), Basic());
}

// ---------------------------------------------------------------------------------------------
// Setup

TEST_F(ShopTest, SetupLoadsTheSelectionAndAnnouncesItToListenersPresent)
{
    Saves().Save("SelectedItemSkins", 2);
    Shop& shop = world.SkinShop();
    Journal journal;
    // The subscription has to come before Setup, which is where the loaded selection is announced.
    shop.OnSelectedItemChanged.Subscribe([&](Item& item) { journal.push_back(item.Name()); });
    world.Manager({&shop}).Setup(ModulesTest::Manager());
    EXPECT_EQ(shop.SelectedItem(), Shield());
    EXPECT_EQ(journal, (Journal{"Shield"}));
}

TEST_F(ShopTest, AStoredSelectionOutsideTheItemsFallsBackToTheFirstWithAWarning)
{
    // One value below the range, the first index past the three items, and one far beyond.
    for (int stored : {-1, 3, 40})
    {
        SCOPED_TRACE(stored);
        ShopRun run(25);
        run.run.Saves().Save("SelectedItemSkins", stored);
        Shop& shop = run.SkinShop();
        log.Clear();
        run.Manager({&shop}).Setup(ModulesTest::Manager());
        EXPECT_EQ(shop.SelectedItemIndex(), 0);
        EXPECT_EQ(shop.SelectedItem(), shop.allItems[0]);
        EXPECT_TRUE(log.Contains("stored selection " + std::to_string(stored) + " is not one of its 3 items",
                                 LogLevel::Warning));
        // The bad value stays in the store until a successful selection replaces it.
        EXPECT_EQ(run.run.Saves().Load("SelectedItemSkins", 0), stored) << "loading writes nothing";
        EXPECT_TRUE(shop.TrySelectItem(shop.allItems[1]));
    }
}

TEST_F(ShopTest, AShopWithoutItemsHasNoSelectedItem)
{
    Shop empty;
    empty.shopID = "Empty";
    world.Manager({&empty}).Setup(ModulesTest::Manager());
    EXPECT_EQ(empty.SelectedItem(), nullptr);
    EXPECT_TRUE(log.Contains("Shop 'Empty': it has no items", LogLevel::Warning));
}

TEST_F(ShopTest, ManagerFindsShopsByIdentifierFirstOneKeepingTheSlot)
{
    Shop& skins = world.SkinShop();
    Shop twin;
    twin.shopID = "Skins";
    // The null entry between the two shops shows that an empty slot is reported and skipped
    // without ending the registration.
    ShopManager& manager = world.Manager({&skins, nullptr, &twin});
    manager.Setup(ModulesTest::Manager());
    EXPECT_EQ(ShopManager::Instance(), &manager);
    EXPECT_TRUE(log.Contains("allShops entry 1 is empty", LogLevel::Warning));
    Shop* found = nullptr;
    ASSERT_TRUE(manager.TryGetShop("Skins", found));
    EXPECT_EQ(found, &skins);
    // A failed lookup also clears the output, which still pointed at the skin shop from the call
    // before.
    EXPECT_FALSE(manager.TryGetShop("Hats", found));
    EXPECT_EQ(found, nullptr);
}

TEST(ShopRuns, PurchasesAndSelectionSurviveARestart)
{
    // Declared outside the block so that the folder outlives both runs. The block ends the first
    // run before the second one opens the same data.
    ModulesTest::TempFolder folder;
    {
        ShopRun first(25, folder.Path());
        ASSERT_TRUE(first.run.IsPersistent());
        Shop& shop = first.SkinShop();
        first.Manager({&shop}).Setup(ModulesTest::Manager());
        ASSERT_TRUE(shop.TrySelectItem(shop.allItems[1]));
    }
    ShopRun second(25, folder.Path());
    Shop& shop = second.SkinShop();
    second.Manager({&shop}).Setup(ModulesTest::Manager());
    EXPECT_EQ(shop.SelectedItemIndex(), 1);
    EXPECT_TRUE(shop.allItems[1]->IsOpen());
    EXPECT_FALSE(shop.allItems[2]->IsOpen());
}

// What another reader of the file sees at every point of a purchase: none of the payment, the open
// flag and the selection until the purchase is over, then all three.
TEST(ShopRuns, APurchaseCommitsThePaymentTheOpenFlagAndTheSelectionTogether)
{
    ModulesTest::TempFolder folder;
    ShopRun run(25, folder.Path());
    ASSERT_TRUE(run.run.IsPersistent());
    Shop& shop = run.SkinShop();
    run.Manager({&shop}).Setup(ModulesTest::Manager());
    // A separate connection sees only committed rows, whereas the run's own store already reports
    // its pending writes.
    StoreTest::RawDatabase reader(folder.Path() / "save.db");
    auto committed = [&reader]
    {
        // Counts how many of the three entries are visible, so 1 or 2 would reveal a partly
        // committed purchase.
        return reader.QueryInt("SELECT count(*) FROM entries WHERE key IN "
                               "('CurrentWalletValueMoney', 'ItemOpenSword', 'SelectedItemSkins')");
    };
    Journal seen;
    run.wallet.OnWalletModified.Subscribe([&](auto) { seen.push_back(std::to_string(committed())); });
    shop.OnSelectedItemChanged.Subscribe([&](Item&) { seen.push_back(std::to_string(committed())); });
    ASSERT_TRUE(shop.TrySelectItem(shop.allItems[1]));
    // One sample comes from the wallet event and one from the selection event, both taken while
    // the purchase is still open.
    EXPECT_EQ(seen, (Journal{"0", "0"}));
    EXPECT_EQ(committed(), 3);
    EXPECT_EQ(reader.QueryInt("SELECT value FROM entries WHERE key = 'CurrentWalletValueMoney'"), 5);
}
