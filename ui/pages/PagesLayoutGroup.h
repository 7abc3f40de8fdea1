#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "ui/pages/Page.h"

#include <vector>

namespace Engine
{
class SceneObject;
}

namespace Loomwork::UI::PagesLayout
{
// A horizontal strip that builds its pages on demand from a page template, `maxItemsInPage` items a
// page, as items are added; the player drags it and on release it glides to the nearest page (see
// PageStrip). Its object carries a horizontal layout group and a content-size fitter, which place
// the pages side by side and size the strip to them. The page width is the template's width plus the
// layout's spacing, taken on creation, when the template is hidden and the strip jumps to page 1.
// The glide runs every frame on scaled time (still while the game is paused, except for forced
// jumps). A strip with fewer than 2 pages ignores drags.
//
// SetPageTo shows page ceil(a / maxItemsInPage) for the item at 0-based position a: the page that
// holds it, except that the first item of each page after the first shows the page before.
//
// Choices: a maxItemsInPage below 1 counts as 1 (warning at creation). With no page template no page
// is built and items are only listed (warning at each AddItem). SetPage beyond the last built page
// shows the last page, with a warning.
class PagesLayoutGroup : public Engine::Component,
                         public Engine::IBeginDragHandler,
                         public Engine::IDragHandler,
                         public Engine::IEndDragHandler
{
public:
    // The page template, a child of the strip.
    Engine::Ref<Page> pagePrefab;
    int maxItemsInPage = 9;
    // Smoothing factor of the glide: the smoothing time is this many frames.
    float smooth = 20.0f;

    // Created before components of default order, so screens can add items in their own creation.
    int ExecutionOrder() const override { return -10; }

    // Appends `item`; it lands on the last page, a new page being built when the last one is full.
    void AddItem(Engine::SceneObject* item);
    // Shows the page of `item` by the rule of the class comment; `force` jumps, otherwise it glides.
    // An item never added is ignored.
    void SetPageTo(const Engine::SceneObject* item, bool force);
    // Shows page `index` (from 1; 0 and below mean 1); `force` jumps there at once.
    void SetPage(int index, bool force);
    // The page that takes the item added last, built if needed; null without a page template.
    Page* GetCurrentPage();
    // x(page) = -w/2 - w * (page - 1).
    float GetXPosBasedOnPage(int page) const;

    // Pages built so far, in order.
    const std::vector<Engine::Ref<Page>>& AllPages() const { return _allPages; }
    // Items added so far, in order.
    const std::vector<Engine::Ref<Engine::SceneObject>>& AllItems() const { return _allItems; }
    int PageCount() const { return static_cast<int>(_allPages.size()); }
    // Page width w, strip units.
    float PageWidth() const { return _pageWidth; }
    // Where the strip glides to, strip units.
    Engine::Vector2 TargetPosition() const { return _newPos; }

    void OnBeginDrag(const Engine::PointerEventData& data) override;
    void OnDrag(const Engine::PointerEventData& data) override;
    void OnEndDrag(const Engine::PointerEventData& data) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    int ItemsPerPage() const { return maxItemsInPage < 1 ? 1 : maxItemsInPage; }
    bool CanDrag() const;

    std::vector<Engine::Ref<Page>> _allPages;
    std::vector<Engine::Ref<Engine::SceneObject>> _allItems;
    Engine::Ref<Engine::RectTransform> _rectTransform;
    Engine::Vector2 _startPos;
    Engine::Vector2 _newPos;
    Engine::Vector2 _smoothVelocity;
    float _pageWidth = 0.0f;
};
} // namespace Loomwork::UI::PagesLayout
