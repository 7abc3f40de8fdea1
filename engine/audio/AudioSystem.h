#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine
{
class AudioSource;
class Runtime;
class SilentAudioBackend;

// The audio of one runtime (Runtime::Service<AudioSystem>()): the back end, silent until OpenDevice
// succeeds, and the clips loaded by path below the asset folder, each loaded once and kept for the
// run. Each frame it pushes the AudioSources' fields to the mixer (at the start and end of the
// frame) and, at the start, moves the silent back end on by the frame's real (unscaled) time.
class AudioSystem
{
public:
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioBackend& Backend() { return *_backend; }
    // The silent back end's play records; null once a device is open.
    SilentAudioBackend* Silent() { return _silent; }
    // Switches to the sound device; false (warning) keeps the silent back end. Refused once an
    // audio source exists, since their voices live in the current back end.
    bool OpenDevice(std::string_view driver = {});

    // Folder that clip paths are relative to; "assets" (below the working folder) by default.
    void SetAssetRoot(std::filesystem::path root) { _assetRoot = std::move(root); }
    const std::filesystem::path& AssetRoot() const { return _assetRoot; }
    // The clip at `path` below the asset root ("sounds/Win.wav"), loaded on first request and kept
    // for the run. A path that is absolute or climbs out of the root is refused (warning); a failed
    // load is logged once and then remembered as failed.
    bool TryGetClip(std::string_view path, std::shared_ptr<const AudioClip>& out);
    std::size_t CachedClipCount() const { return _clips.size(); }

private:
    friend class AudioSource;
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void SyncSources();

    Runtime& _runtime;
    std::unique_ptr<AudioBackend> _backend;
    SilentAudioBackend* _silent = nullptr;
    std::filesystem::path _assetRoot = "assets";
    // By normalised path; a null clip marks a path that failed to load.
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> _clips;
    std::vector<AudioSource*> _sources; // unregister themselves when freed
    std::uint64_t _beginHook = 0;
    std::uint64_t _endHook = 0;
};
} // namespace Engine
