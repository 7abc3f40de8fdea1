/*
 * Moves a RectTransform sideways from page to page in answer to pointer drags. The drag handlers
 * change only the target position; OnFrame alone moves the rect, easing it towards that target
 * with a velocity kept from frame to frame. OnBeginDrag has to come before OnDrag and OnEndDrag,
 * because both measure from the position it stored.
 */
#include "ui/pages/Pages.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "ui/pages/PageStrip.h"

#include <fmt/format.h>

namespace Loomwork::UI
{
namespace
{
const auto registration = Engine::ComponentType<Pages>("Pages")
                              .Field("pagesCount", &Pages::pagesCount)
                              .Field("pageWidth", &Pages::pageWidth)
                              .Field("smooth", &Pages::smooth);
} // namespace

void Pages::OnCreate()
{
    _rectTransform = Owner().GetComponent<Engine::RectTransform>();
    if (!_rectTransform)
        Engine::Log::Warning(
            fmt::format("Pages on '{}': the object has no RectTransform to move", Owner().Name()));
    if (pagesCount < 1)
        Engine::Log::Warning(
            fmt::format("Pages on '{}': pagesCount {} counts as 1", Owner().Name(), pagesCount));
    if (!PageStrip::IsUsableWidth(pageWidth))
        Engine::Log::Warning(
            fmt::format("Pages on '{}': pageWidth {} is not a positive width; drags are ignored",
                        Owner().Name(), pageWidth));
    // With the default width of 700, page 1 lies at -700/2 = -350 and page 2 at -350 - 700 =
    // -1050.
    _newPos = {GetXPosBasedOnPage(1), 0.0f};
}

float Pages::GetXPosBasedOnPage(int page) const
{
    return PageStrip::XPosOfPage(pageWidth, page);
}

bool Pages::CanDrag() const
{
    return _rectTransform && PageStrip::IsUsableWidth(pageWidth);
}

void Pages::OnBeginDrag(const Engine::PointerEventData& data)
{
    (void)data;
    if (Engine::RectTransform* rect = _rectTransform.Get()) _startPos = rect->anchoredPosition;
}

void Pages::OnDrag(const Engine::PointerEventData& data)
{
    if (!CanDrag()) return;
    // The travel is taken from the press point, not from the previous event, so rounding and
    // skipped events do not add up.
    _newPos =
        PageStrip::DragTarget(_startPos, data.position.x - data.pressPosition.x, pageWidth, PageCount());
}

void Pages::OnEndDrag(const Engine::PointerEventData& data)
{
    if (!CanDrag()) return;
    const int page =
        PageStrip::ReleasePage(_startPos.x, data.position.x - data.pressPosition.x, pageWidth, PageCount());
    _newPos = {GetXPosBasedOnPage(page), 0.0f};
}

void Pages::OnFrame()
{
    Engine::RectTransform* rect = _rectTransform.Get();
    if (!rect) return;
    const float dt = Engine::Clock().DeltaTime();
    // With smooth 20 and a frame of 0.02 s the smoothing time is 0.4 s.
    rect->anchoredPosition =
        PageStrip::SmoothDamp(rect->anchoredPosition, _newPos, _smoothVelocity, smooth * dt, dt);
}
} // namespace Loomwork::UI
