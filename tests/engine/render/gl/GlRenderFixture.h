#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/PngWriter.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlFrameRenderer.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/VirtualDisplay.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace GlTesting
{
struct Rgb
{
    int r = 0, g = 0, b = 0;
    int Brightness() const { return r + g + b; }
};

inline std::string Describe(const Rgb& c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A hidden 200 x 300 GL window drawing a live scene whose camera is placed by each test; skipped when
// no display can be had. The game's pixels are the output's pixels.
class GlRenderFixture : public testing::Test
{
protected:
    static constexpr int Width = 200;
    static constexpr int Height = 300;

    Engine::Runtime runtime;
    Engine::Input& input = runtime.Service<Engine::Input>();
    Engine::Scene& scene = runtime.Scenes().CreateScene("Drawn");
    Engine::Camera* camera = nullptr;
    Engine::GlContext gl;
    std::unique_ptr<Engine::GlFrameRenderer> renderer;
    std::vector<std::uint8_t> pixels;

    void SetUp() override
    {
        if (!Testing::VirtualDisplay::Ensure()) GTEST_SKIP() << "no display and no Xvfb";
        ASSERT_TRUE(gl.CreateOffscreen(Width, Height)) << gl.FailureReason();
        renderer = std::make_unique<Engine::GlFrameRenderer>(gl);
        ASSERT_TRUE(renderer->Init(""));
        input.SetScreenSize(Width, Height);
        Engine::SceneObject& eye = scene.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        camera = &eye.AddComponent<Engine::Camera>();
    }

    void LookFrom(const Engine::Vector3& position, const Engine::Vector3& target)
    {
        camera->GetTransform().SetPosition(position);
        camera->GetTransform().LookAt(target);
    }

    Engine::MeshRenderer& AddMesh(const std::string& name, Engine::MeshShape shape, const Engine::Vector3& at,
                                  const Engine::Vector3& scale = Engine::Vector3::One())
    {
        Engine::SceneObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetLocalScale(scale);
        auto& mesh = o.AddComponent<Engine::MeshRenderer>();
        mesh.mesh = shape;
        return mesh;
    }

    // Steps a frame, draws it and reads it back.
    void Draw()
    {
        runtime.StepFrame();
        renderer->Draw(runtime, Width, Height);
        ASSERT_TRUE(renderer->ReadPixels(pixels));
    }

    // Keeps the last picture for a look (a failing test's case).
    void Save(const std::string& path) const { Engine::SavePngRgba(pixels, Width, Height, path); }

    // The drawn colour at output pixel (x, y), origin top-left.
    Rgb At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= Width || y >= Height) return {};
        const std::size_t i = (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // The drawn colour where the camera sees a world point.
    Rgb AtWorld(const Engine::Vector3& world) const
    {
        const Engine::Vector3 s = camera->WorldToScreenPoint(world);
        return At(static_cast<int>(s.x), static_cast<int>(static_cast<float>(Height) - s.y));
    }
};
} // namespace GlTesting
