#pragma once
// A paged strip in a 700 x 900 viewport at the centre of the test canvas (canvas units are pixels):
// the strip's pivot is on its left edge and its anchor at the viewport's centre, so the strip's
// anchored x = -350 - 700 * (p - 1) centres page p. Pages are 700 x 900 grids of 3 columns.

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "tests/ui/InterfaceFixture.h"
#include "ui/pages/Page.h"
#include "ui/pages/PagesLayoutGroup.h"

#include <algorithm>
#include <string>

namespace InterfaceTesting
{
class PagedScreenFixture : public InterfaceFixture
{
protected:
    static constexpr Engine::Vector2 ViewportCentre{540.0f, 960.0f};

    // The viewport, active; the strip and its page template inside, inactive until Activate(strip).
    Loomwork::UI::PagesLayout::PagesLayoutGroup& MakeStrip(int itemsPerPage = 9, float spacing = 0.0f)
    {
        Engine::RectTransform& viewport = Element("Viewport", 190, 510, 700, 900);
        Activate(viewport);
        Engine::SceneObject& strip = Inactive("Strip", &viewport.Owner());
        auto& rect = strip.AddComponent<Engine::RectTransform>();
        rect.pivot = {0.0f, 0.5f};
        rect.sizeDelta = {700.0f, 900.0f};
        // Something to press on between the slots.
        strip.AddComponent<Engine::Image>();
        strip.AddComponent<Engine::HorizontalLayoutGroup>().spacing = spacing;
        strip.AddComponent<Engine::ContentSizeFitter>().horizontalFit =
            Engine::ContentSizeFitter::FitMode::PreferredSize;

        Engine::SceneObject& pageTemplate = strip.CreateChild("Page");
        auto& pageRect = pageTemplate.AddComponent<Engine::RectTransform>();
        pageRect.sizeDelta = {700.0f, 900.0f};
        auto& grid = pageTemplate.AddComponent<Engine::GridLayoutGroup>();
        grid.cellSize = {200.0f, 250.0f};
        grid.constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
        grid.constraintCount = 3;
        auto& page = pageTemplate.AddComponent<Loomwork::UI::PagesLayout::Page>();

        auto& group = strip.AddComponent<Loomwork::UI::PagesLayout::PagesLayoutGroup>();
        group.pagePrefab = &page;
        group.maxItemsInPage = itemsPerPage;
        return group;
    }

    // An item for the strip: an active 100 x 100 element under the canvas.
    Engine::SceneObject& StripItem(const std::string& name)
    {
        Engine::RectTransform& item = Element(name, 0, 0, 100, 100);
        Activate(item);
        return item.Owner();
    }

    static float StripX(const Loomwork::UI::PagesLayout::PagesLayoutGroup& group)
    {
        return group.Owner().GetComponent<Engine::RectTransform>()->anchoredPosition.x;
    }

    // A press at `from`, moves in steps of at most 50 pixels to `to`, and a release there, each
    // event in its own frame.
    void Drag(Engine::Vector2 from, Engine::Vector2 to)
    {
        input.PushPointerDown(from);
        Frame();
        const Engine::Vector2 travel = to - from;
        const int steps = std::max(1, static_cast<int>(travel.Magnitude() / 50.0f));
        for (int i = 1; i <= steps; ++i)
        {
            input.PushPointerMove(from + travel * (static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
        input.PushPointerUp(to);
        Frame();
    }
};
} // namespace InterfaceTesting
