#pragma once

#include "board/IClickable.h"
#include "board/IDraggable.h"
#include "board/IPlaceable.h"
#include "board/InterfaceRef.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Component.h"

#include <array>
#include <cstddef>

namespace Engine
{
class Camera;
class SceneObject;
class VirtualCamera;
struct Finger;
} // namespace Engine

namespace Loomwork::Core
{
class GameManager;
}

namespace Kestrune::Core
{
class ButtonsManager;
}

namespace Kestrune::Player
{
// Turns finger gestures into board actions, one per battle scene:
// - a tap on a clickable clicks it, only while the game is InGame;
// - a finger resting on a draggable for dragDelay seconds lifts it; it follows the finger on the board
//   plane (y = 0) and is dropped on the slot under the finger when the finger lifts;
// - a vertical flick of more than 100 pixels switches the top camera (down: on, up: off); a wave
//   start switches it on and a completed wave off.
// Objects under the pointer are found by sphere casts from the main camera through the pointer.
//
// Choices: the top camera blends in and out as the camera director does for its virtual camera (its
// blendSeconds); taps and swipes keep the gesture library's thresholds. The release that drops a
// dragged button is no flick, however far it travelled: dragging a button down to the safe areas
// leaves the view alone.
//
// The interface comes first: a finger that goes down over an interface element that takes pointer
// events (a panel, a popup's backdrop, a button), or while a scene is loading, is ignored by the board
// for its whole life (no tap, no drag, no flick). A drag or a waiting drag whose finger comes over
// such an element (a panel opened under it) or that is still under way when a scene starts loading
// ends as a refused drop: the button goes back to where it was lifted.
class PlayerController : public Engine::Component
{
public:
    // Longest sphere cast from the camera, world units.
    static constexpr float CastDistance = 100.0f;
    // How far, world units on the board plane, a finger may stray off a waiting draggable.
    static constexpr float DragSlack = 0.25f;
    // Vertical travel, pixels, beyond which a swipe switches the top camera.
    static constexpr float FlickPixels = 100.0f;

    // Colliders of draggable things (game buttons).
    Engine::LayerMask buttonLayer = 0;
    // Colliders of clickable things.
    Engine::LayerMask clickableLayer = 0;
    // Colliders of slots.
    Engine::LayerMask placeableLayer = 0;
    // The overhead battle view, switched by activating or deactivating its object.
    Engine::Ref<Engine::VirtualCamera> topCamera;
    // Radius of the pointer's sphere casts, world units.
    float radius = 0.2f;
    // Seconds a finger must rest on a draggable before its drag starts (scaled time).
    float dragDelay = 0.2f;

    // The clickable on the first collider of clickableLayer under the pointer (or on its parents).
    // True whenever the cast hits, even when the hit carries no clickable (then `clickable` is null).
    bool TryGetClickableUnderMouse(Core::IClickable*& clickable) const;
    // The same for draggables on buttonLayer.
    bool TryGetDraggableUnderMouse(Core::IDraggable*& draggable) const;
    // The slot on the first collider of placeableLayer under the pointer; true only when one was found.
    bool TryGetPlaceableUnderMouse(Core::IPlaceable*& placeable) const;
    // Where the main camera's ray through `screenPosition` (pixels) meets the board plane y = 0: the
    // point behind the camera when the ray points away, the camera's position when it runs parallel.
    Engine::Vector3 GetWorldPositionOnPlane(Engine::Vector2 screenPosition) const;
    // Whether the pointer, or a touch that has just begun, is over an interface element.
    static bool IsPointerOverUI();
    // Whether the board must leave the finger alone: over the interface, or a scene is loading.
    static bool IsBoardInputBlocked();

    // A drag is in progress.
    bool IsDragging() const { return static_cast<bool>(_draggable); }
    // A draggable waits for dragDelay.
    bool IsDragWaiting() const { return static_cast<bool>(_draggableDelayed); }
    // A finger is down (set on finger-down, cleared on finger-up).
    bool IsMouseDown() const { return _isMouseDown; }

    // Wave handlers: the top camera goes on when a wave starts and off when it is completed.
    void OnWaveStarted();
    void OnWaveCompleted();

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void OnTap(const Engine::Finger& finger);
    void OnFingerDown(const Engine::Finger& finger);
    void OnFingerUp(const Engine::Finger& finger);
    void OnSwipe(const Engine::Finger& finger);
    bool CastUnderPointer(Engine::LayerMask mask, Engine::SceneObject*& hitObject) const;
    void SetTopCameraActive(bool active);
    static Engine::Vector2 PointerPosition();
    // A finger the board ignores until it lifts, known by its id and the moment it went down.
    void Block(const Engine::Finger& finger);
    bool TakeBlocked(const Engine::Finger& finger);
    void EndDragRefused();

    Engine::Ref<Loomwork::Core::GameManager> _gameManager;
    Engine::Ref<Core::ButtonsManager> _buttonsManager;
    Engine::Ref<Engine::Camera> _camera;
    Core::InterfaceRef<Core::IDraggable> _draggableDelayed;
    Core::InterfaceRef<Core::IDraggable> _draggable;
    Engine::Vector3 _startMousePos;
    Engine::Vector3 _startMousePosDelayed;
    float _dragDelayTimer = 0.0f;
    bool _isMouseDown = false;
    // The finger whose release just dropped a drag (its swipe follows the finger-up); -1 for none.
    int _dropFinger = -1;
    // The finger of the waiting or running drag; -1 for none.
    int _dragFinger = -1;
    double _dragFingerStart = 0.0;
    // The fingers the board ignores (went down over the interface or during a load), until they lift.
    struct BlockedFinger
    {
        int id = -1;
        double startTime = 0.0;
    };
    static constexpr std::size_t MaxBlocked = 10;
    std::array<BlockedFinger, MaxBlocked> _blocked{};
    // The finger that lifted last was blocked: its tap or swipe (raised right after) is ignored too.
    int _blockedUpFinger = -1;

    Engine::ScopedSubscription _tap;
    Engine::ScopedSubscription _fingerDown;
    Engine::ScopedSubscription _fingerUp;
    Engine::ScopedSubscription _swipe;
    Engine::ScopedSubscription _waveStarted;
    Engine::ScopedSubscription _waveCompleted;
};
} // namespace Kestrune::Player
