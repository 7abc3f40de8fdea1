/*
 * Draws small scenes into an offscreen target and checks the pixels that come out. The fixture
 * builds a box and an interface canvas; a test changes the scene, steps the runtime where objects
 * were added, draws, reads the target back and then samples points. World positions are turned
 * into pixels through the fixture's Seen, so the expectations follow the camera. Other tests look
 * at the renderer's own counters, at allocations, and at what is logged when it cannot work
 * normally.
 */
#include "engine/animation/Renderer.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/TextCache.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/AllocationCounter.h"

#include <set>

namespace
{
using namespace Engine;
using RenderTesting::Describe;
using RenderTesting::Near;
using RenderTesting::Offscreen;

// The scene of the fixture with a red box at the origin, and an interface canvas whose units are the
// game's pixels holding a blue image at (20, 30) of 60 x 40 and a white text over a black image.
class FrameRendererTest : public RenderTesting::RenderFixture
{
protected:
    // These point at objects and components that live in the scene; SetUp fills them in again for
    // each test.
    SceneObject* box = nullptr;
    Engine::Renderer* look = nullptr;
    Image* image = nullptr;
    Text* label = nullptr;

    void SetUp() override
    {
        // Must run first: the lines below already create objects in the fixture's scene.
        RenderFixture::SetUp();
        box = &scene.CreateObject("Box");
        box->AddComponent<BoxCollider>();
        look = &box->AddComponent<Engine::Renderer>();
        look->material.color = {1, 0, 0, 1};

        SceneObject& canvasObject = scene.CreateObject("Interface");
        canvasObject.AddComponent<Canvas>().referenceResolution = {GameWidth, GameHeight};
        image = &Element(canvasObject, "Image", 20, 30, 60, 40).AddComponent<Image>();
        image->color = {0, 0, 1, 1};
        SceneObject& panel = Element(canvasObject, "Panel", 20, 200, 160, 60);
        panel.AddComponent<Image>().color = Color::Black();
        // Same size as the panel and at offset zero, so the label's rectangle is the panel's: x 20
        // to 180 and y 200 to 260 from the bottom.
        label = &Element(panel, "Label", 0, 0, 160, 60).AddComponent<Text>();
        label->text = "Kestrune";
        label->fontSize = 30;
        label->color = Color::White();
        runtime.StepFrame();
    }

    // A child of `parent` covering (x, y, w, h) of it, from its bottom-left corner.
    static SceneObject& Element(SceneObject& parent, const std::string& name, float x, float y, float w,
                                float h)
    {
        SceneObject& o = parent.CreateChild(name);
        auto& rect = o.AddComponent<RectTransform>();
        // With both anchors on one point, sizeDelta is the size itself, and with the pivot at the
        // corner too, the position is that of the bottom-left corner. The image at (20, 30) of 60
        // x 40 thus covers x 20 to 80 and y 30 to 70.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = {x, y};
        rect.sizeDelta = {w, h};
        return o;
    }
};

TEST_F(FrameRendererTest, DrawsTheBoxInTheColourItsRendererDrawsNow)
{
    Offscreen out(GameWidth, GameHeight);
    FrameRenderer renderer(out.Renderer());
    ASSERT_TRUE(renderer.Ok());
    const SDL_Point centre = Seen({0, 0, 0});
    const SDL_Point corner{2, 2};
    struct Step
    {
        const char* what;
        std::function<void()> change;
        bool red;
    };
    // Carries the override's handle from the flash step to the step that clears it, so the steps
    // depend on their order.
    std::uint32_t flash = 0;
    const Step steps[] = {
        {"its own material", [] {}, true},
        {"a colour flash",
         [&] {
             flash = look->SetColorOverride({0, 1, 0, 1});
         },
         false},
        {"the flash ended", [&] { look->ClearMaterialOverride(flash); }, true},
        {"a death look",
         [&] {
             // Green like the flash. The red step in between proves the override is gone, so green
             // here has to come from the shared material.
             look->SetSharedMaterial({"Dead", {0, 1, 0, 1}});
         },
         false},
    };
    for (const Step& step : steps)
    {
        // No frame is stepped between the change and the draw, and one renderer serves all steps,
        // so a colour remembered from an earlier draw would show up here.
        step.change();
        renderer.Draw(runtime, GameWidth, GameHeight);
        out.Read();
        const SDL_Color c = out.At(centre.x, centre.y);
        // Lit faces keep at least the ambient share of the colour.
        if (step.red)
            EXPECT_TRUE(c.r > 110 && c.g < 10 && c.b < 10) << step.what << ": " << Describe(c);
        else
            EXPECT_TRUE(c.g > 110 && c.r < 10 && c.b < 10) << step.what << ": " << Describe(c);
        // The background is held as floats from 0 to 1 while pixels are bytes, hence the scaling
        // and rounding: 0.5 becomes 127.5 and then 128.
        const Color bg = renderer.backgroundColor;
        EXPECT_TRUE(Near(out.At(corner.x, corner.y), static_cast<int>(std::lround(bg.r * 255)),
                         static_cast<int>(std::lround(bg.g * 255)),
                         static_cast<int>(std::lround(bg.b * 255))))
            << step.what << ": the background at the corner is " << Describe(out.At(corner.x, corner.y));
    }
    // Four draws have been made and the count is still one, so it covers the latest draw and is
    // not a running total.
    EXPECT_EQ(renderer.ShapesDrawn(), 1u);
}

// Objects drawn by meshes (which this path cannot draw) show one stand-in shape per mesh in the
// mesh's colour, so the drawing benchmark compares like with like.
TEST_F(FrameRendererTest, AMeshObjectShowsItsStandInShapeInTheMeshColour)
{
    struct Case
    {
        const char* what;
        MeshShape mesh;
        Vector3 size;
        Vector3 rotation;
        // Both offsets are passed to Seen as world positions, which works because the prop stands
        // at the origin.
        Vector3 inside;  // from the mesh's centre: drawn
        Vector3 outside; // from the mesh's centre: background
    };
    // The points are picked so a wrong shape fails. The sphere's largest diameter is 1.2, a radius
    // of 0.6: 0.5 is inside and 0.75 outside, while the x size of 0.6 would leave 0.5 uncovered.
    // The rounded box has half sizes 1 and 0.25, so 0.9 along x is inside and 0.4 along y outside.
    // The turned capsule swaps the axes of the upright one. The plane is tipped by 90 degrees to
    // face the camera, with half sizes 0.75 and 0.5.
    const Case cases[] = {
        {"a sphere takes its largest diameter",
         MeshShape::Sphere,
         {0.6f, 1.2f, 0.6f},
         {},
         {0.5f, 0, 0},
         {0.75f, 0, 0}},
        {"a capsule stands along the object's up axis",
         MeshShape::Capsule,
         {1, 1, 1},
         {},
         {0, 0.85f, 0},
         {0.7f, 0, 0}},
        {"a turned capsule turns with it",
         MeshShape::Capsule,
         {1, 1, 1},
         {0, 0, 90},
         {0.85f, 0, 0},
         {0, 0.7f, 0}},
        {"a rounded box is a box of its size",
         MeshShape::RoundedBox,
         {2, 0.5f, 1},
         {},
         {0.9f, 0, 0},
         {0, 0.4f, 0}},
        {"a plane is a thin box", MeshShape::Plane, {1.5f, 1, 1}, {-90, 0, 0}, {0.6f, 0.4f, 0}, {0.9f, 0, 0}},
    };
    // The fixture's box sits at the origin as well; left active, it would overlap the props and
    // raise the shape count to two.
    box->SetActive(false);
    Offscreen out(GameWidth, GameHeight);
    FrameRenderer renderer(out.Renderer());
    const Color bg = renderer.backgroundColor;
    const auto background = [&](SDL_Color c)
    {
        return Near(c, static_cast<int>(std::lround(bg.r * 255)), static_cast<int>(std::lround(bg.g * 255)),
                    static_cast<int>(std::lround(bg.b * 255)));
    };
    for (const Case& c : cases)
    {
        SceneObject& prop = scene.CreateObject("Prop");
        prop.GetTransform().SetPosition({0, 0, 0});
        prop.GetTransform().SetRotation(Quaternion::Euler(c.rotation.x, c.rotation.y, c.rotation.z));
        auto& mesh = prop.AddComponent<MeshRenderer>();
        mesh.mesh = c.mesh;
        mesh.size = c.size;
        mesh.tint = {0.1f, 0.9f, 0.2f, 1};
        runtime.StepFrame();
        renderer.Draw(runtime, GameWidth, GameHeight);
        out.Read();
        const SDL_Point in = Seen(c.inside);
        const SDL_Point off = Seen(c.outside);
        const SDL_Color drawn = out.At(in.x, in.y);
        // Compares channels as well as brightness, because shading scales them together: a tint of
        // 0.9 green to 0.2 blue keeps its ratio of 4.5 on a darker face.
        EXPECT_TRUE(drawn.g > 100 && drawn.g > 2 * drawn.r && drawn.g > 2 * drawn.b)
            << c.what << ": " << Describe(drawn);
        EXPECT_TRUE(background(out.At(off.x, off.y))) << c.what << ": " << Describe(out.At(off.x, off.y));
        EXPECT_EQ(renderer.ShapesDrawn(), 1u) << c.what;
        // Leaves the scene as the case found it. A leftover prop would overlap the next one and
        // break the count of one shape.
        Destroy(prop);
        runtime.StepFrame();
    }
}

TEST_F(FrameRendererTest, TheNearerOfTwoOverlappingShapesCoversTheOtherWhateverTheirSceneOrder)
{
    // The fixture's box stays at the origin, between the two new ones. In black it cannot be
    // mistaken for the blue or the red box.
    look->material.color = Color::Black();
    Offscreen out(GameWidth, GameHeight);
    FrameRenderer renderer(out.Renderer());
    const SDL_Point centre = Seen({0, 0, 0});
    // Runs both creation orders: a renderer that simply painted in scene order would get one of
    // them wrong.
    for (const bool nearFirst : {true, false})
    {
        SceneObject& a = scene.CreateObject("A");
        SceneObject& b = scene.CreateObject("B");
        SceneObject& nearer = nearFirst ? a : b;
        SceneObject& farther = nearFirst ? b : a;
        nearer.GetTransform().SetPosition({0, 0, -2});
        nearer.AddComponent<BoxCollider>();
        nearer.AddComponent<Engine::Renderer>().material.color = {0, 0, 1, 1};
        farther.GetTransform().SetPosition({0, 0, 2});
        // Centred at z 2 and 1 deep, its front face lies at z 1.5 and reaches 2 units to each
        // side, so the side point sampled below at x 1.4 is on that face.
        farther.AddComponent<BoxCollider>().size = {4, 4, 1};
        farther.AddComponent<Engine::Renderer>().material.color = {1, 0, 0, 1};
        runtime.StepFrame();

        renderer.Draw(runtime, GameWidth, GameHeight);
        out.Read();
        const SDL_Color c = out.At(centre.x, centre.y);
        EXPECT_TRUE(c.b > 110 && c.r < 10) << (nearFirst ? "near first: " : "far first: ") << Describe(c);
        // The far box shows around the near one.
        const SDL_Point side = Seen({1.4f, 0, 1.5f});
        EXPECT_GT(out.At(side.x, side.y).r, 110) << Describe(out.At(side.x, side.y));
        Destroy(a);
        Destroy(b);
        runtime.StepFrame();
    }
}

TEST_F(FrameRendererTest, ShapesBehindTheCameraAreNotDrawn)
{
    // Puts the scene's one shape behind the camera. The canvas is still there to be drawn, so both
    // counters staying at zero also shows that they leave the interface out.
    box->GetTransform().SetPosition({0, 0, -20});
    Offscreen out(GameWidth, GameHeight);
    FrameRenderer renderer(out.Renderer());
    renderer.Draw(runtime, GameWidth, GameHeight);
    EXPECT_EQ(renderer.ShapesDrawn(), 0u);
    EXPECT_EQ(renderer.TrianglesDrawn(), 0u);
}

// The interface is laid out in the game's 200 x 300 pixels and fitted into outputs of other sizes.
TEST_F(FrameRendererTest, InterfaceImagesFillTheirRectanglesFittedIntoTheOutput)
{
    struct Case
    {
        int width;
        int height;
        // Output pixels per game pixel, and the game area's top-left corner.
        float scale;
        int left;
        int top;
    };
    // The scale is the smaller of the two ratios, and the spare room is split evenly. For 400 x
    // 300 the ratios are 2 and 1, so the scale is 1 and (400 - 200) / 2 leaves 100 on the left.
    // For 200 x 600 the same gives 150 at the top.
    const Case cases[] = {
        {200, 300, 1.0f, 0, 0},   // one to one
        {100, 150, 0.5f, 0, 0},   // scaled down, same aspect
        {400, 300, 1.0f, 100, 0}, // wider: bars left and right
        {200, 600, 1.0f, 0, 150}, // taller: bars above and below
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Offscreen out(c.width, c.height);
        FrameRenderer renderer(out.Renderer());
        renderer.Draw(runtime, c.width, c.height);
        out.Read();
        // The image covers game x 20..80 and y 30..70 from the bottom.
        const auto at = [&](float gx, float gyFromBottom)
        {
            // Interface y grows upwards but output rows grow downwards, so y is flipped before
            // scaling. In the 100 x 150 output, game point (22, 32) lands at x 11 and row (300 -
            // 32) * 0.5 = 134.
            return out.At(c.left + static_cast<int>(gx * c.scale),
                          c.top +
                              static_cast<int>((static_cast<float>(GameHeight) - gyFromBottom) * c.scale));
        };
        // Two points just inside opposite corners, then two just past the right and top edges, pin
        // down both position and size: x 78 is in and 84 out, y 68 is in and 74 out.
        EXPECT_TRUE(Near(at(22, 32), 0, 0, 255)) << Describe(at(22, 32));
        EXPECT_TRUE(Near(at(78, 68), 0, 0, 255)) << Describe(at(78, 68));
        EXPECT_FALSE(Near(at(84, 50), 0, 0, 255)) << Describe(at(84, 50));
        EXPECT_FALSE(Near(at(50, 74), 0, 0, 255)) << Describe(at(50, 74));
        // Without an offset there are no bars, and the pixel at (1, 1) belongs to the game's own
        // picture.
        if (c.left > 0 || c.top > 0)
        {
            EXPECT_TRUE(Near(out.At(1, 1), 0, 0, 0)) << "letterbox: " << Describe(out.At(1, 1));
        }
    }
}

TEST_F(FrameRendererTest, TextIsDrawnInItsColourInsideItsRectangle)
{
    Offscreen out(GameWidth, GameHeight);
    FrameRenderer renderer(out.Renderer());
    renderer.Draw(runtime, GameWidth, GameHeight);
    out.Read();
    // The label covers the black panel at game y 200..260 from the bottom: rows 40..100 from the top.
    int white = 0;
    int black = 0;
    std::set<int> shades;
    for (int y = 40; y < 100; ++y)
        for (int x = 20; x < 180; ++x)
        {
            const SDL_Color c = out.At(x, y);
            // Near gives a bool, which adds 0 or 1. White has the wider tolerance, so nearly white
            // glyph pixels count as ink too.
            white += Near(c, 255, 255, 255, 40);
            black += Near(c, 0, 0, 0, 10);
            shades.insert(c.r);
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(black, 100);
    // Hard edges would give little more than two shades. One channel is enough, since blends of
    // white and black are grey.
    EXPECT_GT(shades.size(), 8u) << "glyph edges are smoothed";
    // Centred: as much ink left of the middle as right of it, roughly.
    int left = 0;
    int right = 0;
    for (int y = 40; y < 100; ++y)
        for (int x = 20; x < 180; ++x)
            (x < 100 ? left : right) += Near(out.At(x, y), 255, 255, 255, 40);
    // The middle of x 20 to 180 is 100. The allowed difference is a quarter of all the ink: with
    // 400 white pixels, 150 against 250 still passes.
    EXPECT_NEAR(left, right, (left + right) / 4);
}

TEST_F(FrameRendererTest, WorldLabelsAndPanelsAreDrawnWhereTheCameraSeesThem)
{
    SceneObject& tag = scene.CreateObject("Tag");
    tag.GetTransform().SetPosition({2, -4, 0});
    auto& text = tag.AddComponent<WorldText>();
    text.text = "20$";
    text.fontSize = 40;
    text.characterSize = 0.02f; // an em of 0.8 world units
    text.color = {1, 1, 0, 1};

    // A bar of 100 x 14 canvas units at 0.02 world units each, half filled from the left.
    SceneObject& bar = box->CreateChild("Bar");
    // The box stands at the origin, so this local offset is also the bar's world position, and the
    // samples below use y -2.5.
    bar.GetTransform().SetLocalPosition({0, -2.5f, 0});
    bar.GetTransform().SetLocalScale({0.02f, 0.02f, 0.02f});
    auto& frame = bar.AddComponent<RectTransform>();
    frame.sizeDelta = {100, 14};
    bar.AddComponent<Image>().color = Color::Black();
    SceneObject& fill = bar.CreateChild("Fill");
    auto& fillRect = fill.AddComponent<RectTransform>();
    // Anchor and pivot both sit at the middle of the left edge, so the fill grows rightwards from
    // there. Its 50 units at 0.02 cover world x -1 to 0, the left half of the bar.
    fillRect.anchorMin = fillRect.anchorMax = {0, 0.5f};
    fillRect.pivot = {0, 0.5f};
    fillRect.sizeDelta = {50, 14};
    fill.AddComponent<Image>().color = {0, 1, 0, 1};
    runtime.StepFrame();

    Offscreen out(GameWidth, GameHeight);
    FrameRenderer renderer(out.Renderer());
    renderer.Draw(runtime, GameWidth, GameHeight);
    out.Read();

    const SDL_Point anchor = Seen({2, -4, 0});
    int ink = 0;
    // Searches a window around the anchor instead of one pixel, because which exact pixels the
    // glyphs cover depends on the font.
    for (int y = anchor.y - 12; y <= anchor.y + 12; ++y)
        for (int x = anchor.x - 30; x <= anchor.x + 30; ++x)
            ink += Near(out.At(x, y), 255, 255, 0, 40);
    EXPECT_GT(ink, 20);

    // One sample in the middle of each half: x -0.5 lies on the green fill, x 0.5 on the bare
    // black bar. Green on the left also shows that the child is painted over its parent.
    const SDL_Point filled = Seen({-0.5f, -2.5f, 0});
    const SDL_Point empty = Seen({0.5f, -2.5f, 0});
    EXPECT_TRUE(Near(out.At(filled.x, filled.y), 0, 255, 0)) << Describe(out.At(filled.x, filled.y));
    EXPECT_TRUE(Near(out.At(empty.x, empty.y), 0, 0, 0)) << Describe(out.At(empty.x, empty.y));
    // The bar is 2 world units wide: nothing of it beyond.
    const SDL_Point beyond = Seen({1.3f, -2.5f, 0});
    EXPECT_FALSE(Near(out.At(beyond.x, beyond.y), 0, 0, 0)) << Describe(out.At(beyond.x, beyond.y));
}

TEST_F(FrameRendererTest, AWarmSteadyFrameAllocatesNothing)
{
    SceneObject& tag = scene.CreateObject("Tag");
    tag.AddComponent<WorldText>().text = "+5";
    scene.CreateObject("Prop").AddComponent<MeshRenderer>().mesh = MeshShape::Sphere;
    runtime.StepFrame();
    Offscreen out(GameWidth, GameHeight);
    FrameRenderer renderer(out.Renderer());
    // Two unmeasured draws let buffers and cached text settle. Both baselines are taken after
    // them, and the measured loop does nothing but draw an unchanged scene.
    renderer.Draw(runtime, GameWidth, GameHeight);
    renderer.Draw(runtime, GameWidth, GameHeight);
    const std::size_t rendered = renderer.TextLines()->Renders();
    const std::size_t before = Testing::AllocationCount();
    for (int i = 0; i < 10; ++i)
        renderer.Draw(runtime, GameWidth, GameHeight);
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(renderer.TextLines()->Renders(), rendered) << "every line comes from the cache";
}

TEST_F(FrameRendererTest, WithoutAFontEverythingButTextIsDrawn)
{
    // Has to exist before the renderer, because the missing font is reported during construction.
    LogCapture log;
    Offscreen out(GameWidth, GameHeight);
    FrameRenderer renderer(out.Renderer(), "no/such/font.ttf");
    EXPECT_FALSE(renderer.Ok());
    EXPECT_TRUE(log.Contains("no/such/font.ttf", LogLevel::Error));
    EXPECT_EQ(renderer.TextLines(), nullptr);
    // Ok being false does not stop drawing: shapes and images are still expected, just no text.
    renderer.Draw(runtime, GameWidth, GameHeight);
    out.Read();
    // Row 250 from the top is game y 50, inside the blue image, which covers y 30 to 70.
    EXPECT_TRUE(Near(out.At(50, 250), 0, 0, 255)) << Describe(out.At(50, 250));
    // Row 70 is the middle of the panel's rows 40 to 100, where the label's glyphs would cross if
    // there were any.
    for (int x = 20; x < 180; ++x)
        ASSERT_TRUE(Near(out.At(x, 70), 0, 0, 0)) << "no text on the panel at x " << x;
}

// Uses no fixture, so the test itself decides which runtime is the current one.
TEST(FrameRendererRefusals, NoRendererOrNoCurrentRuntimeDrawsNothingAndSaysSo)
{
    LogCapture log;
    Runtime first;
    FrameRenderer none(nullptr);
    EXPECT_FALSE(none.Ok());
    EXPECT_TRUE(log.Contains("no SDL renderer", LogLevel::Error));
    none.Draw(first, 10, 10);

    Offscreen out(20, 20);
    FrameRenderer renderer(out.Renderer());
    {
        Runtime second; // now the current one
        // Drawn twice with the outdated runtime: the refusal must be logged once in total, not on
        // each frame.
        renderer.Draw(first, 20, 20);
        renderer.Draw(first, 20, 20);
    }
    EXPECT_EQ(log.Count("not the current one"), 1u);
}
} // namespace
