#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine
{
class RectTransform;
class SceneObject;
} // namespace Engine

namespace Kestrune::App
{
// Where a finger goes to touch something on the screen: pixels of the runtime Input's screen, origin at
// the bottom-left corner, y up. World points are seen through the main camera as it is at the call; the
// camera may move (the top view blends in), so ask again each frame rather than keeping a point.
class ScreenTargets
{
public:
    // A world point through the main camera. False without a main camera or when the point is behind it.
    static bool TryGetWorldPoint(const Engine::Vector3& world, Engine::Vector2& screen);
    // The centre of an interface rectangle on the screen.
    static Engine::Vector2 RectCenter(const Engine::RectTransform& rect);
    // An interface object's rectangle centre, or else a world object's position through the main camera.
    static bool TryGetObjectPoint(const Engine::SceneObject& object, Engine::Vector2& screen);
    // Where the main camera's ray through a screen point meets the board plane y = 0. False without a
    // main camera, or when the ray runs parallel to the plane or away from it.
    static bool TryGetBoardPoint(Engine::Vector2 screen, Engine::Vector3& world);
    // Whether a screen point lies on the screen, at least `margin` pixels inside every edge.
    static bool IsOnScreen(Engine::Vector2 screen, float margin = 0.0f);
};
} // namespace Kestrune::App
