/*
 * Checks the real shop data and screen template against the real wallets: that each item can be
 * paid for and has a key of its own, and that a tap on the cloned screen buys an item. SetUp loads
 * the assets and sets up the wallets before the shop, and both tests reach the wallets through the
 * manager's global instance. Changing the number of items, the price of the second one or the
 * wallet names in the data means changing the numbers here.
 */
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/ui/Text.h"
#include "modules/shop/ShopManager.h"
#include "modules/wallets/WalletsManager.h"
#include "tests/ui/InterfaceFixture.h"
#include "tests/ui/popups/PopupFixture.h"
#include "ui/pages/PagesLayoutGroup.h"
#include "ui/shop/ShopUI.h"

#include <set>
#include <string>

using namespace Engine;
using namespace Loomwork::Modules::ShopSystem;
using Loomwork::Modules::WalletSystem::Wallet;
using Loomwork::Modules::WalletSystem::WalletsManager;

namespace
{
// The shipped shop data and screen template, with the shipped wallets.
class ShopTemplateTest : public InterfaceTesting::InterfaceFixture
{
protected:
    void SetUp() override
    {
        auto& assets = runtime.Service<AssetDatabase>();
        assets.SetRoot(KESTRUNE_ASSETS_DIR);
        auto& wallets = scene.CreateObject("Wallets").AddComponent<WalletsManager>();
        wallets.money = assets.Load<Wallet>("data/wallets/Money.json");
        wallets.wallets = {wallets.money, assets.Load<Wallet>("data/wallets/Diamond.json")};
        wallets.Setup(InterfaceTesting::SetupArgument());
        shop = assets.Load<Shop>("data/shop/CannonSkins.json");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // shop without checking it again.
        ASSERT_NE(shop, nullptr);
        auto& manager = scene.CreateObject("Shops").AddComponent<ShopManager>();
        manager.allShops = {shop};
        manager.Setup(InterfaceTesting::SetupArgument());
    }
    Shop* shop = nullptr;
};
} // namespace

TEST_F(ShopTemplateTest, TheShippedShopHasTwelvePaidForByExistingWalletsWithTheFirstFree)
{
    ASSERT_EQ(shop->AllItems().size(), 12u);
    EXPECT_EQ(shop->ShopID(), "CannonSkins");
    std::set<std::string> assetNames;
    for (std::size_t i = 0; i < shop->AllItems().size(); ++i)
    {
        const Item* item = shop->AllItems()[i];
        ASSERT_NE(item, nullptr) << i;
        SCOPED_TRACE(item->Name());
        EXPECT_EQ(item->IsOpen(), i == 0);
        EXPECT_TRUE(item->WalletName() == "Money" || item->WalletName() == "Diamond");
        Wallet* wallet = nullptr;
        EXPECT_TRUE(WalletsManager::Instance()->TryGetWallet(item->WalletName(), wallet));
        assetNames.insert(item->Name());
    }
    // The set drops duplicates, so two items sharing a name would give fewer than 12. With a
    // shared key, buying one would open the other.
    EXPECT_EQ(assetNames.size(), 12u) << "every item has its own store key";
    EXPECT_EQ(shop->SelectedItem(), shop->AllItems()[0]);
}

TEST_F(ShopTemplateTest, TheShopScreenTemplateLaysTheItemsOutOnTwoPagesAndSells)
{
    Template t;
    ASSERT_TRUE(runtime.Service<AssetDatabase>().LoadTemplate("templates/ui/Shop.json", t));
    SceneObject* screenObject = t.Clone(&canvasObject);
    ASSERT_NE(screenObject, nullptr);
    auto* screen = screenObject->GetComponent<ShopUI>();
    ASSERT_NE(screen, nullptr);
    // The slots are there as soon as the clone is made; the frame further down is for the layout,
    // which the tap needs to find the slot's place on screen.
    ASSERT_EQ(screen->Slots().size(), 12u);
    EXPECT_EQ(screen->pagesLayoutGroup->PageCount(), 2);
    EXPECT_EQ(screen->Slots()[1]->costText->text, "50");
    Frame();

    // Enough for the price of 50 checked above, so the tap can buy the item and select it in one
    // go.
    WalletsManager::Instance()->Money()->Add(100);
    const ShopItemSlot& bronze = *screen->Slots()[1];
    Tap(bronze.Owner().GetComponent<RectTransform>()->ScreenRect().Center());
    EXPECT_EQ(shop->SelectedItem(), shop->AllItems()[1]);
    EXPECT_TRUE(bronze.selectedObject->ActiveSelf());
    EXPECT_FALSE(bronze.closeObject->ActiveSelf());
    for (const LogCapture::Line& line : log.Lines())
        EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}
