#pragma once

#include <string>

namespace Engine
{
class Runtime;
}

namespace Kestrune::App
{
// Makes every engine service of a game run, in the order their frame hooks must run
// (input before gestures, physics, tweens, cameras).
void StartEngineServices(Engine::Runtime& runtime, const std::string& assetsDir);
} // namespace Kestrune::App
