/*
 * Opens hidden GL contexts and checks what they report and what can be read back from them. A test
 * holds its GlContext as a local, so the GL state it changes ends with it, and it prints
 * FailureReason when creation fails. The fixture skips a test, rather than failing it, on a
 * machine where no display can be had.
 */
#include "engine/log/Log.h"
#include "engine/render/gl/GlContext.h"
#include "tests/support/VirtualDisplay.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

namespace
{
using Engine::GlContext;

class GlContextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Testing::VirtualDisplay::Ensure()) GTEST_SKIP() << "no display and no Xvfb";
    }
};

TEST_F(GlContextTest, MakesAnEsContextAndReadsBackWhatWasCleared)
{
    GlContext gl;
    ASSERT_TRUE(gl.CreateOffscreen(64, 32)) << gl.FailureReason();
    EXPECT_EQ(gl.ContextApi(), GlContext::Api::Es30);
    EXPECT_NE(std::string(gl.ShaderHeader()).find("#version 300 es"), std::string::npos);
    EXPECT_FALSE(gl.Renderer().empty());
    // Lower half red, upper half blue: the rows come back top first.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // GL counts scissor rows from the bottom, so this clears rows 16 to 31, the upper half. Read
    // back top first, row 2 is blue and row 30 is red.
    glScissor(0, 16, 64, 16);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(gl.ReadPixels(64, 32, rgba));
    ASSERT_EQ(rgba.size(), 64u * 32u * 4u);
    const auto at = [&](int x, int y) { return &rgba[(static_cast<std::size_t>(y) * 64 + x) * 4]; };
    EXPECT_EQ(at(10, 2)[2], 255);
    EXPECT_EQ(at(10, 2)[0], 0);
    EXPECT_EQ(at(10, 30)[0], 255);
    EXPECT_EQ(at(10, 30)[2], 0);
    EXPECT_TRUE(GlContext::CheckErrors("test"));
}

TEST_F(GlContextTest, FallsBackToTheDesktopCoreContextWithItsOwnVersionLine)
{
    GlContext gl;
    GlContext::Options options;
    options.visible = false;
    options.forceCore = true;
    options.width = 16;
    options.height = 16;
    ASSERT_TRUE(gl.Create(options)) << gl.FailureReason();
    EXPECT_EQ(gl.ContextApi(), GlContext::Api::Core33);
    EXPECT_EQ(std::string(gl.ShaderHeader()), "#version 330 core\n");
}

#if defined(KESTRUNE_GL_CHECKS)
TEST_F(GlContextTest, ReportsAGlErrorAsAnErrorLine)
{
    GlContext gl;
    ASSERT_TRUE(gl.CreateOffscreen(16, 16)) << gl.FailureReason();
    Engine::LogCapture log;
    // glEnable does not know this value, so GL records an error and holds it until CheckErrors
    // asks. The capture has to stand before that call to see the line.
    glEnable(0x1234);
    GlContext::CheckErrors("the probe");
    EXPECT_TRUE(log.Contains("GL", Engine::LogLevel::Error));
}
#endif

} // namespace
