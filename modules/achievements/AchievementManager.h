#pragma once

#include "core/ISetup.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "modules/achievements/Achievement.h"

#include <vector>

namespace Loomwork::Modules::AchievementSystem
{
// The achievement service: sets every achievement up (loading its state) when the framework starts
// its services, saves them at framework saves, and announces every completion through one event.
// Empty entries are warned about at Setup and skipped.
class AchievementManager : public Engine::Component, public Core::ISetup, public Core::ISave
{
public:
    // Every achievement that can be completed. Assets live for the whole run.
    std::vector<Achievement*> allAchievements;

    // The completed achievement, at every completion.
    Engine::Event<Achievement&> OnAnyAchievementCompleted;

    // The service set up last; null before Setup and once it is freed.
    static AchievementManager* Instance() { return s_instance.Get(); }

    // Takes Instance and sets every achievement up, in order.
    void Setup(Core::LoomworkManager& loomworkManager) override;
    // Saves every achievement, in order, as one store batch.
    void Save() override;
    // Called by Achievement::Complete: logs "Complete " + the name, then fires OnAnyAchievementCompleted.
    void OnAchievementCompleted(Achievement& achievement);

private:
    static inline Engine::Ref<AchievementManager> s_instance;
};
} // namespace Loomwork::Modules::AchievementSystem
