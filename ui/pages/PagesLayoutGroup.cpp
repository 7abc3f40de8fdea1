/*
 * Collects items, spreads them over pages cloned from a template, and slides the strip to a
 * requested or dragged-to page. AddItem lists the item first and then lets GetCurrentPage find or
 * build its page, while SetPage and the drag handlers set the target that OnFrame eases towards.
 * OnCreate must run before the strip is positioned, since every page position depends on the width
 * measured there.
 */
#include "ui/pages/PagesLayoutGroup.h"

#include "engine/assets/Clone.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "ui/pages/PageStrip.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Loomwork::UI::PagesLayout
{
namespace
{
const auto registration = Engine::ComponentType<PagesLayoutGroup>("PagesLayoutGroup")
                              .Field("pagePrefab", &PagesLayoutGroup::pagePrefab)
                              .Field("maxItemsInPage", &PagesLayoutGroup::maxItemsInPage)
                              .Field("smooth", &PagesLayoutGroup::smooth);
} // namespace

// The steps depend on each other: the spacing goes into the page width, and the width into the
// position of page 1.
void PagesLayoutGroup::OnCreate()
{
    _rectTransform = Owner().GetComponent<Engine::RectTransform>();
    if (!_rectTransform)
        Engine::Log::Warning(
            fmt::format("PagesLayoutGroup on '{}': the object has no RectTransform to move", Owner().Name()));
    if (maxItemsInPage < 1)
        Engine::Log::Warning(fmt::format("PagesLayoutGroup on '{}': maxItemsInPage {} counts as 1",
                                         Owner().Name(), maxItemsInPage));
    float spacing = 0.0f;
    if (const auto* row = Owner().GetComponent<Engine::HorizontalLayoutGroup>())
        spacing = row->spacing;
    else
        Engine::Log::Warning(fmt::format(
            "PagesLayoutGroup on '{}': no HorizontalLayoutGroup places the pages; spacing 0 is assumed",
            Owner().Name()));
    if (Page* prefab = pagePrefab.Get())
    {
        // The width is the distance from one page to the next, so the gap belongs to it: a 600
        // wide template with spacing 20 gives 620, with page 1 at -310 and page 2 at -930. Without
        // a template the width stays 0 and CanDrag refuses drags.
        const auto* prefabRect = prefab->Owner().GetComponent<Engine::RectTransform>();
        _pageWidth = (prefabRect ? prefabRect->sizeDelta.x : 0.0f) + spacing;
        prefab->Owner().SetActive(false);
    }
    else
    {
        Engine::Log::Warning(
            fmt::format("PagesLayoutGroup on '{}': no page template is set", Owner().Name()));
    }
    if (!PageStrip::IsUsableWidth(_pageWidth))
        Engine::Log::Warning(
            fmt::format("PagesLayoutGroup on '{}': page width {} is not a positive width; drags are ignored",
                        Owner().Name(), _pageWidth));
    _newPos = {GetXPosBasedOnPage(1), 0.0f};
    // Position and target are made equal, so the first OnFrame has no distance left to glide.
    if (Engine::RectTransform* rect = _rectTransform.Get()) rect->anchoredPosition = _newPos;
}

void PagesLayoutGroup::AddItem(Engine::SceneObject* item)
{
    // The item must be listed before GetCurrentPage runs, because that method works out the page
    // from the item count with the new item included.
    _allItems.emplace_back(item);
    if (Page* page = GetCurrentPage())
        page->AddItem(item);
    else
        Engine::Log::Warning(fmt::format("PagesLayoutGroup on '{}': no page to place item {} on",
                                         Owner().Name(), _allItems.size() - 1));
}

Page* PagesLayoutGroup::GetCurrentPage()
{
    // With 9 items a page, the 9th item gives floor(8 / 9) = 0, the first page, and the 10th gives
    // floor(9 / 9) = 1. That index is not built yet, so a page is cloned. One call builds at most
    // one page; AddItem keeps up by calling after each append.
    const float items = static_cast<float>(_allItems.size());
    // With no item yet the page that takes the first one is page 1.
    const int index =
        std::max(0, static_cast<int>(std::floor((items - 1.0f) / static_cast<float>(ItemsPerPage()))));
    // Null when a page was destroyed by other code; AddItem reports it.
    if (index < PageCount()) return _allPages[static_cast<std::size_t>(index)].Get();
    Page* prefab = pagePrefab.Get();
    if (!prefab) return nullptr;
    Engine::SceneObject* clone = Engine::Clone(prefab->Owner(), prefab->Owner().Parent());
    if (!clone) return nullptr;
    // The template was switched off in OnCreate, so its copy is switched on explicitly.
    clone->SetActive(true);
    _allPages.emplace_back(clone->GetComponent<Page>());
    return _allPages.back().Get();
}

void PagesLayoutGroup::SetPageTo(const Engine::SceneObject* item, bool force)
{
    // The test for a null item keeps it from matching an entry whose object has since been
    // destroyed, as such an entry also yields null.
    const auto it =
        std::find_if(_allItems.begin(), _allItems.end(),
                     [item](const Engine::Ref<Engine::SceneObject>& r) { return item && r.Get() == item; });
    if (it == _allItems.end()) return;
    const int position = static_cast<int>(it - _allItems.begin());
    Engine::Log::Info(fmt::format("Page item index {}", position));
    // With 9 items a page, position 0 gives 0, which SetPage shows as page 1, and position 12
    // gives ceil(1.33) = 2.
    const int page =
        static_cast<int>(std::ceil(static_cast<float>(position) / static_cast<float>(ItemsPerPage())));
    Engine::Log::Info(fmt::format("Page index {}", page));
    SetPage(page, force);
}

void PagesLayoutGroup::SetPage(int index, bool force)
{
    if (PageCount() >= 1 && index > PageCount())
    {
        Engine::Log::Warning(
            fmt::format("PagesLayoutGroup on '{}': page {} is beyond the {} pages; page {} is "
                        "shown",
                        Owner().Name(), index, PageCount(), PageCount()));
        index = PageCount();
    }
    const float x = index >= 2 ? GetXPosBasedOnPage(index) : GetXPosBasedOnPage(1);
    // The target is set for forced jumps too; otherwise the next OnFrame would pull the strip back
    // towards the old one.
    _newPos = {x, 0.0f};
    if (force)
    {
        if (Engine::RectTransform* rect = _rectTransform.Get()) rect->anchoredPosition = _newPos;
    }
}

float PagesLayoutGroup::GetXPosBasedOnPage(int page) const
{
    return PageStrip::XPosOfPage(_pageWidth, page);
}

bool PagesLayoutGroup::CanDrag() const
{
    return _rectTransform && PageCount() >= 2 && PageStrip::IsUsableWidth(_pageWidth);
}

void PagesLayoutGroup::OnBeginDrag(const Engine::PointerEventData& data)
{
    (void)data;
    if (Engine::RectTransform* rect = _rectTransform.Get()) _startPos = rect->anchoredPosition;
}

void PagesLayoutGroup::OnDrag(const Engine::PointerEventData& data)
{
    if (!CanDrag()) return;
    _newPos =
        PageStrip::DragTarget(_startPos, data.position.x - data.pressPosition.x, _pageWidth, PageCount());
}

void PagesLayoutGroup::OnEndDrag(const Engine::PointerEventData& data)
{
    if (!CanDrag()) return;
    // CanDrag has ensured at least 2 pages and a positive width before these values reach
    // PageStrip.
    const int page =
        PageStrip::ReleasePage(_startPos.x, data.position.x - data.pressPosition.x, _pageWidth, PageCount());
    _newPos = {GetXPosBasedOnPage(page), 0.0f};
}

void PagesLayoutGroup::OnFrame()
{
    Engine::RectTransform* rect = _rectTransform.Get();
    if (!rect) return;
    const float dt = Engine::Clock().DeltaTime();
    rect->anchoredPosition =
        PageStrip::SmoothDamp(rect->anchoredPosition, _newPos, _smoothVelocity, smooth * dt, dt);
}
} // namespace Loomwork::UI::PagesLayout
