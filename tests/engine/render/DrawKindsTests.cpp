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
#include <utility>

namespace
{
using namespace Engine;

// A type of the caller's own deriving from a drawn one keeps the base's role.
class TintedRenderer : public Engine::Renderer
{
};

// Plain components of as many distinct types as asked, to fill the remembered table.
template <int N> class Filler : public Component
{
};

using DrawKindsTest = RenderTesting::RenderFixture;

TEST_F(DrawKindsTest, RolesFollowTheDynamicTypeAndStayTheSameWhenAskedAgain)
{
    struct Case
    {
        const char* what;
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
        EXPECT_EQ(DrawKinds::Of(component), c.roles);
        EXPECT_EQ(DrawKinds::As<Collider>(component) != nullptr,
                  dynamic_cast<Collider*>(&component) != nullptr);
        if (const auto* r = DrawKinds::As<Engine::Renderer>(component))
        {
            EXPECT_EQ(r, dynamic_cast<Engine::Renderer*>(&component));
        }
    }
}

// Past the table's size every answer is still right (worked out each time).
TEST_F(DrawKindsTest, TypesBeyondTheTableAreStillAnswered)
{
    SceneObject& object = scene.CreateObject("many");
    [&]<int... I>(std::integer_sequence<int, I...>)
    {
        (object.AddComponent<Filler<I>>(), ...);
    }
    (std::make_integer_sequence<int, DrawKinds::Capacity + 2>{});
    auto& box = object.AddComponent<BoxCollider>();
    auto& text = object.AddComponent<WorldText>();
    for (const auto& c : object.Components())
    {
        if (c.get() != &box && c.get() != &text && c.get() != &object.GetTransform())
        {
            EXPECT_EQ(DrawKinds::Of(*c), 0u);
        }
    }
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(DrawKinds::As<Collider>(box), &box);
        EXPECT_EQ(DrawKinds::As<WorldText>(text), &text);
        EXPECT_EQ(DrawKinds::As<WorldText>(box), nullptr);
    }
}
} // namespace
