#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Engine
{
class Transform;
}

namespace Kestrune::Core
{
class GameButton;

// A scene marker that records, before its first frame, the game button in front of it and the
// buttons that button's connections lead to.
//
// Choice: the record follows the connections onward from the first button (breadth first, each
// button once, so rings end), so it names the whole chain in front of the marker.
class BaseConnector : public Engine::Component
{
public:
    // Layer of game-button colliders.
    Engine::LayerMask buttonLayer = 0;
    // Start of the marker's ray; its forward axis is the direction.
    Engine::Ref<Engine::Transform> startPoint;
    // Length of the marker's ray, world units.
    float radius = 0.2f;

    // The recorded buttons: the one in front first, then the chain in order of discovery.
    const std::vector<Engine::Ref<GameButton>>& ConnectedButtons() const { return _connectedButtons; }

protected:
    void OnStart() override;

private:
    std::vector<Engine::Ref<GameButton>> _connectedButtons;
};
} // namespace Kestrune::Core
