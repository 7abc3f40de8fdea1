#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace Loomwork::UI
{
// A horizontal strip of `pagesCount` authored pages, each `pageWidth` wide, that the player drags
// left and right; on release it glides to the nearest page (see PageStrip). The glide runs every
// frame on scaled time, so it stands still while the game is paused. On creation the strip starts
// gliding to page 1 from where it was authored.
//
// Choices: a pagesCount below 1 counts as 1; a page width that is not a positive number makes the
// strip ignore drags (a warning at creation names both faults).
class Pages : public Engine::Component,
              public Engine::IBeginDragHandler,
              public Engine::IDragHandler,
              public Engine::IEndDragHandler
{
public:
    int pagesCount = 3;
    // Page width w, strip units.
    float pageWidth = 700.0f;
    // Smoothing factor of the glide: the smoothing time is this many frames.
    float smooth = 20.0f;

    // x(page) = -w/2 - w * (page - 1).
    float GetXPosBasedOnPage(int page) const;
    // Where the strip glides to, strip units.
    Engine::Vector2 TargetPosition() const { return _newPos; }

    void OnBeginDrag(const Engine::PointerEventData& data) override;
    void OnDrag(const Engine::PointerEventData& data) override;
    void OnEndDrag(const Engine::PointerEventData& data) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    int PageCount() const { return pagesCount < 1 ? 1 : pagesCount; }
    bool CanDrag() const;

    Engine::Ref<Engine::RectTransform> _rectTransform;
    Engine::Vector2 _startPos;
    Engine::Vector2 _newPos;
    Engine::Vector2 _smoothVelocity;
};
} // namespace Loomwork::UI
