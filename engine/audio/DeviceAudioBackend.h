#pragma once

// The back end AudioSystem::OpenDevice opens: SDL's audio on the desktop, OpenAL in builds without
// SDL (the browser build). Both open with Open(driver).
#if defined(KESTRUNE_AUDIO_OPENAL)
#include "engine/audio/OpenAlAudioBackend.h"

namespace Engine
{
using DeviceAudioBackend = OpenAlAudioBackend;
} // namespace Engine
#else
#include "engine/audio/SdlAudioBackend.h"

namespace Engine
{
using DeviceAudioBackend = SdlAudioBackend;
} // namespace Engine
#endif
