#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "ui/pages/PagesLayoutGroup.h"

namespace Loomwork::UI::PagesLayout
{
// Fills a PagesLayoutGroup with `count` copies of a slot template on creation, for trying a layout
// out. The template is hidden; the copies are made under the template's parent and then moved to
// their pages.
class PageLayoutTester : public Engine::Component
{
public:
    Engine::Ref<Engine::SceneObject> slotPrefab;
    int count = 21;
    Engine::Ref<PagesLayoutGroup> pagesLayoutGroup;

protected:
    void OnCreate() override;
};
} // namespace Loomwork::UI::PagesLayout
