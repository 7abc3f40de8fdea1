#pragma once

#include "engine/scene/Component.h"

namespace Loomwork::UI
{
// Shows its object (a panel of debug buttons) only when the framework's debug controls are on
// (LoomworkManager::DebugControl()); otherwise the object switches itself off at creation.
class DebugControlPanel : public Engine::Component
{
protected:
    void OnCreate() override;
};
} // namespace Loomwork::UI
