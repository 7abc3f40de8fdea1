#pragma once

#include "core/ISetup.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Loomwork::Core
{
// The one place framework code changes the global time scale. Lives beside the framework manager.
class LoomworkTimeManager : public Engine::Component, public ISetup
{
public:
    // The time manager that was set up last; null before setup and once it is freed.
    static LoomworkTimeManager* Instance() { return s_instance.Get(); }

    void Setup(LoomworkManager& loomworkManager) override;
    // 0 freezes everything on scaled time, 1 is normal speed; negative values are refused (warning).
    void SetTimeScale(float newTimeScale);

private:
    static inline Engine::Ref<LoomworkTimeManager> s_instance;
};
} // namespace Loomwork::Core
