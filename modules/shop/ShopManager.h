#pragma once

#include "core/ISetup.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "modules/shared/StringKeyHash.h"
#include "modules/shop/Shop.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Loomwork::Modules::ShopSystem
{
// The shop service: sets every shop up when the framework starts its services and finds shops by
// identifier. It saves nothing itself: shops and items write their changes the moment they happen.
// For an identifier shared by several shops the first one keeps the look-up slot; every shop is set
// up. Empty entries are warned about at Setup and skipped.
class ShopManager : public Engine::Component, public Core::ISetup
{
public:
    // The shops, in set-up order. Assets live for the whole run.
    std::vector<Shop*> allShops;

    // The service set up last; null before Setup and once it is freed.
    static ShopManager* Instance() { return s_instance.Get(); }

    // Takes Instance, sets every shop up and builds the look-up.
    void Setup(Core::LoomworkManager& loomworkManager) override;
    // False, with `shop` null, when no shop set up here has that identifier.
    bool TryGetShop(std::string_view shopID, Shop*& shop) const;

private:
    static inline Engine::Ref<ShopManager> s_instance;
    std::unordered_map<std::string, Shop*, Shared::StringKeyHash, std::equal_to<>> _shopsDic;
};
} // namespace Loomwork::Modules::ShopSystem
