#pragma once

#include "engine/math/Vector3.h"

namespace Engine
{
class SceneObject;
}

namespace Loomwork::Modules::AnimationSystem
{
// The position of an object as the player sees it: for an interface element (a rectangle below a
// canvas) its drawn pivot in screen pixels, with the Transform's world z; for any other object its
// world position. Below a canvas the engine lays elements out by their rectangles and ignores the
// Transform's position, so code that moves "the position" of an element goes through here.
class ScreenPosition
{
public:
    static Engine::Vector3 Get(const Engine::SceneObject& object);
    // For an element: moves its anchored position so the pivot is drawn at (x, y) and sets the
    // Transform's world z; for any other object: sets the world position.
    static void Set(Engine::SceneObject& object, const Engine::Vector3& position);
};
} // namespace Loomwork::Modules::AnimationSystem
