/*
 * Turns anchors, pivot, offset and size into rectangles and back. LocalRect holds the forward
 * formula for a given parent rectangle; the readers resolve the parent's space first and apply it,
 * while the setters solve the same formula for sizeDelta or anchoredPosition. No result is stored
 * here, so each call works from the current field values.
 */
#include "engine/ui/RectTransform.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSpace.h"

namespace Engine
{
namespace
{
const auto registration = ComponentType<RectTransform>("RectTransform")
                              .Field("anchorMin", &RectTransform::anchorMin)
                              .Field("anchorMax", &RectTransform::anchorMax)
                              .Field("pivot", &RectTransform::pivot)
                              .Field("anchoredPosition", &RectTransform::anchoredPosition)
                              .Field("sizeDelta", &RectTransform::sizeDelta);

// An object without a parent is laid out against the screen itself.
UiSpace ParentSpace(const SceneObject& object)
{
    return object.Parent() ? UiSpace::Of(*object.Parent()) : UiSpace::Screen();
}
} // namespace

UiRect RectTransform::LocalRect(const UiRect& parent) const
{
    // Example in x: parent 0 to 200, anchors 0 and 1, pivot 0.5, sizeDelta -20 and no offset give
    // size 180, pivot point 100 and a left edge at 10.
    const Vector2 aMin{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    const Vector2 aMax{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    const Vector2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
    const Vector2 anchorPoint{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
    const Vector2 pivotPoint = anchorPoint + anchoredPosition;
    return {pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y, size.x, size.y};
}

UiRect RectTransform::Rect() const
{
    return UiSpace::OfChild(ParentSpace(Owner()), *this).rect;
}

UiRect RectTransform::ScreenRect() const
{
    return UiSpace::OfChild(ParentSpace(Owner()), *this).ScreenRect();
}

Vector2 RectTransform::ScreenPivot() const
{
    const UiSpace parent = ParentSpace(Owner());
    const UiRect r = LocalRect(parent.rect);
    // The own scale is about the pivot, so the parent's map places it.
    return parent.ToScreen({r.x + pivot.x * r.width, r.y + pivot.y * r.height});
}

void RectTransform::SetSize(Vector2 size)
{
    const UiRect parent = ParentSpace(Owner()).rect;
    // Solves LocalRect's size line for sizeDelta: anchors 0 and 1 in a parent 200 wide need -50
    // for a width of 150. The pivot point stays where it is, so the element grows or shrinks
    // around it.
    sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * parent.width,
                 size.y - (anchorMax.y - anchorMin.y) * parent.height};
}

void RectTransform::SetScreenPivot(Vector2 screen)
{
    const UiSpace parent = ParentSpace(Owner());
    const UiRect r = LocalRect(parent.rect);
    const Vector2 target = parent.FromScreen(screen);
    // anchoredPosition shifts the pivot one to one in the parent's units, so adding the remaining
    // distance lands it on the target.
    anchoredPosition += target - Vector2{r.x + pivot.x * r.width, r.y + pivot.y * r.height};
}

void RectTransform::SetAnchorsKeepingRect(Vector2 anchor, Vector2 newPivot)
{
    const UiRect parent = ParentSpace(Owner()).rect;
    // Must be read before the fields below change, because LocalRect computes from them.
    const UiRect r = LocalRect(parent);
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = newPivot;
    sizeDelta = r.Size();
    const Vector2 anchorPoint{parent.x + anchor.x * parent.width, parent.y + anchor.y * parent.height};
    anchoredPosition = Vector2{r.x + newPivot.x * r.width, r.y + newPivot.y * r.height} - anchorPoint;
}

Canvas* RectTransform::RootCanvas() const
{
    Canvas* root = nullptr;
    // The walk goes on to the top and later finds overwrite earlier ones, so the outermost enabled
    // canvas wins.
    for (const SceneObject* o = &Owner(); o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled()) root = c;
    return root;
}
} // namespace Engine
