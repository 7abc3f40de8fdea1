// Without a sound device in the browser build the game stays on the silent back end: the page is
// quiet, the mixer still runs (sources play, end and loop on time).
// The class keeps the desktop's fields, which this stand-in never reads.
#pragma clang diagnostic ignored "-Wunused-private-field"

#include "engine/audio/SdlAudioBackend.h"
#include "engine/log/Log.h"

namespace Engine
{
SdlAudioBackend::SdlAudioBackend() = default;

SdlAudioBackend::~SdlAudioBackend() = default;

bool SdlAudioBackend::Open(std::string_view /*driver*/)
{
    Log::Warning("Audio: this build opens no sound device; the game stays silent");
    return false;
}

void SdlAudioBackend::Lock() {}

void SdlAudioBackend::Unlock() {}

void SdlAudioBackend::Callback(void* /*self*/, std::uint8_t* /*stream*/, int /*bytes*/) {}

void SdlAudioBackend::Close() {}
} // namespace Engine
