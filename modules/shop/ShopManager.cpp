/*
 * Fills the look-up in the same pass that sets the shops up, in list order. Each shop's Setup runs
 * before that shop is entered, so code called from there cannot yet find it, or the shops after
 * it, through TryGetShop.
 */
#include "modules/shop/ShopManager.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

#include <fmt/format.h>

namespace Loomwork::Modules::ShopSystem
{
namespace
{
const auto registration =
    Engine::ComponentType<ShopManager>("ShopManager").Field("allShops", &ShopManager::allShops);
} // namespace

void ShopManager::Setup(Core::LoomworkManager& loomworkManager)
{
    (void)loomworkManager;
    s_instance = this;
    // Without this a repeated Setup would keep finding shops since taken off the list.
    _shopsDic.clear();
    for (std::size_t i = 0; i < allShops.size(); ++i)
    {
        Shop* shop = allShops[i];
        if (!shop)
        {
            Engine::Log::Warning(fmt::format("ShopManager on '{}': allShops entry {} is empty and is skipped",
                                             Owner().Name(), i));
            continue;
        }
        shop->Setup(*this);
        _shopsDic.try_emplace(shop->shopID, shop);
    }
}

bool ShopManager::TryGetShop(std::string_view shopID, Shop*& shop) const
{
    const auto it = _shopsDic.find(shopID);
    shop = it == _shopsDic.end() ? nullptr : it->second;
    return shop != nullptr;
}
} // namespace Loomwork::Modules::ShopSystem
