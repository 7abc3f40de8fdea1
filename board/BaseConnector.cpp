/*
 * Casts a single ray when the component starts and stores every button reachable from the one it
 * strikes, leaving the list empty when startPoint is unset, the ray misses or the struck object
 * has no GameButton.
 */
#include "board/BaseConnector.h"

#include "board/GameButton.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Kestrune::Core
{
namespace
{
const auto registration = Engine::ComponentType<BaseConnector>("BaseConnector")
                              .Field("buttonLayer", &BaseConnector::buttonLayer)
                              .Field("startPoint", &BaseConnector::startPoint)
                              .Field("radius", &BaseConnector::radius);
} // namespace

void BaseConnector::OnStart()
{
    if (!startPoint) return;
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(startPoint->Position(), startPoint->Forward(), hit, radius, buttonLayer))
        return;
    GameButton* first = hit.collider->Owner().GetComponent<GameButton>();
    if (!first) return;

    std::vector<GameButton*> chain{first};
    // Indexed because push_back may reallocate chain while it is being walked; the loop ends once
    // no button adds an unseen neighbour.
    for (std::size_t i = 0; i < chain.size(); ++i)
    {
        for (GameButton* neighbour : chain[i]->GetConnectedButtons())
            if (std::find(chain.begin(), chain.end(), neighbour) == chain.end()) chain.push_back(neighbour);
    }
    _connectedButtons.assign(chain.begin(), chain.end());
}
} // namespace Kestrune::Core
