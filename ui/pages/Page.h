#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Engine
{
class SceneObject;
}

namespace Loomwork::UI::PagesLayout
{
// One page of a PagesLayoutGroup: holds its items as children, which the grid layout group on the
// page's object arranges.
class Page : public Engine::Component
{
public:
    // The items added, in order; entries read null once their object is freed.
    const std::vector<Engine::Ref<Engine::SceneObject>>& AllItems() const { return _allItems; }
    // Appends `item` and makes it a child of the page, keeping its world position (null: appended only).
    void AddItem(Engine::SceneObject* item);

private:
    std::vector<Engine::Ref<Engine::SceneObject>> _allItems;
};
} // namespace Loomwork::UI::PagesLayout
