/*
 * Runs a small state machine fed by gesture events and a per-frame step. Finger-down stores a
 * draggable in _draggableDelayed, OnFrame moves it to _draggable once it has been held long enough
 * and feeds it the pointer's displacement, and finger-up drops it through PlaceOn. Casts and plane
 * points use the input service's pointer position, not the finger passed with the event. Finger-up
 * must arrive before the tap or swipe of the same release, because it sets _blockedUpFinger and
 * _dropFinger, which those handlers read.
 */
#include "board/PlayerController.h"

#include "battle/waves/WaveManager.h"
#include "board/ButtonsManager.h"
#include "core/GameManager.h"
#include "core/scenes/SceneLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/input/Finger.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"

#include <cmath>
#include <fmt/format.h>

namespace Kestrune::Player
{
namespace
{
const auto registration = Engine::ComponentType<PlayerController>("PlayerController")
                              .Field("buttonLayer", &PlayerController::buttonLayer)
                              .Field("clickableLayer", &PlayerController::clickableLayer)
                              .Field("placeableLayer", &PlayerController::placeableLayer)
                              .Field("topCamera", &PlayerController::topCamera)
                              .Field("radius", &PlayerController::radius)
                              .Field("dragDelay", &PlayerController::dragDelay);

// The collider may sit on a child of the object that carries the component, so the search climbs
// the parents. A null object is accepted and gives null.
template <class I> I* FindInParents(Engine::SceneObject* hitObject)
{
    return hitObject ? hitObject->GetComponentInParent<I>() : nullptr;
}
} // namespace

Engine::Vector2 PlayerController::PointerPosition()
{
    return Engine::Runtime::Current().Service<Engine::Input>().PointerPosition();
}

// Sets `hitObject` to null before anything can fail, so callers may pass it straight to
// FindInParents without testing the result. A missing camera counts as a miss.
bool PlayerController::CastUnderPointer(Engine::LayerMask mask, Engine::SceneObject*& hitObject) const
{
    hitObject = nullptr;
    Engine::Camera* camera = _camera.Get();
    if (!camera) return false;
    Engine::RaycastHit hit;
    if (!Engine::Physics::SphereCast(camera->ScreenPointToRay(PointerPosition()), radius, hit, CastDistance,
                                     mask))
        return false;
    hitObject = &hit.collider->Owner();
    return true;
}

bool PlayerController::TryGetClickableUnderMouse(Core::IClickable*& clickable) const
{
    Engine::SceneObject* hitObject = nullptr;
    const bool hit = CastUnderPointer(clickableLayer, hitObject);
    clickable = FindInParents<Core::IClickable>(hitObject);
    return hit;
}

bool PlayerController::TryGetDraggableUnderMouse(Core::IDraggable*& draggable) const
{
    Engine::SceneObject* hitObject = nullptr;
    const bool hit = CastUnderPointer(buttonLayer, hitObject);
    draggable = FindInParents<Core::IDraggable>(hitObject);
    return hit;
}

bool PlayerController::TryGetPlaceableUnderMouse(Core::IPlaceable*& placeable) const
{
    Engine::SceneObject* hitObject = nullptr;
    CastUnderPointer(placeableLayer, hitObject);
    placeable = FindInParents<Core::IPlaceable>(hitObject);
    return placeable != nullptr;
}

Engine::Vector3 PlayerController::GetWorldPositionOnPlane(Engine::Vector2 screenPosition) const
{
    Engine::Camera* camera = _camera.Get();
    if (!camera) return Engine::Vector3::Zero();
    const Engine::Ray ray = camera->ScreenPointToRay(screenPosition);
    // The line, not the half-line: a ray pointing away from the plane gives the point behind the camera.
    const float distance =
        std::fabs(ray.direction.y) < Engine::Mathf::Epsilon ? 0.0f : -ray.origin.y / ray.direction.y;
    return ray.GetPoint(distance);
}

bool PlayerController::IsPointerOverUI()
{
    if (!Engine::Runtime::HasCurrent()) return false;
    Engine::Runtime& runtime = Engine::Runtime::Current();
    const Engine::EventSystem* events = runtime.TryService<Engine::EventSystem>();
    if (!events) return false;
    if (events->IsPointerOverUI()) return true;
    const Engine::Input* input = runtime.TryService<Engine::Input>();
    if (!input || input->TouchCount() == 0) return false;
    // A touch in its first frame is also asked about by its own finger id; later phases rely on
    // the general pointer test above.
    const Engine::Touch& first = input->Touches().front();
    return first.phase == Engine::Touch::Phase::Began && events->IsPointerOverUI(first.fingerId);
}

// Two loaders are asked, the game's SceneLoader and the engine's scene manager; either one being
// busy is enough to block.
bool PlayerController::IsBoardInputBlocked()
{
    if (IsPointerOverUI()) return true;
    const auto* loader = Loomwork::Modules::SceneLoaderSystem::SceneLoader::Instance();
    if (loader && loader->IsLoading()) return true;
    return Engine::Runtime::HasCurrent() && Engine::Runtime::Current().Scenes().IsLoading();
}

// Remembers a finger once: a second call for the same press changes nothing. A negative id marks a
// free entry.
void PlayerController::Block(const Engine::Finger& finger)
{
    for (BlockedFinger& b : _blocked)
        if (b.id == finger.id && b.startTime == finger.startTime) return;
    for (BlockedFinger& b : _blocked)
        if (b.id < 0)
        {
            b = {finger.id, finger.startTime};
            return;
        }
    // More fingers than the input takes: the oldest entry makes room.
    _blocked[0] = {finger.id, finger.startTime};
}

// Removes the entry it finds, so a second call for the same press returns false. Id and start time
// must both match, which keeps a reused finger id from being taken for an earlier press.
bool PlayerController::TakeBlocked(const Engine::Finger& finger)
{
    for (BlockedFinger& b : _blocked)
        if (b.id == finger.id && b.startTime == finger.startTime)
        {
            b = {};
            return true;
        }
    return false;
}

// Ends a waiting or running drag before its finger lifts. A waiting draggable is merely forgotten,
// as it was never lifted; a running one is told it has no slot.
void PlayerController::EndDragRefused()
{
    _draggableDelayed.Reset();
    if (Core::IDraggable* dragged = _draggable.Get())
    {
        // Cleared before the call, so IsDragging already reads false while PlaceOn runs.
        _draggable.Reset();
        dragged->PlaceOn(nullptr);
    }
    if (_dragFinger >= 0)
    {
        // The finger is still down, so it is blocked for the rest of its press. Block reads just
        // these two fields, which is why a partly filled Finger is enough.
        Engine::Finger finger;
        finger.id = _dragFinger;
        finger.startTime = _dragFingerStart;
        Block(finger);
    }
    _dragFinger = -1;
}

void PlayerController::OnStart()
{
    _camera = Engine::Camera::Main();
    _gameManager = Loomwork::Core::GameManager::Instance();
    _buttonsManager = Core::ButtonsManager::Instance();
}

void PlayerController::OnEnable()
{
    Engine::Gestures& gestures = Engine::Runtime::Current().Service<Engine::Gestures>();
    // The handlers capture this, so OnDisable has to drop each subscription made here.
    _tap = Engine::ScopedSubscription(gestures.OnTap, [this](const Engine::Finger& f) { OnTap(f); });
    _fingerDown = Engine::ScopedSubscription(gestures.OnFingerDown,
                                             [this](const Engine::Finger& f) { OnFingerDown(f); });
    _fingerUp =
        Engine::ScopedSubscription(gestures.OnFingerUp, [this](const Engine::Finger& f) { OnFingerUp(f); });
    _swipe = Engine::ScopedSubscription(gestures.OnSwipe, [this](const Engine::Finger& f) { OnSwipe(f); });
    if (World::WaveManager* waves = World::WaveManager::Instance())
    {
        _waveStarted =
            Engine::ScopedSubscription(waves->OnWaveStarted, [this](World::Wave&) { OnWaveStarted(); });
        _waveCompleted =
            Engine::ScopedSubscription(waves->OnWaveCompleted, [this](World::Wave&) { OnWaveCompleted(); });
    }
}

void PlayerController::OnDisable()
{
    _tap.Reset();
    _fingerDown.Reset();
    _fingerUp.Reset();
    _swipe.Reset();
    _waveStarted.Reset();
    _waveCompleted.Reset();
}

void PlayerController::OnTap(const Engine::Finger& finger)
{
    if (finger.id == _blockedUpFinger) return;
    if (!_gameManager || _gameManager->CurrentState() != Loomwork::Core::GameState::InGame) return;
    Core::IClickable* clickable = nullptr;
    // The cast can succeed on a collider that carries no clickable, hence the separate null test.
    if (TryGetClickableUnderMouse(clickable) && clickable && clickable->CanClick()) clickable->Click();
}

void PlayerController::OnFingerDown(const Engine::Finger& finger)
{
    // The id belongs to a new press now; a leftover mark from an earlier drop would swallow this
    // press's swipe.
    if (finger.id == _dropFinger) _dropFinger = -1;
    if (IsBoardInputBlocked())
    {
        Block(finger);
        return;
    }
    const Engine::Vector3 w = GetWorldPositionOnPlane(PointerPosition());
    _startMousePos = w;
    _isMouseDown = true;
    Core::IDraggable* draggable = nullptr;
    // True for a hit without a draggable as well; the waiting handle then simply becomes empty.
    if (TryGetDraggableUnderMouse(draggable))
    {
        _dragDelayTimer = 0.0f;
        _startMousePosDelayed = w;
        _draggableDelayed = draggable;
        _dragFinger = finger.id;
        _dragFingerStart = finger.startTime;
    }
}

void PlayerController::OnFrame()
{
    // Tested before any drag work, so a panel that opens or a load that starts ends the drag
    // without another UpdateDrag.
    if ((_draggable || _draggableDelayed) && IsBoardInputBlocked())
    {
        EndDragRefused();
        return;
    }
    const Engine::Vector3 w = GetWorldPositionOnPlane(PointerPosition());
    if (Core::IDraggable* waiting = _draggableDelayed.Get())
    {
        Core::IDraggable* under = nullptr;
        const bool hit = TryGetDraggableUnderMouse(under);
        // Touching another collider of buttonLayer cancels the wait at once, however short the
        // move. Touching none is tolerated up to DragSlack: 0.1 units off the button keeps
        // waiting, 0.3 units cancels.
        if ((hit && under != waiting) ||
            (!hit && Engine::Vector3::Distance(w, _startMousePosDelayed) > DragSlack))
        {
            _draggableDelayed.Reset();
            return;
        }
        // Frames add up until the delay is reached: with dragDelay 0.2 and frames of 0.06 seconds,
        // the fourth frame (0.24) tries to start the drag.
        _dragDelayTimer += Engine::Clock().DeltaTime();
        if (_dragDelayTimer >= dragDelay)
        {
            TryGetDraggableUnderMouse(under);
            // Strayed within the slack: the drag waits until the pointer is back over the same draggable.
            if (under != waiting) return;
            // When the draggable refuses, the waiting handle stays set, so it is asked again on
            // the next frame if the pointer is still over it.
            if (waiting->StartDrag(_startMousePosDelayed))
            {
                _draggable = _draggableDelayed;
                _draggableDelayed.Reset();
                // Displacement counts from where the press began, not from where the lift
                // happened. A finger that went down at x 1.0 and drifted to 1.1 during the wait
                // gives a first delta of 0.1.
                _startMousePos = _startMousePosDelayed;
            }
        }
    }
    // Also reached in the frame that starts the drag, so the object follows the finger without a
    // frame's delay.
    if (Core::IDraggable* dragged = _draggable.Get()) dragged->UpdateDrag(w - _startMousePos);
}

void PlayerController::OnFingerUp(const Engine::Finger& finger)
{
    _isMouseDown = false;
    // Rewritten at every release, so the mark covers just the tap or swipe that follows this one.
    // The early return below keeps a blocked finger's release from dropping a drag.
    _blockedUpFinger = TakeBlocked(finger) ? finger.id : -1;
    if (_blockedUpFinger >= 0) return;
    if (finger.id == _dragFinger) _dragFinger = -1;
    if (Core::IDraggable* dragged = _draggable.Get())
    {
        _dropFinger = finger.id;
        _draggableDelayed.Reset();
        Core::IPlaceable* slot = nullptr;
        // On a miss `slot` stays null, and PlaceOn below then receives null, a drop on nothing.
        if (TryGetPlaceableUnderMouse(slot))
        {
            // IPlaceable has no link to Component, so a cross-cast is needed to reach the object's
            // name for the log.
            Engine::Component* component = dynamic_cast<Engine::Component*>(slot);
            Engine::Log::Info(
                fmt::format("PlayerController: drop on {}", component ? component->Owner().Name() : ""));
        }
        dragged->PlaceOn(slot);
        _draggable.Reset();
    }
    // Released before the delay ran out: the wait is cancelled and nothing was lifted, so the
    // press can still count as a tap.
    if (_draggableDelayed)
    {
        _draggableDelayed.Reset();
        _draggable.Reset();
    }
}

void PlayerController::OnSwipe(const Engine::Finger& finger)
{
    if (finger.id == _blockedUpFinger) return;
    if (finger.id == _dropFinger)
    {
        // Used up by this one swipe, so the next swipe of a finger with the same id counts again.
        _dropFinger = -1;
        return;
    }
    // Negative means the finger moved down. From y 900 to 700 gives -200 and turns the top camera
    // on; 700 to 900 turns it off; a travel of exactly 100 does nothing.
    const float dy = finger.screenPosition.y - finger.startScreenPosition.y;
    if (std::fabs(dy) <= FlickPixels) return;
    SetTopCameraActive(dy < 0.0f);
}

void PlayerController::OnWaveStarted()
{
    SetTopCameraActive(true);
}

void PlayerController::OnWaveCompleted()
{
    SetTopCameraActive(false);
}

void PlayerController::SetTopCameraActive(bool active)
{
    // An unset or freed camera reference makes the switch do nothing.
    if (topCamera) topCamera->Owner().SetActive(active);
}
} // namespace Kestrune::Player
