#pragma once
// One run of the game with the services a shop uses: wallets ("Money" starting at `money`), the
// notification service with a bare popup, and shop data assets served by the run's asset database
// (so each item has an asset name, the suffix of its store key).

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/SceneObject.h"
#include "modules/shop/Item.h"
#include "modules/shop/Shop.h"
#include "modules/shop/ShopManager.h"
#include "modules/wallets/WalletsManager.h"
#include "tests/modules/shared/ModulesTestSupport.h"
#include "ui/popups/NotificationManager.h"
#include "ui/popups/NotificationPopup.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ShopTesting
{
class ShopRun
{
public:
    explicit ShopRun(int money = 25, const std::filesystem::path& dataDir = {}) : run(dataDir)
    {
        wallet.walletID = "Money";
        wallet.startAmount = money;
        auto& wallets =
            run.scene.CreateObject("Wallets").AddComponent<Loomwork::Modules::WalletSystem::WalletsManager>();
        wallets.money = &wallet;
        wallets.Setup(ModulesTest::Manager());

        Engine::SceneObject& service = run.scene.CreateObject("Notifications");
        notifications = &service.AddComponent<Loomwork::Modules::NotificationSystem::NotificationManager>();
        Engine::SceneObject& popupObject = service.CreateChild("Popup");
        popup = &popupObject.AddComponent<Loomwork::Modules::NotificationSystem::NotificationPopup>();
        notifications->notificationPopup = popup;
        notifications->Setup(ModulesTest::Manager());
    }

    Engine::AssetDatabase& Assets() { return run.runtime.Service<Engine::AssetDatabase>(); }

    // The item asset "data/shop/<name>.json" with the given JSON fields.
    Loomwork::Modules::ShopSystem::Item* LoadItem(const std::string& name, const std::string& fields)
    {
        const std::string path = "data/shop/" + name + ".json";
        Assets().SetFileText(path, R"({"type": "Item", "fields": )" + fields + "}");
        return Assets().Load<Loomwork::Modules::ShopSystem::Item>(path);
    }

    // A shop "Skins" of a free "Basic" and locked "Sword" (20) and "Shield" (30), not set up.
    Loomwork::Modules::ShopSystem::Shop& SkinShop()
    {
        shop.shopID = "Skins";
        shop.allItems = {LoadItem("Basic", R"({"itemName": "Basic", "cost": 0, "isFree": true})"),
                         LoadItem("Sword", R"({"itemName": "Sword", "cost": 20})"),
                         LoadItem("Shield", R"({"itemName": "Shield", "cost": 30})")};
        return shop;
    }

    Loomwork::Modules::ShopSystem::ShopManager&
    Manager(std::vector<Loomwork::Modules::ShopSystem::Shop*> shops)
    {
        auto& manager =
            run.scene.CreateObject("Shops").AddComponent<Loomwork::Modules::ShopSystem::ShopManager>();
        manager.allShops = std::move(shops);
        return manager;
    }

    // Declared first: the assets outlive the run that uses them.
    Loomwork::Modules::WalletSystem::Wallet wallet;
    Loomwork::Modules::ShopSystem::Shop shop;
    ModulesTest::GameRun run;
    Loomwork::Modules::NotificationSystem::NotificationManager* notifications = nullptr;
    Loomwork::Modules::NotificationSystem::NotificationPopup* popup = nullptr;
};
} // namespace ShopTesting
