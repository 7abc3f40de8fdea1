#pragma once

#include "engine/scene/Component.h"
#include "gameplay/level/IObjectLevelListener.h"

namespace Loomwork::Gameplay
{
// Debug tool: adds experience to the ObjectLevel of its object with key X and logs the level
// notices it gets as a listener.
class ObjectLevelTester : public Engine::Component, public IObjectLevelListener
{
public:
    // Experience added per press of X.
    int xpAmount = 25;

    void OnLevelChanged(int newLevel) override;
    void OnXpChanged(int newXp) override;
    void OnLevelUp(int newLevel) override;

protected:
    void OnFrame() override;
};
} // namespace Loomwork::Gameplay
