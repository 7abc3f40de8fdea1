/*
 * Builds a small shop in memory, with its wallet, notification service, paged strip and slot
 * template, and checks that the slots follow the shop's state. Screen puts the parts together in
 * the order they depend on each other: shop data first, then the strip and the template, and last
 * the shop screen, which makes its slots when it is activated. Taps then go through a slot to the
 * shop and the wallet, and the result is read back from three marks per slot. The solo slot tests
 * skip Screen and wire a single slot straight to the shop.
 */
#include "engine/assets/AssetDatabase.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modules/shop/Item.h"
#include "modules/shop/Shop.h"
#include "modules/shop/ShopManager.h"
#include "modules/wallets/WalletsManager.h"
#include "tests/ui/pages/PagedScreenFixture.h"
#include "tests/ui/popups/PopupFixture.h"
#include "ui/popups/NotificationManager.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/shop/ShopItemSlot.h"
#include "ui/shop/ShopItemSlotSolo.h"
#include "ui/shop/ShopUI.h"

#include <ostream>
#include <string>
#include <vector>

using namespace Engine;
using namespace Loomwork::Modules::ShopSystem;
using Loomwork::Modules::NotificationSystem::NotificationManager;
using Loomwork::Modules::NotificationSystem::NotificationPopup;
using Loomwork::Modules::WalletSystem::Wallet;
using Loomwork::Modules::WalletSystem::WalletsManager;

namespace
{
// Marks of a slot: open, locked, selected.
struct Marks
{
    bool open;
    bool locked;
    bool selected;
    bool operator==(const Marks&) const = default;
};
// Lets GoogleTest print readable marks when a comparison fails: {true, false, true} comes out as
// open/-/selected.
std::ostream& operator<<(std::ostream& out, const Marks& m)
{
    return out << (m.open ? "open" : "-") << "/" << (m.locked ? "locked" : "-") << "/"
               << (m.selected ? "selected" : "-");
}

// A shop of `count` items (item 0 free, item i costing 10 x i), the wallet and notification services
// it uses, and a paged strip with the shop screen, built as a scene would hold them.
class ShopScreenTest : public InterfaceTesting::PagedScreenFixture
{
protected:
    void SetUp() override
    {
        money.walletID = "Money";
        // Chosen against the prices of 10 x i: it pays for item 1 (leaving 15) or item 2 (leaving
        // 5), but not for item 5 at 50.
        money.startAmount = 25;
        auto& wallets = scene.CreateObject("Wallets").AddComponent<WalletsManager>();
        wallets.money = &money;
        wallets.Setup(InterfaceTesting::SetupArgument());
        SceneObject& service = scene.CreateObject("Notifications");
        notifications = &service.AddComponent<NotificationManager>();
        notifications->notificationPopup = &service.CreateChild("Popup").AddComponent<NotificationPopup>();
        notifications->Setup(InterfaceTesting::SetupArgument());
    }

    // Appends to the shop member, so a second call in one test needs allItems cleared first. The
    // selection is an index into the items and is saved before the manager's Setup, so that it is
    // already stored when the shop is set up.
    Shop& MakeShop(int count, int storedSelection = 0)
    {
        shop.shopID = "Skins";
        auto& assets = runtime.Service<AssetDatabase>();
        for (int i = 0; i < count; ++i)
        {
            const std::string path = "data/shop/Skin" + std::to_string(i) + ".json";
            // The asset text is registered under its path before Load asks for it. For i = 2 it
            // reads: itemSprite skins/2, cost 20, isFree false.
            assets.SetFileText(path, R"({"type": "Item", "fields": {"itemSprite": "skins/)" +
                                         std::to_string(i) + R"(", "cost": )" + std::to_string(10 * i) +
                                         R"(, "isFree": )" + (i == 0 ? "true" : "false") + "}}");
            shop.allItems.push_back(assets.Load<Item>(path));
        }
        runtime.Service<Engine::Storage>().Saves().Save("SelectedItemSkins", storedSelection);
        auto& manager = scene.CreateObject("Shops").AddComponent<ShopManager>();
        manager.allShops = {&shop};
        manager.Setup(InterfaceTesting::SetupArgument());
        return shop;
    }

    // The slot template: a 200 x 250 button with a picture, a price and the three marks.
    ShopItemSlot& SlotTemplate()
    {
        RectTransform& rect = Element("Slot", 0, 0, 200, 250);
        SceneObject& o = rect.Owner();
        o.AddComponent<Image>();
        o.AddComponent<Button>();
        auto& slot = o.AddComponent<ShopItemSlot>();
        slot.itemImage = &Child(o, "Picture").AddComponent<Image>();
        slot.costText = &Child(o, "Cost").AddComponent<Text>();
        slot.selectedObject = &Child(o, "Selected");
        slot.openObject = &Child(o, "Open");
        slot.closeObject = &Child(o, "Closed");
        // The template is left active, so that a test can see the screen hide it.
        Activate(o);
        return slot;
    }
    SceneObject& Child(SceneObject& parent, const std::string& name)
    {
        SceneObject& c = parent.CreateChild(name);
        c.AddComponent<RectTransform>().sizeDelta = {50.0f, 50.0f};
        return c;
    }

    ShopUI& Screen(int count, int storedSelection = 0)
    {
        MakeShop(count, storedSelection);
        group = &MakeStrip();
        Activate(*group);
        ShopItemSlot& slotTemplate = SlotTemplate();
        // The component is added to an inactive object and gets its three references before
        // activation, because the slots are built during Activate; a reference set later would
        // come too late.
        auto& screen = Inactive("Shop").AddComponent<ShopUI>();
        screen.shop = &shop;
        screen.pagesLayoutGroup = group;
        screen.slotPrefab = &slotTemplate;
        Activate(screen);
        return screen;
    }

    // Either slot kind.
    template <class Slot> static Marks MarksOf(const Slot& slot)
    {
        // Reads each object's own flag, so the marks of a slot do not depend on whether its
        // parents are active.
        return {slot.openObject->ActiveSelf(), slot.closeObject->ActiveSelf(),
                slot.selectedObject->ActiveSelf()};
    }
    // A tap on a slot of the page in view (the layout runs first).
    void TapSlot(const ShopItemSlot& slot)
    {
        Frame();
        Tap(slot.Owner().GetComponent<RectTransform>()->ScreenRect().Center());
    }

    Wallet money;
    Shop shop;
    NotificationManager* notifications = nullptr;
    Loomwork::UI::PagesLayout::PagesLayoutGroup* group = nullptr;
};
} // namespace

// Ten items are one more than a page holds, hence two pages. Slot 3, for example, must show 30 and
// skins/3 and be locked only; slot 0 is the free one and starts open and selected.
TEST_F(ShopScreenTest, OneSlotPerItemInOrderWithPriceAndPicture)
{
    ShopUI& screen = Screen(10);
    ASSERT_EQ(screen.Slots().size(), 10u);
    EXPECT_FALSE(screen.slotPrefab->Owner().ActiveSelf()) << "the template is hidden";
    EXPECT_EQ(group->PageCount(), 2);
    for (std::size_t i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        const ShopItemSlot& slot = *screen.Slots()[i];
        EXPECT_EQ(slot.GetItem(), shop.allItems[i]);
        EXPECT_EQ(slot.costText->text, std::to_string(10 * i));
        EXPECT_EQ(slot.itemImage->spriteName, "skins/" + std::to_string(i));
        EXPECT_EQ(MarksOf(slot), (Marks{i == 0, i != 0, i == 0}));
        EXPECT_EQ(group->AllItems()[i].Get(), &slot.Owner());
    }
}

TEST_F(ShopScreenTest, TheScreenOpensAtOnceOnThePageOfTheSelectedItemByThePageRule)
{
    struct Case
    {
        int selected;
        int page;
    };
    // The tenth item is the first of page 2 and opens page 1.
    for (const Case& c : {Case{0, 1}, Case{8, 1}, Case{9, 1}, Case{10, 2}, Case{11, 2}})
    {
        SCOPED_TRACE("selected " + std::to_string(c.selected));
        // Stores items 1 to 11 as bought, so that the saved selection names an open item. The key
        // ends in the asset's name, Skin1 and so on.
        for (std::size_t i = 1; i < 12; ++i)
            runtime.Service<Engine::Storage>().Saves().Save("ItemOpenSkin" + std::to_string(i), true);
        Screen(12, c.selected);
        // Read straight after Screen returns, with no frame run in between, so a strip still
        // gliding to its page would fail here.
        EXPECT_FLOAT_EQ(StripX(*group), group->GetXPosBasedOnPage(c.page)) << "a jump, not a glide";
        // The next round appends twelve items to the same shop and builds a new strip and screen.
        // Without this clearing it would start with 24 items and with the old objects still in the
        // scene.
        shop.allItems.clear();
        Destroy(*group->Owner().Parent());
        Destroy(*scene.Find("Canvas/Shop"));
        Frame();
    }
}

TEST_F(ShopScreenTest, BuyingThroughASlotMovesEveryMarkInTheSameFrame)
{
    ShopUI& screen = Screen(10);
    const ShopItemSlot& basic = *screen.Slots()[0];
    const ShopItemSlot& sword = *screen.Slots()[2];
    TapSlot(sword);
    // Item 2 costs 20, so 25 - 20 = 5. The purchase also selects the item, and the old selection
    // loses its mark but stays open.
    EXPECT_EQ(money.CurrentAmount(), 5);
    EXPECT_EQ(MarksOf(sword), (Marks{true, false, true}));
    EXPECT_EQ(MarksOf(basic), (Marks{true, false, false}));
}

TEST_F(ShopScreenTest, AFailedPurchaseChangesNoSlot)
{
    ShopUI& screen = Screen(10);
    // A copy of all marks from before the tap, so that a change in any slot is caught and not only
    // one in the slot tapped.
    std::vector<Marks> before;
    for (const Ref<ShopItemSlot>& slot : screen.Slots())
        before.push_back(MarksOf(*slot));
    TapSlot(*screen.Slots()[5]);
    EXPECT_EQ(money.CurrentAmount(), 25);
    EXPECT_TRUE(notifications->IsNotifying()) << "No Money";
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(MarksOf(*screen.Slots()[i]), before[i]) << "slot " << i;
}

TEST_F(ShopScreenTest, ADisabledScreenStopsFollowingAndCatchesUpWhenEnabled)
{
    ShopUI& screen = Screen(10);
    screen.SetEnabled(false);
    // This selection also opens item 1. The disabled screen misses both changes, so re-enabling
    // has to refresh the open and locked marks as well as the selected one.
    ASSERT_TRUE(shop.TrySelectItem(shop.allItems[1]));
    EXPECT_TRUE(screen.Slots()[0]->selectedObject->ActiveSelf()) << "not following while disabled";
    screen.SetEnabled(true);
    EXPECT_EQ(MarksOf(*screen.Slots()[0]), (Marks{true, false, false}));
    EXPECT_EQ(MarksOf(*screen.Slots()[1]), (Marks{true, false, true}));
}

// The strip is the part left out here. The frame at the end checks that a screen without slots can
// still be updated.
TEST_F(ShopScreenTest, AScreenWithoutItsPartsWarnsAndBuildsNothing)
{
    MakeShop(3);
    ShopItemSlot& slotTemplate = SlotTemplate();
    auto& screen = Inactive("Shop").AddComponent<ShopUI>();
    screen.shop = &shop;
    screen.slotPrefab = &slotTemplate;
    Activate(screen);
    EXPECT_TRUE(log.Contains("no slot is made", LogLevel::Warning));
    EXPECT_TRUE(screen.Slots().empty());
    Frame();
}

// ---------------------------------------------------------------------------------------------
// Solo slot

TEST_F(ShopScreenTest, ASoloSlotShowsTheSelectedMarkFromItsEnablingAndSetsUpBeforeItsFirstFrame)
{
    MakeShop(3);
    SceneObject& o = Element("Solo", 400, 400, 200, 250).Owner();
    o.AddComponent<Image>();
    auto& solo = o.AddComponent<ShopItemSlotSolo>();
    solo.item = shop.allItems[0];
    solo.shop = &shop;
    solo.costText = &Child(o, "Cost").AddComponent<Text>();
    solo.selectedObject = &Child(o, "Selected");
    solo.openObject = &Child(o, "Open");
    solo.closeObject = &Child(o, "Closed");
    // Cleared by hand, so the mark found after Activate must have been set by the slot itself.
    solo.selectedObject->SetActive(false);
    Activate(o);
    ASSERT_NE(o.GetComponent<Button>(), nullptr) << "a button is added when the object has none";
    EXPECT_TRUE(solo.selectedObject->ActiveSelf()) << "already selected, before the first frame";
    EXPECT_EQ(solo.costText->text, "") << "the price waits for the first frame";
    Frame();
    EXPECT_EQ(solo.costText->text, "0");
    EXPECT_TRUE(solo.openObject->ActiveSelf());
    EXPECT_FALSE(solo.closeObject->ActiveSelf());
}

TEST_F(ShopScreenTest, ATapOnASoloSlotBuysItsItemAndItFollowsSelectionsMadeElsewhere)
{
    MakeShop(3);
    SceneObject& o = Element("Solo", 400, 400, 200, 250).Owner();
    o.AddComponent<Image>();
    // This slot gets no cost text, and it still sets itself up and sells.
    auto& solo = o.AddComponent<ShopItemSlotSolo>();
    solo.item = shop.allItems[1];
    solo.shop = &shop;
    solo.selectedObject = &Child(o, "Selected");
    solo.openObject = &Child(o, "Open");
    solo.closeObject = &Child(o, "Closed");
    Activate(o);
    Frame();
    EXPECT_EQ(MarksOf(solo), (Marks{false, true, false}));
    // The middle of the slot: 400 + 200 / 2 = 500 and 400 + 250 / 2 = 525.
    Tap({500.0f, 525.0f});
    EXPECT_EQ(money.CurrentAmount(), 15);
    EXPECT_EQ(MarksOf(solo), (Marks{true, false, true}));
    // Selects through the shop and not through the slot; the slot must drop its mark within this
    // call, as no frame runs before the check.
    ASSERT_TRUE(shop.TrySelectItem(shop.allItems[0]));
    EXPECT_EQ(MarksOf(solo), (Marks{true, false, false}));
}
