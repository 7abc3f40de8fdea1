/*
 * Owns the back end of one runtime, the list of sources playing through it and the cache of clips
 * by path. Two frame hooks drive it: both push the sources' fields, and the one at the start of
 * the frame then updates the back end. It begins on the silent back end, and OpenDevice swaps in a
 * device while no source exists yet. Sources add and remove themselves through Register and
 * Unregister.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/DeviceAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <fmt/format.h>

namespace Engine
{
AudioSystem::AudioSystem(Runtime& runtime) : _runtime(runtime)
{
    auto silent = std::make_unique<SilentAudioBackend>();
    _silent = silent.get();
    _backend = std::move(silent);
    _beginHook = _runtime.AddHook(Runtime::Phase::BeginFrame,
                                  [this]
                                  {
                                      // Fields go first, so the time Update adds is advanced with
                                      // the current pitch and loop settings.
                                      SyncSources();
                                      _backend->Update(_runtime.Clock().UnscaledDeltaTime());
                                  });
    _endHook = _runtime.AddHook(Runtime::Phase::EndFrame, [this] { SyncSources(); });
}

AudioSystem::~AudioSystem()
{
    // The hooks capture this, so they must be gone before the members they use.
    _runtime.RemoveHook(_beginHook);
    _runtime.RemoveHook(_endHook);
    // Sources that outlive the service (objects outside any scene) must not call back into it.
    for (AudioSource* source : _sources)
        source->Detach();
    _sources.clear();
}

bool AudioSystem::OpenDevice(std::string_view driver)
{
    // A null _silent means a device is already open; the call then succeeds and ignores `driver`.
    if (!_silent) return true;
    if (_backend->Mixer().SourceCount() > 0)
    {
        Log::Warning("Audio: the sound device must be opened before any audio source plays; staying silent");
        return false;
    }
    auto device = std::make_unique<DeviceAudioBackend>();
    if (!device->Open(driver)) return false;
    _backend = std::move(device);
    // The assignment above destroyed the object this pointed to.
    _silent = nullptr;
    return true;
}

bool AudioSystem::TryGetClip(std::string_view path, std::shared_ptr<const AudioClip>& out)
{
    out.reset();
    // Keyed by the normalised path, so "sounds/Win.wav" and "./sounds/Win.wav" share one clip.
    const std::filesystem::path relative = std::filesystem::path(path).lexically_normal();
    // Normalising folds inner steps first: "sounds/../Win.wav" becomes "Win.wav" and passes, while
    // "sounds/../../Win.wav" becomes "../Win.wav" and is refused.
    const bool climbs = !relative.empty() && *relative.begin() == "..";
    if (path.empty() || relative.has_root_path() || climbs)
    {
        Log::Warning(
            fmt::format("Audio clip path '{}' refused: it must name a file below the asset folder", path));
        return false;
    }
    const std::string key = relative.generic_string();
    if (auto it = _clips.find(key); it != _clips.end())
    {
        out = it->second;
        return out != nullptr;
    }
    out = WavDecoder::LoadFile(_assetRoot / relative);
    // Stored even when null, so the lookup above answers a repeated request without touching the
    // disk.
    _clips.emplace(key, out);
    return out != nullptr;
}

void AudioSystem::Register(AudioSource& source)
{
    _sources.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source)
{
    std::erase(_sources, &source);
}

void AudioSystem::SyncSources()
{
    for (AudioSource* source : _sources)
        source->Sync();
}
} // namespace Engine
