#pragma once

#include "engine/camera/CameraPose.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Camera;
class Runtime;
class VirtualCamera;

// Puts the main camera (Camera::Main) where the live virtual camera asks, once a frame in a
// LateFrame hook (Runtime::Service<CameraDirector>(), made by the first virtual camera enabled).
// The live camera is the active-and-enabled virtual camera of highest priority, the last enabled
// among equals. When the live camera changes, the main camera blends from where it is to the new
// one over the new one's blendSeconds of unscaled time, eased with smoothstep, following the target
// if it moves; a change in the middle of a blend starts the next from the pose reached, so nothing
// jumps. The first live camera after none was live (the scene's start) is cut to at once. With no
// live camera, or no main camera, nothing is moved. The main camera's fieldOfView is driven too.
class CameraDirector
{
public:
    explicit CameraDirector(Runtime& runtime);
    ~CameraDirector();
    CameraDirector(const CameraDirector&) = delete;
    CameraDirector& operator=(const CameraDirector&) = delete;

    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);

    // The virtual camera that drove the main camera in the last update; null when none did.
    VirtualCamera* Live() const { return _live.Get(); }
    bool IsBlending() const { return _blending; }

    // One update at unscaled time `now`, seconds (the hook's body).
    void Update(double now);

private:
    struct Entry
    {
        Ref<VirtualCamera> camera;
        std::uint64_t enabledOrder;
    };
    VirtualCamera* PickLive() const;

    Runtime& _runtime;
    std::uint64_t _hook = 0;
    std::vector<Entry> _cameras;
    std::uint64_t _nextOrder = 0;
    Ref<VirtualCamera> _live;
    bool _drove = false;
    bool _blending = false;
    CameraPose _blendFrom;
    double _blendStart = 0.0;
    float _blendSeconds = 0.0f;
};
} // namespace Engine
