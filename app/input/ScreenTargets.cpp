/*
 * Converts between the world, interface rectangles and screen pixels for code that plays by touch.
 * It keeps no state: each call asks for the main camera or the current runtime's input again, and
 * reports false when what it needs is absent.
 */
#include "app/input/ScreenTargets.h"

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Kestrune::App
{
bool ScreenTargets::TryGetWorldPoint(const Engine::Vector3& world, Engine::Vector2& screen)
{
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return false;
    const Engine::Vector3 s = camera->WorldToScreenPoint(world);
    // Written as a negation so that a NaN depth is refused too.
    if (!(s.z > 0.0f)) return false;
    screen = {s.x, s.y};
    return true;
}

Engine::Vector2 ScreenTargets::RectCenter(const Engine::RectTransform& rect)
{
    return rect.ScreenRect().Center();
}

bool ScreenTargets::TryGetObjectPoint(const Engine::SceneObject& object, Engine::Vector2& screen)
{
    if (const Engine::RectTransform* rect = object.GetComponent<Engine::RectTransform>())
    {
        screen = RectCenter(*rect);
        return true;
    }
    return TryGetWorldPoint(object.GetTransform().Position(), screen);
}

bool ScreenTargets::TryGetBoardPoint(Engine::Vector2 screen, Engine::Vector3& world)
{
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return false;
    const Engine::Ray ray = camera->ScreenPointToRay(screen);
    // A ray this level would divide by almost zero below.
    if (std::fabs(ray.direction.y) < Engine::Mathf::Epsilon) return false;
    // Solves origin.y + distance * direction.y = 0: from height 10 with direction.y -0.5 the
    // distance is 20. A negative result means the plane lies behind the ray's start.
    const float distance = -ray.origin.y / ray.direction.y;
    if (distance < 0.0f) return false;
    world = ray.GetPoint(distance);
    return true;
}

bool ScreenTargets::IsOnScreen(Engine::Vector2 screen, float margin)
{
    if (!Engine::Runtime::HasCurrent()) return false;
    const Engine::Input* input = Engine::Runtime::Current().TryService<Engine::Input>();
    if (!input) return false;
    const Engine::Vector2 size = input->ScreenSize();
    // Both limits are included: with margin 8 on a screen 1080 wide, x may run from 8 to 1072.
    return screen.x >= margin && screen.y >= margin && screen.x <= size.x - margin &&
           screen.y <= size.y - margin;
}
} // namespace Kestrune::App
