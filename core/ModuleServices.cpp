#include "core/ModuleServices.h"

#include "engine/log/Log.h"

#include <string>

namespace Loomwork::Core
{
namespace
{
void Missing(const char* service)
{
    Engine::Log::Warning(std::string("GameManager: no ") + service + " was set up; its step is skipped");
}
} // namespace

// The progress modules are not part of this build yet: every step reports its module as missing.
void ModuleServices::ResetAllScores()
{
    Missing("ScoreManager");
}

void ModuleServices::ResetCurrentGameAmount()
{
    Missing("WalletsManager");
}

void ModuleServices::TryPlaySound(std::string_view)
{
    Missing("SoundManager");
}

void ModuleServices::NextPalette()
{
    Missing("ColorManager");
}
} // namespace Loomwork::Core
