/*
 * Handles a board button's setup, clicks, neighbour search and drag and drop. A click adds the
 * button to the manager's group; the manager finds the rest through GetConnectedButtons and calls
 * AutoClick on the members. A drag runs StartDrag, UpdateDrag, PlaceOn, and the first stores the
 * start position and held cell that the later steps work from. A drop ends either in BindTo, which
 * swaps slots, or in ReturnToStart, which leaves the slot binding alone.
 */
#include "board/GameButton.h"

#include "board/ButtonConnection.h"
#include "board/ButtonsManager.h"
#include "board/SafeArea.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/WorldText.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kestrune::Core
{
namespace
{
const auto registration = Engine::ComponentType<GameButton>("GameButton")
                              .Field("buttonValue", &GameButton::buttonValue)
                              .Field("buttonIndex", &GameButton::buttonIndex)
                              .Field("connections", &GameButton::connections)
                              .Field("checkPoints", &GameButton::checkPoints)
                              .Field("middlePoint", &GameButton::middlePoint)
                              .Field("buttonLayer", &GameButton::buttonLayer)
                              .Field("gridTileLayer", &GameButton::gridTileLayer)
                              .Field("buttonBody", &GameButton::buttonBody)
                              .Field("buttonsVisual", &GameButton::buttonsVisual)
                              .Field("boxCollider", &GameButton::boxCollider)
                              .Field("valueText", &GameButton::valueText)
                              .Field("yOffset", &GameButton::yOffset)
                              .Field("clickDuration", &GameButton::clickDuration);
} // namespace

void GameButton::OnCreate()
{
    // Written once here: a value of 5 reads "+5", and this class does not refresh the label when
    // buttonValue changes later.
    if (valueText) valueText->text = fmt::format("+{}", buttonValue);

    std::vector<ButtonConnection*> found;
    Owner().GetComponentsInChildren(found);
    connections.assign(found.begin(), found.end());
}

Engine::Vector3 GameButton::MiddlePoint() const
{
    if (!buttonsVisual || !middlePoint) return Engine::Vector3::Zero();
    return Engine::Vector3::Scale(buttonsVisual->LocalScale(), middlePoint->LocalPosition());
}

bool GameButton::CanClick()
{
    IPlaceable* slot = _placeable.Get();
    return !slot || dynamic_cast<SafeArea*>(slot) == nullptr;
}

void GameButton::Click()
{
    ButtonsManager* manager = ButtonsManager::Instance();
    if (!manager)
    {
        Engine::Log::Warning("GameButton: no ButtonsManager in the scene; the click is dropped");
        return;
    }
    manager->AddClickedButton(*this);
    manager->PerformClick();
}

Engine::TweenSequence GameButton::AutoClick()
{
    Engine::TweenSequence press = Engine::Tweens::Sequence();
    if (!buttonBody) return press;
    const float half = clickDuration * 0.5f;
    // With the defaults the body takes 0.1 s down to -0.5 and 0.1 s back. The rise ends at local
    // height 0, whatever height the body started from, so it has to rest at 0.
    press.Append(Engine::Tweens::LocalMoveY(*buttonBody, yOffset, half))
        .Append(Engine::Tweens::LocalMoveY(*buttonBody, 0.0f, half));
    return press;
}

bool GameButton::HasAnyConnections(Engine::LayerMask mask) const
{
    return std::any_of(connections.begin(), connections.end(),
                       [mask](const Engine::Ref<ButtonConnection>& c)
                       { return c && c->HasConnection(mask); });
}

std::vector<GameButton*> GameButton::GetConnectedButtons() const
{
    std::vector<GameButton*> found;
    GetConnectedButtons(found);
    return found;
}

void GameButton::GetConnectedButtons(std::vector<GameButton*>& out) const
{
    for (const Engine::Ref<ButtonConnection>& connection : connections)
    {
        GameButton* neighbour = nullptr;
        if (!connection || !connection->TryGetConnectedButton(buttonLayer, neighbour)) continue;
        // Two connections may reach the same neighbour. This button itself is not filtered out, so
        // callers that walk a chain keep their own record of visited buttons.
        if (std::find(out.begin(), out.end(), neighbour) == out.end()) out.push_back(neighbour);
    }
}

bool GameButton::CanPlaceIn(const Engine::Vector3& point) const
{
    for (const Engine::Ref<Engine::Transform>& checkPoint : checkPoints)
    {
        if (!checkPoint) continue;
        const Engine::Vector3 p = point + checkPoint->LocalPosition();
        if (!Engine::Physics::CheckSphere(p, FootprintRadius, gridTileLayer)) return false;
        // This test would also find the button's own collider, which is why a drag keeps it off
        // until the drop is settled.
        if (Engine::Physics::CheckSphere(p, FootprintRadius, buttonLayer)) return false;
    }
    return true;
}

bool GameButton::StartDrag(const Engine::Vector3& mousePos)
{
    _startPos = GetTransform().Position();
    // The cells are drawn at the display scale of the moment (half size on a safe area).
    const Engine::Vector3 shown = buttonsVisual ? buttonsVisual->LocalScale() : Engine::Vector3::One();
    const Engine::Vector3 grab = mousePos - _startPos;
    _heldCell = Engine::Vector3::Zero();
    float nearest = -1.0f;
    for (const Engine::Ref<Engine::Transform>& checkPoint : checkPoints)
    {
        if (!checkPoint) continue;
        const Engine::Vector3 cell = checkPoint->LocalPosition();
        // At display scale 0.5 the cell with offset 1 is drawn 0.5 from the pivot. A grab at x
        // 0.45 is then 0.05 from it and 0.45 from a cell at the pivot, so cell 1 is held; unscaled
        // offsets would pick the pivot cell.
        const float dx = grab.x - cell.x * shown.x, dz = grab.z - cell.z * shown.z;
        const float distance = dx * dx + dz * dz;
        // A negative nearest means no cell has been measured yet; on a tie the earlier check point
        // stays.
        if (nearest >= 0.0f && distance >= nearest) continue;
        nearest = distance;
        _heldCell = {Engine::Mathf::RoundToEven(cell.x), 0.0f, Engine::Mathf::RoundToEven(cell.z)};
    }
    if (boxCollider) boxCollider->SetEnabled(false);
    SetScale(Engine::Vector3::One());
    _startScale = buttonsVisual ? buttonsVisual->LocalScale() : Engine::Vector3::One();
    if (IPlaceable* slot = _placeable.Get()) slot->StartDrag();
    return true;
}

void GameButton::UpdateDrag(const Engine::Vector3& mouseDelta)
{
    Engine::Transform& t = GetTransform();
    // Measured from the start position, so mouseDelta is the finger's whole travel since the lift,
    // not the step of one frame.
    const Engine::Vector3 target = _startPos + mouseDelta + Engine::Vector3{0.0f, LiftHeight, 0.0f};
    // A 0.02 s frame closes a fifth of the gap; from 0.1 s up the clamp puts the button on the
    // target instead of past it.
    const float share = Engine::Mathf::Clamp01(Engine::Clock().DeltaTime() * FollowRate);
    const Engine::Vector3 position = t.Position();
    t.SetPosition(position + (target - position) * share);
}

void GameButton::PlaceOn(IPlaceable* placeable)
{
    if (!placeable || !placeable->CanPlace(*this))
    {
        ReturnToStart();
    }
    else if (dynamic_cast<SafeArea*>(placeable))
    {
        // The area positions the button itself, or merges it.
        BindTo(*placeable);
    }
    else
    {
        // The tile under the finger takes the held cell; the pivot stands that far from it.
        const auto* tile = dynamic_cast<Engine::Component*>(placeable);
        // A slot that is not a component offers no transform, so the button's own position is
        // used.
        const Engine::Vector3 at = tile ? tile->GetTransform().Position() : GetTransform().Position();
        // A tile at (3, 0, 2) with held cell (1, 0, 0) puts the pivot at (2, 0, 2), so the held
        // cell lands on the tile.
        const Engine::Vector3 cell =
            Engine::Vector3{Engine::Mathf::RoundToEven(at.x), 0.0f, Engine::Mathf::RoundToEven(at.z)} -
            _heldCell;
        Engine::Transform& t = GetTransform();
        // Tested before the slots change hands, so a refused cell leaves the button with its old slot.
        if (CanPlaceIn(cell))
        {
            BindTo(*placeable);
            // Set after Place has run, so the computed cell has the last word on the position.
            t.SetPosition(cell);
        }
        else
        {
            ReturnToStart();
        }
    }
    if (boxCollider) boxCollider->SetEnabled(true);
}

void GameButton::SetScale(const Engine::Vector3& scale)
{
    if (buttonsVisual) buttonsVisual->SetLocalScale(scale);
}

void GameButton::BindTo(IPlaceable& placeable)
{
    // The old slot is cleared before the new one takes the button; if both are the same slot, the
    // reverse order would end with Clear.
    if (IPlaceable* old = _placeable.Get()) old->Clear();
    _placeable = &placeable;
    placeable.Place(*this);
}

void GameButton::ReturnToStart()
{
    GetTransform().SetPosition(_startPos);
    SetScale(_startScale);
}
} // namespace Kestrune::Core
