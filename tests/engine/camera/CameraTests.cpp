/*
 * Tests the Camera component inside a running engine: which camera Camera::Main picks, how the
 * component's pose and the Input screen size feed its projection, and which fields the type
 * registry lists. Camera::Main is static and follows cameras as they are enabled, disabled, tagged
 * and destroyed, so the tests build a Runtime and change its scene objects to drive it. Destroyed
 * objects and queued input events are checked after a StepFrame.
 */
#include "engine/assets/TypeRegistry.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The defaults keep the case table short: {false} is an untagged camera that is switched on,
// {true, false} a tagged one on an inactive object, and {true, true, false} a tagged one whose
// component is disabled.
struct CameraSetup
{
    bool tagged;
    bool objectActive = true;
    bool componentEnabled = true;
};
} // namespace

TEST(Camera, MainPrefersTheTaggedCameraThenTheFirstEnabled)
{
    const struct
    {
        const char* name;
        std::vector<CameraSetup> cameras;
        int expected; // index of the main camera, -1 for none
    } cases[] = {
        {"no camera", {}, -1},
        {"one untagged camera", {{false}}, 0},
        {"tagged after untagged", {{false}, {true}}, 1},
        {"two tagged: the first", {{true}, {true}}, 0},
        {"tagged on an inactive object", {{true, false}, {false}}, 1},
        {"tagged but disabled", {{true, true, false}, {false}}, 1},
        {"first untagged disabled", {{false, true, false}, {false}}, 1},
        {"nothing enabled", {{true, false}, {false, true, false}}, -1},
    };
    for (const auto& c : cases)
    {
        // A Runtime per case ends with the loop body, so the cameras of one case are gone before
        // the next one asks the static Camera::Main.
        Runtime runtime;
        Scene& scene = runtime.Scenes().CreateScene("S");
        std::vector<Camera*> cameras;
        for (const CameraSetup& setup : c.cameras)
        {
            SceneObject& o = scene.CreateObject("Camera" + std::to_string(cameras.size()));
            if (setup.tagged) o.SetTag("MainCamera");
            cameras.push_back(&o.AddComponent<Camera>());
            // The component is added first and switched off afterwards, so a camera that was
            // already available has to drop out again.
            cameras.back()->SetEnabled(setup.componentEnabled);
            o.SetActive(setup.objectActive);
        }
        // An expected index of -1 stands for nullptr and must not be used to index the vector.
        EXPECT_EQ(Camera::Main(), c.expected < 0 ? nullptr : cameras[static_cast<std::size_t>(c.expected)])
            << c.name;
    }
}

TEST(Camera, MainFollowsCamerasBeingSwitchedAndFreed)
{
    Runtime runtime;
    Scene& scene = runtime.Scenes().CreateScene("S");
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B");
    Camera& ca = a.AddComponent<Camera>();
    Camera& cb = b.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &ca);

    // Enabling order, not hierarchy order: A enabled again comes after B.
    a.SetActive(false);
    EXPECT_EQ(Camera::Main(), &cb);
    a.SetActive(true);
    EXPECT_EQ(Camera::Main(), &cb);

    // Both cameras now carry the tag, so the order of enabling decides between them, and B has
    // been enabled longer than A.
    b.SetTag("MainCamera");
    a.SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &cb);
    Destroy(b);
    // The destroyed camera must have left the choice once this frame has run.
    runtime.StepFrame();
    EXPECT_EQ(Camera::Main(), &ca);
    Destroy(a);
    runtime.StepFrame();
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(Camera, ProjectsWithItsWorldPoseAndTheInputScreenSize)
{
    Runtime runtime;
    runtime.Service<Input>().SetScreenSize(800, 600);
    Scene& scene = runtime.Scenes().CreateScene("S");
    SceneObject& rig = scene.CreateObject("Rig");
    // The camera hangs under a moved and turned parent, so local and world pose differ. The rig's
    // turn about y leaves the child's offset {0, 10, 0} as it is, which gives the world position
    // {5, 10, 0}.
    rig.GetTransform().SetPosition({5, 0, 0});
    rig.GetTransform().SetEulerAngles({0, 90, 0});
    SceneObject& holder = rig.CreateChild("Camera");
    holder.GetTransform().SetLocalPosition({0, 10, 0});
    holder.GetTransform().SetLocalEulerAngles({60, 0, 0});
    Camera& camera = holder.AddComponent<Camera>();

    // Switching the mode on the same component shows that Projection reads the field afresh and
    // that both modes share the pose.
    for (const bool orthographic : {false, true})
    {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera.orthographic = orthographic;
        const CameraProjection p = camera.Projection();
        EXPECT_EQ(p.screenSize, (Vector2{800, 600}));
        ExpectNear(p.position, {5, 10, 0});
        ExpectNear(p.rotation * Vector3::Forward(), holder.GetTransform().Forward());

        // The centre of the screen looks along the camera's world forward, from its near plane.
        const Ray centre = camera.ScreenPointToRay({400, 300});
        ExpectNear(centre.direction, holder.GetTransform().Forward());
        ExpectNear(centre.origin, Vector3{5, 10, 0} + holder.GetTransform().Forward() * camera.nearClipPlane);

        // A point on the ground in view round-trips through the screen.
        const Vector3 ground =
            centre.GetPoint(-centre.origin.y / centre.direction.y) + Vector3{0.5f, 0, 0.5f};
        // The point has y = 0: the centre ray meets that height at distance -origin.y /
        // direction.y, and the added offset leaves y alone. The offset moves the point off the
        // screen centre, so the round trip is not the trivial one.
        const Vector3 screen = camera.WorldToScreenPoint(ground);
        const Ray back = camera.ScreenPointToRay({screen.x, screen.y});
        // The dot product gives how far along the ray the nearest point to ground lies. That point
        // equals ground only if the ray really passes through it.
        ExpectNear(back.GetPoint(Vector3::Dot(ground - back.origin, back.direction)), ground);
        ExpectNear(camera.ScreenToWorldPoint(screen), ground);
    }

    // A resize arriving as an event reaches the camera in that frame.
    runtime.Service<Input>().Enqueue(InputEvent::Resize(1080, 1920));
    runtime.StepFrame();
    EXPECT_EQ(camera.Projection().screenSize, (Vector2{1080, 1920}));
}

// Scene files address components and fields by these strings, so a renamed field shows up here.
TEST(Camera, ScenesNameTheCameraTypesAndTheirFields)
{
    const struct
    {
        const char* type;
        std::vector<std::string> fields;
    } cases[] = {
        {"Camera", {"orthographic", "fieldOfView", "orthographicSize", "nearClipPlane", "farClipPlane"}},
        {"VirtualCamera", {"priority", "fieldOfView", "blendSeconds"}},
    };
    for (const auto& c : cases)
    {
        const TypeInfo* info = TypeRegistry::Instance().Find(c.type);
        // Stops the test here, because info is dereferenced below.
        ASSERT_NE(info, nullptr) << c.type;
        std::vector<std::string> names;
        for (const FieldInfo& f : info->fields)
            names.push_back(f.name);
        // Comparing the vectors checks the order of the fields as well as their names.
        EXPECT_EQ(names, c.fields) << c.type;
        ASSERT_TRUE(info->makeComponent) << c.type;
        // The component built by the factory must report the same name it was looked up by.
        EXPECT_EQ(info->makeComponent()->TypeName(), c.type);
    }
}
