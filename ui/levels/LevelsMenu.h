#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "ui/levels/LevelSlot.h"
#include "ui/pages/PagesLayoutGroup.h"

#include <vector>

namespace Engine
{
class SceneObject;
}

namespace Loomwork::Modules::LevelsSystem::UI
{
// The levels menu: before its first frame one slot per level of the levels service, on the pages of
// a PagesLayoutGroup. Levels 1 to the continuous level number are unlocked (all of them once that
// number has passed the level count), the current level (or a picked one pending) carries the
// marker, and the strip glides to the page that holds it (it is given the slot after the current
// one: the group's page rule turns the first slot of a page to the page before). A tap on an
// unlocked slot logs "Clicked On Slot " + the level name and opens that level. In endless mode the
// endless object shows instead and no slot is made. The menu is filled once and does not follow
// later changes.
//
// Choices: a stored current level outside 1 to the level count (levels removed since it was saved)
// is shown as the level the service falls back to, with a warning; a continuous level number below 1
// unlocks level 1, with a warning. With no levels service set up, or
// no template or group set, the menu warns and shows nothing.
class LevelsMenu : public Engine::Component
{
public:
    // The slot template, hidden on creation.
    Engine::Ref<LevelSlot> levelSlotPrefab;
    Engine::Ref<Loomwork::UI::PagesLayout::PagesLayoutGroup> pagesLayoutGroup;
    // Shown instead of the list in endless mode.
    Engine::Ref<Engine::SceneObject> endlessLevelsObject;

    // The slots made by the last fill, in level order.
    const std::vector<Engine::Ref<LevelSlot>>& Slots() const { return _slots; }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void Fill();

    std::vector<Engine::Ref<LevelSlot>> _slots;
};
} // namespace Loomwork::Modules::LevelsSystem::UI
