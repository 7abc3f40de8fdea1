#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Loomwork::Modules::AchievementSystem
{
class AchievementManager;

// Shows each completed achievement's description as a forced 2-second notification with the Idle
// icon, while enabled. It subscribes through AchievementManager::Instance when enabled, so it must
// be enabled after the service is set up; enabled before, it warns and shows nothing until it is
// enabled again.
class AchievementsNotification : public Engine::Component
{
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<AchievementManager> _manager;
    Engine::Event<>::Id _subscription = 0;
};
} // namespace Loomwork::Modules::AchievementSystem
