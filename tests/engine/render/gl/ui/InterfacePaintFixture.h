#pragma once

#include "engine/render/PaintList.h"
#include "engine/render/PngWriter.h"
#include "engine/render/ScreenFit.h"
#include "engine/render/TextCache.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/ui/GlInterfacePainter.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/VirtualDisplay.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace InterfaceTesting
{
struct Rgb
{
    int r = 0, g = 0, b = 0;
    bool Near(const Rgb& o, int tolerance = 12) const
    {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
               std::abs(b - o.b) <= tolerance;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline Rgb ToRgb(const Engine::Color& c)
{
    return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
            static_cast<int>(c.b * 255.0f + 0.5f)};
}

// The toolkit's live scene with a hidden GL window of Width x Height pixels and the interface painter;
// the canvas lays out in pixels (game pixels are output pixels, y up). Skipped when no display can be had.
class InterfacePaintFixture : public UiTesting::UiFixture
{
protected:
    static constexpr int Width = 320;
    static constexpr int Height = 240;
    static constexpr Engine::Color Background{0.1f, 0.12f, 0.16f, 1.0f};

    // Declared before the painter, so the painter goes first, while the context is still there.
    Engine::GlContext gl;
    Engine::GlInterfacePainter painter;
    Engine::PaintList list;
    Engine::UiDrawList drawList;
    std::vector<std::uint8_t> pixels;

    void SetUp() override
    {
        if (!Testing::VirtualDisplay::Ensure()) GTEST_SKIP() << "no display and no Xvfb";
        ASSERT_TRUE(gl.CreateOffscreen(Width, Height)) << gl.FailureReason();
        painter.SetImageFolder(KESTRUNE_TEST_DATA_DIR "/interface");
        ASSERT_TRUE(painter.Init(Engine::TextCache::FindDefaultFont()));
        ASSERT_TRUE(painter.Atlas().Ok()) << "the default font is missing";
        input.SetScreenSize(Width, Height);
        canvas.referenceResolution = {static_cast<float>(Width), static_cast<float>(Height)};
    }

    Engine::ScreenFit Fit() const
    {
        return Engine::ScreenFit::Make({static_cast<float>(Width), static_cast<float>(Height)}, Width,
                                       Height);
    }

    // Clears to the background, paints `list` and reads the frame back.
    void PaintList()
    {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(Background.r, Background.g, Background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        painter.Paint(list, Fit(), Width, Height);
        ASSERT_TRUE(gl.ReadPixels(Width, Height, pixels));
        ASSERT_TRUE(Engine::GlContext::CheckErrors("interface test"));
    }
    // The interface of the scene, painted as the frame renderer does.
    void PaintInterface()
    {
        Frame();
        drawList.Build(Events());
        list.Clear();
        list.AddInterface(drawList);
        PaintList();
    }

    // The colour at a game point (pixels from the bottom-left).
    Rgb At(float x, float y) const
    {
        const int column = static_cast<int>(x);
        const int row = Height - 1 - static_cast<int>(y);
        const std::uint8_t* p =
            &pixels[(static_cast<std::size_t>(row) * Width + static_cast<std::size_t>(column)) * 4];
        return {p[0], p[1], p[2]};
    }
    bool IsBackground(float x, float y) const { return At(x, y).Near(ToRgb(Background), 3); }
    // Whether anything (or, given `ink`, anything near that colour) shows outside `box` (game pixels).
    bool PaintedOutside(const Engine::UiRect& box, const Rgb* ink = nullptr) const
    {
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
            {
                const float fx = static_cast<float>(x), fy = static_cast<float>(y);
                if (box.Contains({fx + 0.5f, fy + 0.5f})) continue;
                if (ink ? At(fx, fy).Near(*ink, 60) : !IsBackground(fx, fy)) return true;
            }
        return false;
    }

    // Saves the last frame as a PNG below the build folder, for looking at.
    void Save(const std::string& name) const
    {
        Engine::SavePngRgba(pixels, Width, Height, std::string(KESTRUNE_BINARY_DIR) + "/" + name + ".png");
    }
};
} // namespace InterfaceTesting
