/*
 * Follows one pointer through each frame and turns its input into calls on the handler components
 * of interface elements. Update flushes the layout, feeds the frame's events to Press, Move and
 * Release, and then refreshes the hover state if needed. These steps find the element under the
 * pointer by walking the canvases from the top down, and choose handlers by climbing from that
 * element to its parents. The targets found at the press are held in Refs until the release, since
 * handlers may destroy objects in between. The latest hit is kept so that queries at the same
 * place and frame can reuse it.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKinds.h"

#include <algorithm>

namespace Engine
{
namespace
{
// Deeper hierarchies are cut off there; scene files are far shallower.
constexpr int MaxDepth = 512;

bool Receives(const Component& c)
{
    return c.IsActiveAndEnabled() && !c.IsDestroyRequested();
}

// `roles` is a bit mask, and one shared bit is enough. A disabled component does not count, so the
// search in FindHandler goes on to the parents.
bool Implements(const SceneObject& object, std::uint32_t roles)
{
    for (const auto& c : object.Components())
        if ((UiKinds::Of(*c) & roles) && Receives(*c)) return true;
    return false;
}

// The object itself or the nearest parent with a component in one of `roles`; null when none has.
SceneObject* FindHandler(SceneObject* start, std::uint32_t roles)
{
    for (SceneObject* o = start; o; o = o->Parent())
        if (Implements(*o, roles)) return o;
    return nullptr;
}
template <class H> SceneObject* FindHandler(SceneObject* start)
{
    return FindHandler(start, UiKinds::BitOf<H>());
}

// Calls `call` on every receiving component of `object` that implements H, in attachment order.
// Components added by a handler wait for the next event.
template <class H, class F> void Execute(SceneObject& object, F&& call)
{
    // Walks by index because a handler may add or remove components during the loop. The count
    // taken here leaves out additions, and the second bound check stops the loop if the list has
    // shrunk.
    const auto& components = object.Components();
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count && i < components.size(); ++i)
    {
        Component* c = components[i].get();
        if (!Receives(*c)) continue;
        if (H* h = UiKinds::As<H>(*c)) call(*h);
    }
}

bool InChain(const std::vector<Ref<SceneObject>>& chain, const SceneObject* o)
{
    // Entries whose object is gone read as null, so they cannot match the non-null objects the
    // callers pass.
    for (const auto& r : chain)
        if (r.Get() == o) return true;
    return false;
}
} // namespace

EventSystem::EventSystem(Runtime& runtime)
    : _runtime(runtime), _input(runtime.Service<Input>()), _layout(runtime.Service<LayoutSystem>())
{
    // Made after the Input service, so this hook runs after the Input's own update.
    _hook = runtime.AddHook(Runtime::Phase::BeginFrame, [this] { Update(); });
    _hoverChain.reserve(32);
    _scratchChain.reserve(32);
    _canvases.reserve(8);
}

EventSystem::~EventSystem()
{
    // The hook's lambda holds `this`, so it must not outlive the object.
    _runtime.RemoveHook(_hook);
}

void EventSystem::AddCanvas(Canvas& canvas)
{
    for (const CanvasEntry& e : _canvases)
        if (e.canvas.Get() == &canvas) return;
    // The growing sequence number breaks ties between equal sorting orders. A canvas that was
    // removed and added again gets a new number and so lands above its equals.
    _canvases.push_back({Ref<Canvas>(&canvas), ++_nextSequence});
    SortCanvases();
}

void EventSystem::RemoveCanvas(Canvas& canvas)
{
    std::erase_if(_canvases,
                  [&canvas](const CanvasEntry& e) { return !e.canvas || e.canvas.Get() == &canvas; });
}

void EventSystem::SortCanvases() const
{
    // Dead entries go first, because the comparison below dereferences both canvases.
    std::erase_if(_canvases, [](const CanvasEntry& e) { return !e.canvas; });
    auto before = [](const CanvasEntry& a, const CanvasEntry& b)
    {
        // Canvases registered as 1, 2, 3 with orders 0, 5, 0 end up as 1, 3, 2: the two with order
        // 0 keep their registration order below the one with 5.
        const int oa = a.canvas->sortingOrder;
        const int ob = b.canvas->sortingOrder;
        return oa != ob ? oa < ob : a.sequence < b.sequence;
    };
    // Insertion sort: allocation-free and linear on the sorted list of most frames.
    for (std::size_t i = 1; i < _canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && before(_canvases[j], _canvases[j - 1]); --j)
            std::swap(_canvases[j - 1], _canvases[j]);
}

void EventSystem::CollectCanvases(std::vector<Canvas*>& out) const
{
    SortCanvases();
    out.clear();
    for (const CanvasEntry& e : _canvases)
        if (Canvas* c = e.canvas.Get(); c && c->IsActiveAndEnabled() && !c->IsNested()) out.push_back(c);
}

SceneObject* EventSystem::RaycastNode(SceneObject& object, const UiSpace& parent, Vector2 screen,
                                      int depth) const
{
    if (!object.ActiveInHierarchy() || object.IsDestroyRequested() || depth > MaxDepth) return nullptr;
    const RectTransform* rect = nullptr;
    bool target = false;
    bool masked = false;
    for (const auto& c : object.Components())
    {
        const std::uint32_t roles = UiKinds::Of(*c);
        if (!roles || c->IsDestroyRequested()) continue;
        // Each component is handled by the first branch whose bit it carries, so the order of
        // these tests matters for one that has several.
        if (roles & UiKinds::GroupBit)
        {
            // A group that lets rays through hides the whole subtree from the pointer.
            if (c->Enabled() && !static_cast<const CanvasGroup&>(*c).blocksRaycasts) return nullptr;
        }
        else if (roles & UiKinds::GraphicBit)
        {
            target = target || (static_cast<const Graphic&>(*c).raycastTarget && c->IsActiveAndEnabled());
        }
        else if (roles & UiKinds::ButtonBit)
        {
            target = target || c->IsActiveAndEnabled();
        }
        else if ((roles & UiKinds::RectBit) && !rect)
        {
            rect = static_cast<const RectTransform*>(c.get());
        }
        else if (roles & UiKinds::MaskBit)
        {
            masked = masked || c->IsActiveAndEnabled();
        }
    }
    const auto& children = object.Children();
    // A leaf that cannot take the pointer needs no space worked out.
    if (!target && children.empty()) return nullptr;
    // The root canvas's own space is the one passed in; below it rectangles place the elements.
    const UiSpace space = depth > 0 && rect ? UiSpace::OfChild(parent, *rect) : parent;
    // What a mask hides cannot be hit either.
    if (masked && !space.ScreenRect().Contains(screen)) return nullptr;
    // Goes from the last child to the first and returns at the first hit, so a later sibling hides
    // an earlier one.
    for (std::size_t i = children.size(); i-- > 0;)
    {
        if (i >= children.size()) continue;
        SceneObject& child = *children[i];
        if (!child.ActiveInHierarchy()) continue;
        if (SceneObject* hit = RaycastNode(child, space, screen, depth + 1)) return hit;
    }
    // The object's own rectangle is tested after its children, and it does not limit them: a child
    // that sticks out of its parent can be hit there unless a mask cuts it off.
    if (target && space.ScreenRect().Contains(screen)) return &object;
    return nullptr;
}

SceneObject* EventSystem::Raycast(Vector2 screen) const
{
    SortCanvases();
    for (std::size_t i = _canvases.size(); i-- > 0;)
    {
        Canvas* c = _canvases[i].canvas.Get();
        if (!c || !c->IsActiveAndEnabled() || c->IsNested()) continue;
        if (SceneObject* hit = RaycastNode(c->Owner(), UiSpace::OfRootCanvas(*c), screen, 0)) return hit;
    }
    return nullptr;
}

SceneObject* EventSystem::RaycastKept(Vector2 screen) const
{
    SceneObject* hit = Raycast(screen);
    _kept.valid = true;
    _kept.frame = _runtime.Clock().FrameCount();
    _kept.position = screen;
    // Kept apart from the Ref so that "nothing was hit" differs from "the hit object has been
    // destroyed". The first can be answered again from the kept result; the second needs a new hit
    // test.
    _kept.none = hit == nullptr;
    _kept.hit = hit;
    return hit;
}

SceneObject* EventSystem::HitNow(Vector2 screen) const
{
    if (_kept.valid && _kept.frame == _runtime.Clock().FrameCount() && _kept.position == screen)
    {
        if (_kept.none) return nullptr;
        SceneObject* hit = _kept.hit.Get();
        // The kept element may have been switched off or marked for destruction since the test, so
        // it is checked again before it is reused.
        if (hit && hit->ActiveInHierarchy() && !hit->IsDestroyRequested()) return hit;
    }
    return RaycastKept(screen);
}

bool EventSystem::TryRaycast(Vector2 screen, SceneObject*& hit) const
{
    hit = Raycast(screen);
    return hit != nullptr;
}

bool EventSystem::IsPointerOverUI() const
{
    return HitNow(_input.PointerPosition()) != nullptr;
}

bool EventSystem::IsPointerOverUI(int fingerId) const
{
    Touch touch;
    return _input.TryGetTouch(fingerId, touch) && HitNow(touch.position) != nullptr;
}

SceneObject* EventSystem::HoveredObject() const
{
    return _hoverChain.empty() ? nullptr : _hoverChain.front().Get();
}

SceneObject* EventSystem::PressedObject() const
{
    return _pressed ? _pressHit.Get() : nullptr;
}

PointerEventData EventSystem::MakeData(Vector2 position, SceneObject* hit) const
{
    PointerEventData d;
    d.position = position;
    // Outside a press, the press position falls back to the current position, and the press and
    // drag objects are null.
    d.pressPosition = _pressed ? _pressPosition : position;
    d.delta = _lastDelta;
    d.fingerId = _finger;
    d.hit = hit;
    d.pressHit = _pressed ? _pressHit.Get() : nullptr;
    d.dragging = _dragging;
    d.dragTarget = _dragging ? _dragTarget.Get() : nullptr;
    return d;
}

void EventSystem::Update()
{
    // Pending layout is applied before the events are handled, so the hit tests below see current
    // rectangles.
    _layout.Flush();
    bool tracked = false;
    for (const InputEvent& e : _input.FrameEvents())
    {
        switch (e.type)
        {
        case InputEvent::Type::PointerDown:
            if (!_pressed)
            {
                Press(e.position, e.fingerId);
                tracked = true;
            }
            break;
        case InputEvent::Type::PointerMove:
            if (_pressed && e.fingerId == _finger)
            {
                Move(e.position);
                tracked = true;
            }
            break;
        case InputEvent::Type::PointerUp:
            if (_pressed && e.fingerId == _finger)
            {
                Release(e.position, e.canceled);
                tracked = true;
            }
            break;
        default:
            break;
        }
    }
    // Without pointer events the interface may still have moved under the pointer; a mouse hovers
    // wherever it is (its moves are not pointer events).
    if (_pressed)
    {
        // A press or move handled above has already updated the hover state, so the hit test is
        // repeated just for a held pointer that had no event this frame.
        if (!tracked) Hover(RaycastKept(_lastPosition), _lastPosition);
    }
    else if (pointerHovers)
    {
        Hover(RaycastKept(_input.PointerPosition()), _input.PointerPosition());
    }
    else if (!_hoverChain.empty())
    {
        // Reached when a chain is left over with no press and no mouse hovering, for example after
        // pointerHovers was switched off. The old chain gets its exits.
        Hover(nullptr, _lastPosition);
    }
}

void EventSystem::Press(Vector2 position, int finger)
{
    SceneObject* hit = HitNow(position);
    _pressed = true;
    _dragging = false;
    _eligibleForClick = true;
    _finger = finger;
    _pressPosition = position;
    _lastPosition = position;
    _lastDelta = {};
    _pressHit = hit;
    // Every target is chosen before any handler runs, so handlers cannot change the choice.
    _upTarget = FindHandler<IPointerUpHandler>(hit);
    _clickTarget = FindHandler<IPointerClickHandler>(hit);
    // One object takes the whole drag, and having any of the drag roles is enough to be chosen.
    // Roles it lacks are skipped by Execute.
    _dragTarget = FindHandler(hit, UiKinds::DragAnyBit);
    SceneObject* down = FindHandler<IPointerDownHandler>(hit);
    // Enter and exit handlers run here, before the down handlers, and they already see the new
    // press state in the event data.
    Hover(hit, position);
    if (down)
    {
        const PointerEventData data = MakeData(position, hit);
        Execute<IPointerDownHandler>(*down, [&data](IPointerDownHandler& h) { h.OnPointerDown(data); });
        ForgetKeptHit();
    }
}

void EventSystem::Move(Vector2 position)
{
    _lastDelta = position - _lastPosition;
    _lastPosition = position;
    SceneObject* hit = RaycastKept(position);
    Hover(hit, position);
    SceneObject* drag = _dragTarget.Get();
    if (!drag) return;
    ForgetKeptHit();
    if (!_dragging)
    {
        // A negative threshold counts as 0. Squared lengths are compared: with a threshold of 10,
        // a move of (6, 8) gives 100 and does not start a drag, while (6, 9) gives 117 and does.
        const float threshold = std::max(dragThreshold, 0.0f);
        if ((position - _pressPosition).SqrMagnitude() <= threshold * threshold) return;
        _dragging = true;
        // Once a drag has begun the click is lost for this press, even if the pointer returns to
        // where it went down.
        _eligibleForClick = false;
        const PointerEventData data = MakeData(position, hit);
        Execute<IBeginDragHandler>(*drag, [&data](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // The move that starts the drag is also its first drag step, with the same data.
        Execute<IDragHandler>(*drag, [&data](IDragHandler& h) { h.OnDrag(data); });
        return;
    }
    // While dragging, an event that did not change the position sends no drag call; the hover
    // update above has still been made.
    if (_lastDelta == Vector2{}) return;
    const PointerEventData data = MakeData(position, hit);
    Execute<IDragHandler>(*drag, [&data](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(Vector2 position, bool canceled)
{
    // A release at a new position is first treated as a move. With a drag target and a threshold
    // of 10, pressing at (0, 0) and lifting at (20, 0) begins a drag here, so no click follows.
    if (position != _lastPosition) Move(position);
    SceneObject* hit = HitNow(position);
    ForgetKeptHit();
    // Taken while the press state is still set, so the up, click and end-drag handlers share one
    // snapshot with the press hit and drag target in it.
    const PointerEventData data = MakeData(position, hit);
    if (SceneObject* up = _upTarget.Get())
        Execute<IPointerUpHandler>(*up, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Handlers are compared, not hit elements: pressing one child of a button and lifting over
    // another still clicks it. A canceled release skips the click, but up and end-drag are still
    // sent.
    if (!canceled && _eligibleForClick)
        if (SceneObject* click = _clickTarget.Get(); click && FindHandler<IPointerClickHandler>(hit) == click)
            Execute<IPointerClickHandler>(*click,
                                          [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (_dragging)
        if (SceneObject* drag = _dragTarget.Get())
            Execute<IEndDragHandler>(*drag, [&data](IEndDragHandler& h) { h.OnEndDrag(data); });
    // Cleared after the handlers, so IsPressed and IsDragging keep their values during those
    // calls, while the exits sent below carry no press.
    _pressed = false;
    _dragging = false;
    _eligibleForClick = false;
    _lastDelta = {};
    _pressHit.Reset();
    _upTarget.Reset();
    _clickTarget.Reset();
    _dragTarget.Reset();
    // A lifted finger no longer points anywhere; a mouse keeps hovering.
    if (!pointerHovers || canceled) Hover(nullptr, position);
}

void EventSystem::Hover(SceneObject* hit, Vector2 position)
{
    // Nothing to do when the hovered element is the same, or there was none and still is none. If
    // the old element was destroyed and nothing is hit now, the code goes on, so that its
    // surviving parents get their exit.
    if (_hoverChain.empty() ? !hit : _hoverChain.front().Get() == hit && hit) return;
    ForgetKeptHit();
    _scratchChain.clear();
    int depth = 0;
    for (SceneObject* o = hit; o && depth <= MaxDepth; o = o->Parent(), ++depth)
        _scratchChain.emplace_back(o);
    const PointerEventData data = MakeData(position, hit);
    // Moving from Icon in Button in Panel to Label in Panel sends exit to Icon and Button, then
    // enter to Label. Panel is in both chains and hears nothing.
    for (const auto& r : _hoverChain)
        if (SceneObject* o = r.Get(); o && !InChain(_scratchChain, o))
            Execute<IPointerExitHandler>(*o, [&data](IPointerExitHandler& h) { h.OnPointerExit(data); });
    for (const auto& r : _scratchChain)
        if (SceneObject* o = r.Get(); o && !InChain(_hoverChain, o))
            Execute<IPointerEnterHandler>(*o, [&data](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    // Swapping keeps the storage of both vectors for reuse. Until this point HoveredObject still
    // answers with the old element, also when a handler asks.
    std::swap(_hoverChain, _scratchChain);
}
} // namespace Engine
