#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <SDL.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace RenderTesting
{
// A software renderer drawing into a surface of its own: no display needed.
class Offscreen
{
public:
    Offscreen(int width, int height)
        : _surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          _renderer(_surface ? SDL_CreateSoftwareRenderer(_surface) : nullptr), _width(width), _height(height)
    {
    }
    ~Offscreen()
    {
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_surface) SDL_FreeSurface(_surface);
    }
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    SDL_Renderer* Renderer() const { return _renderer; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    // Reads back everything drawn so far (the queued drawing is carried out first).
    void Read()
    {
        _pixels.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), 0);
        SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, _pixels.data(), _width * 4);
    }
    // The colour at output pixel (x, y), origin top-left, from the last Read.
    SDL_Color At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
        const std::uint32_t p = _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                                        static_cast<std::size_t>(x)];
        return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p), 255};
    }

private:
    SDL_Surface* _surface;
    SDL_Renderer* _renderer;
    int _width;
    int _height;
    std::vector<std::uint32_t> _pixels;
};

inline bool Near(SDL_Color c, int r, int g, int b, int tolerance = 3)
{
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

inline std::string Describe(SDL_Color c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A live scene with a 200 x 300 pixel game screen and a perspective camera at (0, 0, -10) looking along
// +z, so the world origin is drawn at the screen's centre.
class RenderFixture : public testing::Test
{
protected:
    static constexpr int GameWidth = 200;
    static constexpr int GameHeight = 300;

    Engine::Runtime runtime;
    Engine::Input& input = runtime.Service<Engine::Input>();
    Engine::Scene& scene = runtime.Scenes().CreateScene("Drawn");
    Engine::Camera* camera = nullptr;

    void SetUp() override
    {
        input.SetScreenSize(GameWidth, GameHeight);
        Engine::SceneObject& eye = scene.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.GetTransform().SetPosition({0, 0, -10});
        camera = &eye.AddComponent<Engine::Camera>();
    }

    // Where the camera draws a world point, output pixels of a 1:1 output (origin top-left).
    SDL_Point Seen(const Engine::Vector3& world) const
    {
        const Engine::Vector3 s = camera->WorldToScreenPoint(world);
        return {static_cast<int>(s.x), static_cast<int>(static_cast<float>(GameHeight) - s.y)};
    }
};
} // namespace RenderTesting
