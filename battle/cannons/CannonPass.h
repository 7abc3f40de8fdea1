#pragma once

#include "board/ICannonPass.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace Kestrune::Core
{
class ButtonsManager;
}

namespace Kestrune::World
{
class Cannon;

// The battle's share of the buttons manager's click step. Made with each manager (the factory is
// registered when the program starts), it gathers the cannons on active objects of the loaded scenes at
// that moment; cannons that appear later are never added. At the end of each click step it charges, in
// gathering order, every cannon whose connected button is in the group, once, with the whole group.
class CannonPass : public Kestrune::Core::ICannonPass
{
public:
    CannonPass();
    // The factory ButtonsManager uses.
    static std::unique_ptr<Kestrune::Core::ICannonPass> Make(Kestrune::Core::ButtonsManager& manager);

    void ChargeCannons(const std::vector<Kestrune::Core::GameButton*>& clickedButtons) override;
    // The cannons gathered (entries read null once a cannon is freed).
    const std::vector<Engine::Ref<Cannon>>& Cannons() const { return _cannons; }

private:
    std::vector<Engine::Ref<Cannon>> _cannons;
};
} // namespace Kestrune::World
