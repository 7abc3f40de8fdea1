/*
 * Charges the cannons that a click has touched. Make builds a pass for a buttons manager, the
 * constructor takes one snapshot of the cannons in the scenes, and ChargeCannons walks that
 * snapshot with the clicked group.
 */
#include "battle/cannons/CannonPass.h"

#include "battle/cannons/Cannon.h"
#include "board/ButtonsManager.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace Kestrune::World
{
namespace
{
// Every buttons manager made from now on gets the battle's cannon pass.
const bool registered = []
{
    Kestrune::Core::ButtonsManager::SetCannonPassFactory(&CannonPass::Make);
    return true;
}();
} // namespace

CannonPass::CannonPass()
{
    // Without a current runtime there are no scenes to search; the list stays empty and
    // ChargeCannons does nothing.
    if (!Engine::Runtime::HasCurrent()) return;
    std::vector<Cannon*> found;
    Engine::Runtime::Current().Scenes().FindAll(found);
    _cannons.assign(found.begin(), found.end());
}

std::unique_ptr<Kestrune::Core::ICannonPass> CannonPass::Make(Kestrune::Core::ButtonsManager& /*manager*/)
{
    return std::make_unique<CannonPass>();
}

void CannonPass::ChargeCannons(const std::vector<Kestrune::Core::GameButton*>& clickedButtons)
{
    for (const Engine::Ref<Cannon>& ref : _cannons)
    {
        Cannon* cannon = ref.Get();
        Kestrune::Core::GameButton* touching = nullptr;
        // A cannon freed since the gathering reads null and is skipped, as is one without a
        // connected button.
        if (!cannon || !cannon->TryGetConnectedGameButton(touching)) continue;
        if (std::find(clickedButtons.begin(), clickedButtons.end(), touching) != clickedButtons.end())
            cannon->Charge(clickedButtons);
    }
}
} // namespace Kestrune::World
