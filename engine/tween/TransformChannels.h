#pragma once

#include "engine/tween/TweenChannel.h"

namespace Engine
{
// The tweenable properties of a Transform. Positions are in world units, rotations are given in
// Euler degrees and move by the shortest path (quaternion slerp), scales are local. Relative
// amounts and punches of a rotation turn the object about its own axes.
struct TransformChannels
{
    static const TweenChannel Position;
    static const TweenChannel PositionX;
    static const TweenChannel PositionY;
    static const TweenChannel PositionZ;
    static const TweenChannel LocalPosition;
    static const TweenChannel LocalPositionX;
    static const TweenChannel LocalPositionY;
    static const TweenChannel LocalPositionZ;
    static const TweenChannel Rotation;
    static const TweenChannel LocalRotation;
    static const TweenChannel LocalScale;
    static const TweenChannel LocalScaleX;
    static const TweenChannel LocalScaleY;
    static const TweenChannel LocalScaleZ;
};
} // namespace Engine
