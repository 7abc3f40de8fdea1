/*
 * Registers the page component and adds items to it, recording each in _allItems before
 * reparenting it to the page's object.
 */
#include "ui/pages/Page.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

namespace Loomwork::UI::PagesLayout
{
namespace
{
const auto registration = Engine::ComponentType<Page>("Page");
} // namespace

void Page::AddItem(Engine::SceneObject* item)
{
    _allItems.emplace_back(item);
    if (item) item->SetParent(&Owner(), true);
}
} // namespace Loomwork::UI::PagesLayout
