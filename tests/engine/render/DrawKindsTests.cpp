/*
 * Checks which drawing roles a component is given, from its real type rather than the type of the
 * reference it is seen through. A table pairs a way of adding a component with the role bits
 * expected of it, and one loop runs the table against the fixture's scene. The typed lookup is
 * then compared with dynamic_cast.
 */
#include "engine/animation/Renderer.h"
#include "engine/effects/particles/ParticleEmitter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/DrawKinds.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/ui/WorldText.h"
#include "tests/engine/render/RenderFixture.h"

#include <functional>

namespace
{
using namespace Engine;

// A type of the caller's own deriving from a drawn one keeps the base's role.
class TintedRenderer : public Engine::Renderer
{
};

using DrawKindsTest = RenderTesting::RenderFixture;

TEST_F(DrawKindsTest, RolesFollowTheDynamicTypeAndStayTheSameWhenAskedAgain)
{
    struct Case
    {
        const char* what;
        // Returns the base reference, so the concrete type is hidden from the checks. The lambdas
        // spell out the reference return type because deduction would drop it.
        std::function<Component&(SceneObject&)> add;
        std::uint32_t roles;
    };
    const Case cases[] = {
        {"box collider", [](SceneObject& o) -> Component& { return o.AddComponent<BoxCollider>(); },
         DrawKinds::ColliderBit},
        {"sphere collider", [](SceneObject& o) -> Component& { return o.AddComponent<SphereCollider>(); },
         DrawKinds::ColliderBit},
        {"capsule collider", [](SceneObject& o) -> Component& { return o.AddComponent<CapsuleCollider>(); },
         DrawKinds::ColliderBit},
        {"renderer", [](SceneObject& o) -> Component& { return o.AddComponent<Engine::Renderer>(); },
         DrawKinds::RendererBit},
        {"derived renderer", [](SceneObject& o) -> Component& { return o.AddComponent<TintedRenderer>(); },
         DrawKinds::RendererBit},
        {"mesh renderer", [](SceneObject& o) -> Component& { return o.AddComponent<MeshRenderer>(); },
         DrawKinds::MeshBit},
        {"world text", [](SceneObject& o) -> Component& { return o.AddComponent<WorldText>(); },
         DrawKinds::TextBit},
        {"particle emitter", [](SceneObject& o) -> Component& { return o.AddComponent<ParticleEmitter>(); },
         DrawKinds::EmitterBit},
        {"rigidbody (no drawn role)",
         [](SceneObject& o) -> Component& { return o.AddComponent<Rigidbody>(); }, 0u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SceneObject& object = scene.CreateObject(c.what);
        Component& component = c.add(object);
        EXPECT_EQ(DrawKinds::Of(component), c.roles);
        // Asked a second time on purpose: an answer that changed after the first call would fail
        // here.
        EXPECT_EQ(DrawKinds::Of(component), c.roles);
        EXPECT_EQ(DrawKinds::As<Collider>(component) != nullptr,
                  dynamic_cast<Collider*>(&component) != nullptr);
        // Where As yields a pointer it must equal the one from dynamic_cast. A component that is
        // not a Renderer makes the cast null, so a wrong match fails too.
        if (const auto* r = DrawKinds::As<Engine::Renderer>(component))
        {
            EXPECT_EQ(r, dynamic_cast<Engine::Renderer*>(&component));
        }
    }
}
} // namespace
