/*
 * Picks the live virtual camera and writes its pose into the main camera. Add and Remove maintain
 * the candidates; the hook then runs Update, which calls PickLive, starts a blend or a cut when
 * the choice differs from `_live`, and drives the transform. `_drove` carries over between updates
 * and tells a change of camera from a first one.
 */
#include "engine/camera/CameraDirector.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine
{
namespace
{
// Flat at both ends, so a blend starts and stops gently: 0.25 gives 0.0625 * 2.5 = 0.15625.
float SmoothStep(float t)
{
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

CameraPose PoseOf(const Camera& camera)
{
    return {camera.GetTransform().Position(), camera.GetTransform().Rotation(), camera.fieldOfView};
}
} // namespace

CameraDirector::CameraDirector(Runtime& runtime) : _runtime(runtime)
{
    _cameras.reserve(8);
    // The hook captures `this`, so the destructor has to remove it.
    _hook = runtime.AddHook(Runtime::Phase::LateFrame, [this] { Update(_runtime.Clock().UnscaledTime()); });
}

CameraDirector::~CameraDirector()
{
    _runtime.RemoveHook(_hook);
}

void CameraDirector::Add(VirtualCamera& camera)
{
    // Adding a camera again leaves one entry, now with the newest order.
    Remove(camera);
    _cameras.push_back({Ref<VirtualCamera>(&camera), ++_nextOrder});
}

void CameraDirector::Remove(VirtualCamera& camera)
{
    // Also sweeps out entries whose camera no longer exists.
    std::erase_if(_cameras, [&camera](const Entry& e) { return !e.camera || e.camera == &camera; });
}

VirtualCamera* CameraDirector::PickLive() const
{
    const Entry* best = nullptr;
    for (const Entry& e : _cameras)
    {
        const VirtualCamera* c = e.camera.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        // Order only breaks ties: of two cameras at priority 10, order 5 beats order 3, but a
        // later one at priority 5 loses to both.
        if (!best || c->priority > best->camera->priority ||
            (c->priority == best->camera->priority && e.enabledOrder > best->enabledOrder))
            best = &e;
    }
    return best ? best->camera.Get() : nullptr;
}

void CameraDirector::Update(double now)
{
    const auto* registry = _runtime.TryService<CameraRegistry>();
    Camera* main = registry ? registry->Main() : nullptr;
    VirtualCamera* live = PickLive();
    // Forgetting the state here makes the next live camera a cut, not a blend.
    if (!main || !live)
    {
        _live.Reset();
        _blending = false;
        _drove = false;
        return;
    }
    if (live != _live.Get())
    {
        // Something drove the camera last frame (maybe a camera freed since): blend from where it is.
        _blending = _drove && live->blendSeconds > 0.0f;
        // The main camera still holds the pose last written to it, so in mid-blend this is the
        // pose reached.
        _blendFrom = PoseOf(*main);
        _blendStart = now;
        _blendSeconds = live->blendSeconds;
        _live = Ref<VirtualCamera>(live);
    }

    CameraPose pose = live->Pose();
    if (_blending)
    {
        // Blending requires a positive duration, so this never divides by zero. With 2 seconds,
        // 0.5 s in gives t = 0.25.
        const float t = static_cast<float>((now - _blendStart) / static_cast<double>(_blendSeconds));
        if (t >= 1.0f)
            _blending = false;
        else
            pose = CameraPose::Lerp(_blendFrom, pose, SmoothStep(t));
    }
    Transform& transform = main->GetTransform();
    transform.SetPosition(pose.position);
    transform.SetRotation(pose.rotation);
    main->fieldOfView = pose.fieldOfView;
    _drove = true;
}
} // namespace Engine
