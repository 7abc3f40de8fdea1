#pragma once

#include "board/IClickable.h"
#include "board/IDraggable.h"
#include "board/IPlaceable.h"
#include "board/InterfaceRef.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenSequence.h"

#include <vector>

namespace Engine
{
class BoxCollider;
class Transform;
class WorldText;
} // namespace Engine

namespace Kestrune::Core
{
class ButtonConnection;

// A numbered piece of the merge board. It sits on a slot (a grid tile or a safe area), is wired to its
// neighbours by connection points, is clicked together with its click group (ButtonsManager), and is
// lifted, dragged and dropped by the player input. Geometry: the board plane is y = 0 and a cell is
// one world unit at whole-number x and z; the button's collider sits on its own object.
//
// Choices: a drop on the board whose footprint does not fit leaves the button bound to the slot it
// came from (that slot keeps it, the tile under it does not record it), since the button goes back
// there. A refused drop, on the board or elsewhere, returns the button to where it was lifted at
// display scale 1.
class GameButton : public Engine::Component, public IDraggable, public IClickable
{
public:
    // Radius of the spheres of the footprint test, world units.
    static constexpr float FootprintRadius = 0.2f;
    // Height of a lifted button above the board, world units.
    static constexpr float LiftHeight = 0.5f;
    // How fast a lifted button closes on the finger: the share of the gap per second.
    static constexpr float FollowRate = 10.0f;

    // What the button adds to a cannon's charge; shown on its label as "+value".
    int buttonValue = 5;
    // Index of this kind in the merge order; equal indices merge.
    int buttonIndex = 0;
    // The connection points; replaced at creation by every ButtonConnection of the button's active
    // hierarchy (itself first, then its children depth first).
    std::vector<Engine::Ref<ButtonConnection>> connections;
    // Footprint markers: their local positions are the offsets, world units, from the pivot to the
    // cells the button covers (used without the button's rotation or scale).
    std::vector<Engine::Ref<Engine::Transform>> checkPoints;
    // Marks the centre of the visual relative to the pivot.
    Engine::Ref<Engine::Transform> middlePoint;
    // Layer of game-button colliders.
    Engine::LayerMask buttonLayer = 0;
    // Layer of grid-tile colliders.
    Engine::LayerMask gridTileLayer = 0;
    // The part that sinks and rises when the button is pressed.
    Engine::Ref<Engine::Transform> buttonBody;
    // Root of the visual; its local scale is the display scale (1 on the board, 0.5 on a safe area).
    Engine::Ref<Engine::Transform> buttonsVisual;
    // The button's own collider, on the button's object; off while the button is lifted.
    Engine::Ref<Engine::BoxCollider> boxCollider;
    // The label on the button.
    Engine::Ref<Engine::WorldText> valueText;
    // Local height of the body at the bottom of a press, world units.
    float yOffset = -0.5f;
    // Seconds of one whole press (down and up).
    float clickDuration = 0.2f;

    int ButtonValue() const { return buttonValue; }
    int ButtonIndex() const { return buttonIndex; }
    const std::vector<Engine::Ref<ButtonConnection>>& Connections() const { return connections; }
    // Offset from the pivot to the visual centre at the current display scale (world units).
    Engine::Vector3 MiddlePoint() const;
    // The slot the button sits on; null for a button that was never placed.
    IPlaceable* Placeable() const { return _placeable.Get(); }

    // True unless the button sits on a safe area.
    bool CanClick() override;
    // Clicks the button's click group through ButtonsManager::Instance().
    void Click() override;
    // Starts the press animation of the body (down to yOffset and back, each half of clickDuration);
    // it begins at the tween library's next update.
    virtual Engine::TweenSequence AutoClick();

    // Whether some connection, in order, passes ButtonConnection::HasConnection(mask).
    bool HasAnyConnections(Engine::LayerMask mask) const;
    // The buttons the connections reach on buttonLayer, in order of first discovery, each once.
    std::vector<GameButton*> GetConnectedButtons() const;
    // The same, appended to `out` (buttons already in `out` are not added again).
    void GetConnectedButtons(std::vector<GameButton*>& out) const;
    // Whether the footprint fits with the pivot at `point`: every check point over a grid tile and
    // clear of other buttons' colliders. True without check points.
    bool CanPlaceIn(const Engine::Vector3& point) const;

    // Lifts the button: remembers where it was and which of its cells the finger holds (the check
    // point nearest `mousePos`), turns its collider off, shows it at scale 1 and tells its slot. Always
    // true for a game button.
    bool StartDrag(const Engine::Vector3& mousePos) override;
    // Eases the button towards the lift point above its start plus `mouseDelta` (world units).
    void UpdateDrag(const Engine::Vector3& mouseDelta) final;
    // Drops the button: onto a safe area (which may merge it), onto the board with the cell the finger
    // holds on the tile given (the tile under the finger, which records the button), or back to where
    // it was lifted when refused. The lifted button lags behind the finger, so where it floats at the
    // drop says nothing.
    void PlaceOn(IPlaceable* placeable) final;

    // Binds the button to a slot and nothing else (a freshly cloned button).
    void SetPlaceable(IPlaceable* placeable) { _placeable = placeable; }
    // Sets the display scale (the local scale of buttonsVisual).
    void SetScale(const Engine::Vector3& scale);

protected:
    void OnCreate() override;

private:
    void BindTo(IPlaceable& placeable);
    void ReturnToStart();

    InterfaceRef<IPlaceable> _placeable;
    Engine::Vector3 _startPos;
    // Offset from the pivot to the held cell, whole cells.
    Engine::Vector3 _heldCell;
    Engine::Vector3 _startScale = Engine::Vector3::One();
};
} // namespace Kestrune::Core
