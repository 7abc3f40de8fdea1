/*
 * Clones the slot template on creation and hands each clone to the pages group. Both references
 * must be set; otherwise it logs a warning and adds nothing.
 */
#include "ui/pages/PageLayoutTester.h"

#include "engine/assets/Clone.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

#include <fmt/format.h>

namespace Loomwork::UI::PagesLayout
{
namespace
{
const auto registration = Engine::ComponentType<PageLayoutTester>("PageLayoutTester")
                              .Field("slotPrefab", &PageLayoutTester::slotPrefab)
                              .Field("count", &PageLayoutTester::count)
                              .Field("pagesLayoutGroup", &PageLayoutTester::pagesLayoutGroup);
} // namespace

void PageLayoutTester::OnCreate()
{
    Engine::SceneObject* prefab = slotPrefab.Get();
    PagesLayoutGroup* group = pagesLayoutGroup.Get();
    if (!prefab || !group)
    {
        Engine::Log::Warning(fmt::format(
            "PageLayoutTester on '{}': a slot template and a PagesLayoutGroup must be set", Owner().Name()));
        return;
    }
    // The template itself is switched off, so each clone is switched on explicitly below. A count
    // of zero or less still hides it.
    prefab->SetActive(false);
    for (int i = 0; i < count; ++i)
    {
        Engine::SceneObject* clone = Engine::Clone(*prefab, prefab->Parent());
        // The first failed clone ends the filling; copies already added stay in the group.
        if (!clone) return;
        clone->SetActive(true);
        group->AddItem(clone);
    }
}
} // namespace Loomwork::UI::PagesLayout
