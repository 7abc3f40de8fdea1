#pragma once

#include <string>

namespace Engine
{
class Runtime;
}

namespace Kestrune::App
{
// Serves the scenes of the build list (and `extraScene`, when not empty) with every LoomworkManager's
// `debugControl` set to `on`, so the framework's debug keys and the debug panel follow the command
// line instead of the scene file. Call it before the first scene loads. A scene file that is missing
// or malformed is left alone: its load reports it.
void ServeDebugControl(Engine::Runtime& runtime, bool on, const std::string& extraScene = "");
} // namespace Kestrune::App
