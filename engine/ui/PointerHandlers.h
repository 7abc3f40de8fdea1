#pragma once
// The pointer interfaces a component implements to receive the EventSystem's pointer events. They
// are kept together because each is one call and they are always read as a set. The EventSystem
// looks each kind up on the element under the pointer and then on its parents, and calls every
// active-and-enabled component of the first object that implements it.

#include "engine/ui/PointerEventData.h"

namespace Engine
{
// The pointer came over the element or one of its children.
class IPointerEnterHandler
{
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

// The pointer left the element and its children.
class IPointerExitHandler
{
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

// The pointer went down on the element.
class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// The pointer that went down on the element came up, wherever it is now.
class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// The pointer went down and came up on the element without a drag in between.
class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// The pressed pointer moved further than the drag threshold from where it went down.
class IBeginDragHandler
{
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

// The dragging pointer moved (also sent right after OnBeginDrag).
class IDragHandler
{
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

// The dragging pointer came up (or was cancelled).
class IEndDragHandler
{
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};
} // namespace Engine
