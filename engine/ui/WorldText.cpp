/*
 * Registers the label's editable fields and derives its world position, em height and
 * camera-facing rotation from transforms on each call, caching nothing.
 */
#include "engine/ui/WorldText.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
const auto registration = ComponentType<WorldText>("WorldText")
                              .Field("text", &WorldText::text)
                              .Field("fontSize", &WorldText::fontSize)
                              .Field("characterSize", &WorldText::characterSize)
                              .Field("color", &WorldText::color)
                              .Field("alignment", &WorldText::alignment);
}

Vector3 WorldText::WorldPosition() const
{
    return GetTransform().Position();
}

float WorldText::WorldEmHeight() const
{
    const Vector3 s = GetTransform().LossyScale();
    return static_cast<float>(std::max(fontSize, 0)) * characterSize * std::fabs(s.y);
}

Quaternion WorldText::FacingRotation(const Transform& camera)
{
    return camera.Rotation();
}
} // namespace Engine
