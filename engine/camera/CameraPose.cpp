/*
 * Mixes two camera poses, clamping t once up front so the unclamped field-of-view step stays in
 * range too.
 */
#include "engine/camera/CameraPose.h"

#include "engine/math/Mathf.h"

namespace Engine
{
CameraPose CameraPose::Lerp(const CameraPose& from, const CameraPose& to, float t)
{
    t = Mathf::Clamp01(t);
    return {Vector3::Lerp(from.position, to.position, t), Quaternion::Slerp(from.rotation, to.rotation, t),
            Mathf::LerpUnclamped(from.fieldOfView, to.fieldOfView, t)};
}
} // namespace Engine
