/*
 * Reads and writes an object's position in one of two spaces, screen pixels or world units. Get
 * and Set both let Element choose, so a value from Get can be passed back to Set while the object
 * stays on the same side of that choice.
 */
#include "ui/animation/ScreenPosition.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Loomwork::Modules::AnimationSystem
{
namespace
{
Engine::RectTransform* Element(const Engine::SceneObject& object)
{
    Engine::RectTransform* rect = object.GetComponent<Engine::RectTransform>();
    // A rectangle without a root canvas counts as an ordinary object and is placed by its world
    // position.
    return rect && rect->RootCanvas() ? rect : nullptr;
}
} // namespace

Engine::Vector3 ScreenPosition::Get(const Engine::SceneObject& object)
{
    const Engine::Transform& transform = object.GetTransform();
    if (const Engine::RectTransform* rect = Element(object))
    {
        const Engine::Vector2 pivot = rect->ScreenPivot();
        return {pivot.x, pivot.y, transform.Position().z};
    }
    return transform.Position();
}

void ScreenPosition::Set(Engine::SceneObject& object, const Engine::Vector3& position)
{
    Engine::Transform& transform = object.GetTransform();
    if (Engine::RectTransform* rect = Element(object))
    {
        rect->SetScreenPivot({position.x, position.y});
        // Read after the pivot has moved, so that writing z keeps the x and y of that moment.
        Engine::Vector3 world = transform.Position();
        if (world.z != position.z)
        {
            world.z = position.z;
            transform.SetPosition(world);
        }
        return;
    }
    transform.SetPosition(position);
}
} // namespace Loomwork::Modules::AnimationSystem
