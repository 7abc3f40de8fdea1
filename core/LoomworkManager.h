#pragma once

#include "engine/scene/Component.h"

namespace Loomwork::Core
{
// The root of the framework's services; one instance lives for the whole run.
class LoomworkManager : public Engine::Component
{
public:
    // Global switch for the framework's debug log lines (false before any manager exists).
    static bool DebugMode() { return s_debugMode; }
    // Global switch for the debug keys (false before any manager exists).
    static bool DebugControl() { return s_debugControl; }

    int ExecutionOrder() const override { return -100; }

protected:
    static inline bool s_debugMode = false;
    static inline bool s_debugControl = false;
};
} // namespace Loomwork::Core
