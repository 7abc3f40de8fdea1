/*
 * Checks what a scene hands over for drawing: shapes from colliders and renderers, world labels,
 * and panels that stand outside a canvas. A test sets up objects, calls Build, which steps a frame
 * and gathers the list again, and then reads the shapes, texts or panels. A large table settles
 * which objects give a shape and in which colour; the later tests look at the shape's geometry and
 * at how a child's scale and colour override reach its parent's shape.
 */
#include "engine/animation/Renderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SceneDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldText.h"
#include "tests/engine/render/RenderFixture.h"

#include <functional>

namespace
{
using namespace Engine;

// Two clearly different colours, so a shape that took its colour from the wrong renderer fails the
// comparison.
constexpr Color Red{1, 0, 0, 1};
constexpr Color Green{0, 1, 0, 1};

Engine::Renderer& Look(SceneObject& o, const Color& c)
{
    auto& r = o.AddComponent<Engine::Renderer>();
    r.material.color = c;
    return r;
}

class SceneDrawListTest : public RenderTesting::RenderFixture
{
protected:
    SceneDrawList list;

    // Must be called again after any change to the scene, since the checks read the list as it was
    // last gathered.
    void Build()
    {
        runtime.StepFrame();
        list.Build(runtime);
    }
};

// Which objects become shapes, and in which colour: the board's tiles and buttons carry solid colliders
// and no renderer, the enemies a trigger capsule and a renderer, the cannons a renderer alone, the walls
// a trigger alone.
TEST_F(SceneDrawListTest, DrawsCollidersThatShowAndRenderersWithoutOne)
{
    // An empty drawn list means that the object must give no shape. The order counts, because the
    // shapes are compared index by index.
    struct Case
    {
        const char* what;
        std::function<void(SceneObject&)> build;
        // The kinds and colours drawn, in order.
        std::vector<std::pair<Shape::Kind, Color>> drawn;
    };
    const Case cases[] = {
        {"a solid collider without a renderer takes its layer's colour",
         [](SceneObject& o)
         {
             o.SetLayer(7);
             o.AddComponent<BoxCollider>();
         },
         {{Shape::Kind::Box, SceneDrawList::SolidColor(7)}}},
        {"every other ground cell a shade darker, so neighbouring tiles read apart",
         [](SceneObject& o)
         {
             o.SetLayer(7);
             o.AddComponent<BoxCollider>();
             // With the root on cell (0, 0), the tile at (-1, 0) has an odd coordinate sum and is
             // darkened, while (1, 1) sums to 2 and keeps the plain colour. The negative cell
             // matters: in C++ -1 % 2 is -1, so a parity test that compares the remainder with 1
             // would miss it.
             for (const Vector3 at : {Vector3{-1, 0, 0}, Vector3{1, 0, 1}})
             {
                 SceneObject& tile = o.CreateChild("Tile");
                 tile.GetTransform().SetPosition(at);
                 tile.SetLayer(7);
                 tile.AddComponent<BoxCollider>();
             }
         },
         {{Shape::Kind::Box, SceneDrawList::SolidColor(7)},
          {Shape::Kind::Box,
           {SceneDrawList::SolidColor(7).r * SceneDrawList::CheckerShade,
            SceneDrawList::SolidColor(7).g * SceneDrawList::CheckerShade,
            SceneDrawList::SolidColor(7).b * SceneDrawList::CheckerShade, 1}},
          {Shape::Kind::Box, SceneDrawList::SolidColor(7)}}},
        {"a trigger without a renderer is not drawn",
         [](SceneObject& o) { o.AddComponent<BoxCollider>().isTrigger = true; },
         {}},
        {"a trigger with a renderer is drawn in the renderer's colour",
         [](SceneObject& o)
         {
             o.AddComponent<CapsuleCollider>().isTrigger = true;
             Look(o, Red);
         },
         {{Shape::Kind::Capsule, Red}}},
        {"a collider takes its parent's renderer",
         [](SceneObject& o)
         {
             Look(o, Red);
             // The child is a trigger, which without a renderer would not be drawn, so the
             // parent's renderer decides both that it shows and its colour.
             o.CreateChild("Child").AddComponent<SphereCollider>().isTrigger = true;
         },
         {{Shape::Kind::Sphere, Red}}},
        {"its own renderer wins over the parent's",
         [](SceneObject& o)
         {
             Look(o, Red);
             SceneObject& child = o.CreateChild("Child");
             child.AddComponent<SphereCollider>();
             Look(child, Green);
         },
         {{Shape::Kind::Sphere, Green}}},
        {"a renderer without a collider is a small box",
         [](SceneObject& o) { Look(o, Red); },
         {{Shape::Kind::Box, Red}}},
        {"a renderer below a drawn collider is part of its look",
         [](SceneObject& o)
         {
             o.AddComponent<CapsuleCollider>();
             Look(o, Red);
             // Green must not appear: the capsule already stands for this object, and the child's
             // renderer neither adds a marker box nor lends its material colour.
             Look(o.CreateChild("Body"), Green);
         },
         {{Shape::Kind::Capsule, Red}}},
        {"a renderer below a renderer without a collider is a box of its own",
         [](SceneObject& o)
         {
             Look(o, Red);
             // Unlike the case above, there is no collider whose shape could stand for the child,
             // so both renderers get a marker box, parent first.
             Look(o.CreateChild("Body"), Green);
         },
         {{Shape::Kind::Box, Red}, {Shape::Kind::Box, Green}}},
        {"every collider of an object",
         [](SceneObject& o)
         {
             o.AddComponent<BoxCollider>();
             o.AddComponent<SphereCollider>();
             Look(o, Red);
         },
         {{Shape::Kind::Box, Red}, {Shape::Kind::Sphere, Red}}},
        {"a disabled collider is not drawn, nor is a disabled renderer's box",
         [](SceneObject& o)
         {
             // The two halves are separate: the root has a disabled collider and no renderer, the
             // child a disabled renderer and no collider. Either one showing would make the list
             // non-empty.
             o.AddComponent<BoxCollider>().SetEnabled(false);
             o.CreateChild("Marker").AddComponent<Engine::Renderer>().SetEnabled(false);
         },
         {}},
        {"an inactive object is not drawn",
         [](SceneObject& o)
         {
             SceneObject& child = o.CreateChild("Hidden");
             child.AddComponent<BoxCollider>();
             Look(child, Red);
             child.SetActive(false);
         },
         {}},
        {"nothing below a canvas",
         [](SceneObject& o)
         {
             o.AddComponent<Canvas>();
             SceneObject& child = o.CreateChild("Child");
             // This collider and renderer would give a red box anywhere else; the canvas on the
             // parent is what keeps them out.
             child.AddComponent<BoxCollider>();
             Look(child, Red);
         },
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SceneObject& root = scene.CreateObject("Case");
        c.build(root);
        Build();
        // A wrong count ends the whole test here, so the remaining cases do not run; going on
        // would index past the end of the shorter list.
        ASSERT_EQ(list.Shapes().size(), c.drawn.size());
        for (std::size_t i = 0; i < c.drawn.size(); ++i)
        {
            EXPECT_EQ(list.Shapes()[i].shape.kind, c.drawn[i].first) << i;
            EXPECT_EQ(list.Shapes()[i].color, c.drawn[i].second) << i;
        }
        // The cases share one scene, so this root has to be gone before the next one is built, or
        // its shapes would be counted there too.
        Destroy(root);
        runtime.StepFrame();
    }
}

TEST_F(SceneDrawListTest, AMarkerBoxSitsOnItsObjectTurnedAndScaledWithIt)
{
    SceneObject& o = scene.CreateObject("Cannon");
    o.GetTransform().SetPosition({1, 2, 3});
    o.GetTransform().SetEulerAngles({0, 90, 0});
    o.GetTransform().SetLocalScale({2, 1, 1});
    Look(o, Red);
    Build();
    ASSERT_EQ(list.Shapes().size(), 1u);
    const Shape& box = list.Shapes()[0].shape;
    EXPECT_EQ(box.center, (Vector3{1, 2, 3}));
    // MarkerEdge is the full edge and the shape stores half extents. The local scale of 2 along x
    // doubles that extent to 2h, measured along the box's own turned axis, while y stays at h.
    const float h = SceneDrawList::MarkerEdge * 0.5f;
    EXPECT_FLOAT_EQ(box.halfExtents.x, 2 * h);
    EXPECT_FLOAT_EQ(box.halfExtents.y, h);
    EXPECT_NEAR(box.axisX.z, -1.0f, 1e-5f); // turned a quarter about y: local x points to world -z
}

// An enemy: a capsule and a renderer on the root, its body a renderer-only child that a hit squashes
// and may flash.
TEST_F(SceneDrawListTest, TheLookPartsSquashAndFlashShowOnTheShapeItBelongsTo)
{
    SceneObject& enemy = scene.CreateObject("Enemy");
    enemy.GetTransform().SetPosition({0, 0, 5});
    enemy.GetTransform().SetEulerAngles({0, 180, 0});
    auto& capsule = enemy.AddComponent<CapsuleCollider>();
    capsule.center = {0, 1, 0};
    capsule.radius = 0.5f;
    capsule.height = 2.0f;
    Look(enemy, Red);
    SceneObject& body = enemy.CreateChild("Body");
    body.GetTransform().SetLocalPosition({0, 1, 0});
    Engine::Renderer& bodyLook = Look(body, Red);
    Build();
    ASSERT_EQ(list.Shapes().size(), 1u);
    // A copy, not a reference, because the next Build gathers the list anew and the resting shape
    // is still needed for the final comparison.
    const Shape atRest = list.Shapes()[0].shape;
    EXPECT_FLOAT_EQ(atRest.radius, 0.5f);

    // Uneven on purpose. Across the capsule the scales are 1.5 and 1.2, and the larger gives a
    // radius of 0.5 * 1.5 = 0.75. Along it, the half segment is 2 / 2 - 0.5 = 0.5, which 0.5
    // shrinks to 0.25, so the ends lie at 1 - 0.25 and 1 + 0.25.
    body.GetTransform().SetLocalScale({1.5f, 0.5f, 1.2f});
    // The returned number identifies this override and is needed later to clear it.
    const std::uint32_t flash = bodyLook.SetColorOverride(Green);
    Build();
    ASSERT_EQ(list.Shapes().size(), 1u);
    const Shape squashed = list.Shapes()[0].shape;
    EXPECT_FLOAT_EQ(squashed.radius, 0.75f) << "the larger scale across the capsule";
    EXPECT_NEAR(squashed.segmentA.y, 0.75f, 1e-5f) << "the half segment of 0.5 halved about the body at 1";
    EXPECT_NEAR(squashed.segmentB.y, 1.25f, 1e-5f);
    // Scaling happens about the body's place, so the depth stays 5; scaling about the world origin
    // by 1.2 would move it to 6.
    EXPECT_NEAR(squashed.center.z, 5.0f, 1e-5f);
    // The override on the child does reach the shape, although a child's plain material colour
    // does not, as the table's green body shows.
    EXPECT_EQ(list.Shapes()[0].color, Green);

    bodyLook.ClearMaterialOverride(flash);
    body.GetTransform().SetLocalScale(Vector3::One());
    Build();
    // Compared exactly: the squash must leave no trace once the scale is back to one, so it may
    // not build up from one Build to the next.
    EXPECT_EQ(list.Shapes()[0].shape.radius, atRest.radius);
    EXPECT_EQ(list.Shapes()[0].shape.segmentA, atRest.segmentA);
    EXPECT_EQ(list.Shapes()[0].color, Red);
}

TEST_F(SceneDrawListTest, GathersWorldLabelsAndPanelsOutsideCanvasesOnly)
{
    SceneObject& enemy = scene.CreateObject("Enemy");
    enemy.AddComponent<WorldText>();
    SceneObject& bar = enemy.CreateChild("Bar");
    bar.AddComponent<RectTransform>();
    bar.AddComponent<Image>();
    SceneObject& fill = bar.CreateChild("Fill");
    fill.AddComponent<RectTransform>();
    fill.AddComponent<Image>();
    SceneObject& hud = scene.CreateObject("Hud");
    hud.AddComponent<Canvas>();
    // Has a RectTransform like the bar, but its canvas ancestor keeps it from becoming a panel.
    hud.CreateChild("Label").AddComponent<RectTransform>();
    SceneObject& off = scene.CreateObject("Off");
    off.AddComponent<WorldText>().SetEnabled(false);
    Build();
    ASSERT_EQ(list.Texts().size(), 1u);
    // Compares addresses, so it must be the enemy object itself and not an equal one.
    EXPECT_EQ(&list.Texts()[0]->Owner(), &enemy);
    ASSERT_EQ(list.Panels().size(), 1u)
        << "the fill belongs to the bar's panel; the canvas's label to the screen";
    EXPECT_EQ(list.Panels()[0], &bar);
}
} // namespace
