#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiSpace.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Runtime;
class Input;
class Canvas;
class SceneObject;
class LayoutSystem;

// Turns the runtime Input's pointer into interface events. A runtime service
// (Runtime::Service<EventSystem>(), made by the first enabled Canvas), driven in a BeginFrame hook
// that runs after the Input's own update, so events queued before a frame reach the interface in
// that frame, in the order they happened.
//
// Hit test: the topmost element under a screen point. Canvases are tried from the top (see Canvas);
// inside one, children before their parent and later siblings before earlier ones, so what is drawn
// last is hit first. Only elements with a raycast-target Image or Text, or with a Button, can be hit,
// and only where every canvas group on the element and above blocks raycasts and inside every
// enabled RectMask on the element and above.
//
// One pointer is followed: the finger that went down while none was pressed; other fingers are
// ignored until it comes up. Events, each looked up on the element under the pointer and then on
// its parents (see PointerHandlers.h):
// - enter and exit whenever the hovered element changes: exit on each object of the old element's
//   chain (it and its parents) that is not in the new one, deepest first, then enter on each new one;
// - down at the press; up at the release, to the handler found at the press, wherever the pointer is;
// - click at the release when the click handler found at the press is the one under the pointer and
//   no drag began;
// - begin-drag once the pressed pointer is more than DragThreshold pixels from where it went down
//   (only when a drag handler was found at the press: the object with a begin-drag, drag or end-drag
//   handler), then drag on every move, and end-drag at the release.
// With a touch screen (the default) the pointer hovers only while pressed: the release ends with an
// exit. With pointerHovers (a mouse) hovering follows the pointer without a press.
//
// Warm (after the first events), a frame of pointer handling allocates nothing.
class EventSystem
{
public:
    // Pixels the pressed pointer must move beyond (strictly) before a drag begins.
    static constexpr float DefaultDragThreshold = 10.0f;

    explicit EventSystem(Runtime& runtime);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    float dragThreshold = DefaultDragThreshold;
    // Hover follows the unpressed pointer (mouse); off: only a pressed pointer hovers (touch).
    bool pointerHovers = false;

    // The "pointer over the interface" test: an element can be hit at the pointer's position. Within
    // a frame the answer is the hit this frame's pointer handling found at the same position, as long
    // as no pointer handler ran since and that element is still live (asked again and again by
    // per-frame code, the tree is walked once); otherwise the hit test runs. What other code changes in
    // the interface later in the frame counts from the next frame, as for the frame's pointer events.
    bool IsPointerOverUI() const;
    // The same for the touch of `fingerId`; false when that finger is not on the screen.
    bool IsPointerOverUI(int fingerId) const;
    // The topmost element at `screen` pixels; false (and null) when there is none.
    bool TryRaycast(Vector2 screen, SceneObject*& hit) const;

    // The element under the followed pointer after the last update (null: none).
    SceneObject* HoveredObject() const;
    // The element the followed pointer was pressed on (null while not pressed).
    SceneObject* PressedObject() const;
    bool IsPressed() const { return _pressed; }
    bool IsDragging() const { return _dragging; }

    // Canvases register while enabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // The enabled root canvases in drawing order (bottom first) into `out` (cleared first).
    void CollectCanvases(std::vector<Canvas*>& out) const;

    // One update: lays out, then handles this frame's pointer events. The hook calls it.
    void Update();

private:
    struct CanvasEntry
    {
        Ref<Canvas> canvas;
        std::uint64_t sequence = 0;
    };

    void SortCanvases() const;
    SceneObject* Raycast(Vector2 screen) const;
    // Raycast, kept for the queries of the same frame at the same position.
    SceneObject* RaycastKept(Vector2 screen) const;
    // The kept hit at `screen` when it still holds, else a fresh hit test (kept in turn).
    SceneObject* HitNow(Vector2 screen) const;
    // Pointer handlers may have changed the tree: the kept hit no longer holds.
    void ForgetKeptHit() const { _kept.valid = false; }
    SceneObject* RaycastNode(SceneObject& object, const UiSpace& parent, Vector2 screen, int depth) const;

    void Press(Vector2 position, int finger);
    void Move(Vector2 position);
    void Release(Vector2 position, bool canceled);
    void Hover(SceneObject* hit, Vector2 position);
    PointerEventData MakeData(Vector2 position, SceneObject* hit) const;

    Runtime& _runtime;
    Input& _input;
    LayoutSystem& _layout;
    std::uint64_t _hook = 0;

    // Sorted by sortingOrder, then registration, by every reader (orders may change at any time).
    mutable std::vector<CanvasEntry> _canvases;
    std::uint64_t _nextSequence = 0;

    // The hovered element and its parents, deepest first; the scratch chain is reused.
    std::vector<Ref<SceneObject>> _hoverChain;
    std::vector<Ref<SceneObject>> _scratchChain;

    struct KeptHit
    {
        bool valid = false;
        bool none = false; // nothing was hit (a kept hit that reads null was destroyed since)
        std::uint64_t frame = 0;
        Vector2 position;
        Ref<SceneObject> hit;
    };
    mutable KeptHit _kept;

    bool _pressed = false;
    bool _dragging = false;
    bool _eligibleForClick = false;
    int _finger = 0;
    Vector2 _pressPosition;
    Vector2 _lastPosition;
    Vector2 _lastDelta;
    Ref<SceneObject> _pressHit;
    Ref<SceneObject> _upTarget;
    Ref<SceneObject> _clickTarget;
    Ref<SceneObject> _dragTarget;
};
} // namespace Engine
