/*
 * Builds the list of level slots from the levels service. OnCreate hides the template and OnStart
 * runs Fill, which handles endless mode first, then clones the template once per level, hands each
 * clone to the page group, sets it up and shows it. A tap looks up the service again and asks it
 * to open the level that slot was made for.
 */
#include "ui/levels/LevelsMenu.h"

#include "core/levels/LevelsManager.h"
#include "engine/assets/Clone.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

#include <fmt/format.h>
#include <memory>

namespace Loomwork::Modules::LevelsSystem::UI
{
namespace
{
const auto registration = Engine::ComponentType<LevelsMenu>("LevelsMenu")
                              .Field("levelSlotPrefab", &LevelsMenu::levelSlotPrefab)
                              .Field("pagesLayoutGroup", &LevelsMenu::pagesLayoutGroup)
                              .Field("endlessLevelsObject", &LevelsMenu::endlessLevelsObject);
} // namespace

void LevelsMenu::OnCreate()
{
    if (LevelSlot* prefab = levelSlotPrefab.Get()) prefab->Owner().SetActive(false);
}

void LevelsMenu::OnStart()
{
    Fill();
}

void LevelsMenu::Fill()
{
    LevelsManager* levels = LevelsManager::Instance();
    if (!levels)
    {
        Engine::Log::Warning(fmt::format("LevelsMenu on '{}': no levels service is set up", Owner().Name()));
        return;
    }
    // Set in both modes, so the endless object is also hidden when the normal list is used.
    if (Engine::SceneObject* endlessObject = endlessLevelsObject.Get())
        endlessObject->SetActive(levels->Endless());
    if (levels->Endless()) return;

    // Only clones are kept in _slots, so clearing them leaves the template usable for the fill
    // that follows.
    for (const Engine::Ref<LevelSlot>& slot : _slots)
        if (slot) Engine::Destroy(slot->Owner());
    _slots.clear();

    LevelSlot* prefab = levelSlotPrefab.Get();
    Loomwork::UI::PagesLayout::PagesLayoutGroup* group = pagesLayoutGroup.Get();
    if (!prefab || !group)
    {
        Engine::Log::Warning(fmt::format(
            "LevelsMenu on '{}': a slot template and a PagesLayoutGroup must be set", Owner().Name()));
        return;
    }

    const auto& allLevels = levels->GetAllLevels();
    // The levels service reads stored counters below 1 as 1 (and says so) at its setup.
    const int unlocked = levels->CurrentContinuesLevelIndex();
    const std::shared_ptr<LevelData> current = levels->GetCurrentLevel();
    const int count = static_cast<int>(allLevels.size());
    // With a picked level pending, the stored number does not decide what is shown, so it is not
    // checked.
    if (!levels->HasCustomLevelToOpen() && levels->CurrentLevelIndex() > count)
        Engine::Log::Warning(fmt::format(
            "LevelsMenu: the stored current level {} is outside the levels 1 to {}; "
            "{} is shown as the current level",
            levels->CurrentLevelIndex(), count, current ? current->LevelName() : std::string("none")));
    // -1 matches no loop index, so without a current level no page is chosen.
    const int currentIndex = current ? current->LevelIndex() : -1;

    for (int i = 0; i < count; ++i)
    {
        const std::shared_ptr<LevelData>& level = allLevels[static_cast<std::size_t>(i)];
        // A missing level gets no slot but keeps its place in the count, so the levels after it
        // are unlocked by their own position.
        if (!level) continue;
        Engine::SceneObject* clone = Engine::Clone(prefab->Owner(), prefab->Owner().Parent());
        if (!clone) return;
        group->AddItem(clone);
        auto* slot = clone->GetComponent<LevelSlot>();
        if (slot)
        {
            // i starts at 0: with unlocked = 3, indices 0 to 2 are open, which are levels 1 to 3.
            // The callback holds its own shared_ptr to the level, so the level stays alive as long
            // as the slot can be tapped.
            slot->Setup(*level, i < unlocked,
                        [level]
                        {
                            Engine::Log::Info("Clicked On Slot " + level->LevelName());
                            if (LevelsManager* manager = LevelsManager::Instance())
                                manager->OpenCustomLevel(level);
                        });
        }
        // i counts from 0 and the level index from 1, so this picks the slot after the current
        // one: for level 4 it is i = 4, the fifth slot. When the current level is the last, no i
        // matches and the page is not set here.
        if (i == currentIndex) group->SetPageTo(clone, false);
        if (slot) slot->SetAsCurrentSelected(level == current);
        // Shown only after Setup and the marker are done, so the slot does not appear with the
        // template's contents.
        clone->SetActive(true);
        if (slot) _slots.emplace_back(slot);
    }
}
} // namespace Loomwork::Modules::LevelsSystem::UI
