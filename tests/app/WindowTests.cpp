// The window front end: its pieces on their own (keys, pointer mapping, pacing, frame stats, the link
// opener), then the real `kestrune play` in a virtual X display, checked through its screenshots.
#include "app/GameHost.h"
#include "app/window/FramePacer.h"
#include "app/window/FrameStats.h"
#include "app/window/LinkOpener.h"
#include "app/window/ScreenMapping.h"
#include "app/window/SdlKeys.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempFolder.h"

#include <SDL_keycode.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Kestrune::App::FramePacer;
using Kestrune::App::FrameStats;

// [SECTION] Keys and pointer

TEST(WindowKeys, SdlKeysMapToTheEngineKeysOfTheSameName)
{
    const std::vector<std::pair<SDL_Keycode, std::string>> cases = {
        {SDLK_a, "A"},
        {SDLK_s, "S"},
        {SDLK_w, "W"},
        {SDLK_z, "Z"},
        {SDLK_0, "0"},
        {SDLK_9, "9"},
        {SDLK_KP_0, "0"},
        {SDLK_KP_7, "7"},
        {SDLK_SPACE, "Space"},
        {SDLK_RETURN, "Return"},
        {SDLK_KP_ENTER, "Return"},
        {SDLK_ESCAPE, "Escape"},
        {SDLK_TAB, "Tab"},
        {SDLK_BACKSPACE, "Backspace"},
        {SDLK_DELETE, "Delete"},
        {SDLK_LSHIFT, "LeftShift"},
        {SDLK_RSHIFT, "RightShift"},
        {SDLK_LCTRL, "LeftControl"},
        {SDLK_RALT, "RightAlt"},
        {SDLK_UP, "UpArrow"},
        {SDLK_DOWN, "DownArrow"},
        {SDLK_LEFT, "LeftArrow"},
        {SDLK_RIGHT, "RightArrow"},
        {SDLK_F1, "F1"},
        {SDLK_F12, "F12"},
    };
    for (const auto& [code, name] : cases)
    {
        Engine::Key key = Engine::Key::None;
        EXPECT_TRUE(Kestrune::App::TryMapSdlKey(code, key)) << name;
        EXPECT_EQ(Engine::KeyName(key), name) << "SDL key " << code;
    }
    for (SDL_Keycode unmapped : {SDLK_F13, SDLK_CAPSLOCK, SDLK_MINUS, SDLK_UNKNOWN})
    {
        Engine::Key key = Engine::Key::Q;
        EXPECT_FALSE(Kestrune::App::TryMapSdlKey(unmapped, key)) << unmapped;
        EXPECT_EQ(key, Engine::Key::Q) << "an unmapped key leaves the result alone";
    }
}

TEST(WindowPointer, WindowPointsBecomeGamePixelsFromTheBottomLeft)
{
    struct Case
    {
        Kestrune::App::ScreenMapping mapping;
        int x, y;
        Engine::Vector2 expected;
        const char* what;
    };
    const std::vector<Case> cases = {
        {{540, 960, 540, 960}, 0, 0, {0.5f, 959.5f}, "the top-left point is at the top of the game"},
        {{540, 960, 540, 960}, 539, 959, {539.5f, 0.5f}, "the bottom-right point is at y 0"},
        {{540, 960, 540, 960}, 270, 480, {270.5f, 479.5f}, "the middle"},
        {{540, 960, 1080, 1920}, 0, 0, {1.0f, 1919.0f}, "a high-DPI point covers two pixels each way"},
        {{540, 960, 1080, 1920}, 270, 480, {541.0f, 959.0f}, "the high-DPI middle"},
        {{800, 600, 800, 600}, 100, 500, {100.5f, 99.5f}, "a landscape window after a resize"},
    };
    for (const Case& c : cases)
    {
        const Engine::Vector2 p = c.mapping.ToGamePixels(c.x, c.y);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.what;
    }
}

// [SECTION] Pacing

TEST(WindowPacing, FramesKeepToTheScheduleAndRestartItAfterAStall)
{
    // 6000 ticks a second at 60 frames a second: one frame every 100 ticks.
    FramePacer pacer(6000);
    struct Step
    {
        std::uint64_t begin;   // tick the frame begins
        std::uint64_t workEnd; // tick its work is done
        float seconds;         // real seconds handed to the game
        std::uint64_t wait;    // ticks to wait after the work
        const char* what;
    };
    const std::vector<Step> steps = {
        {0, 10, 0.0f, 90, "the first frame has no previous one"},
        {100, 120, 100.0f / 6000, 80, "on time"},
        {203, 213, 103.0f / 6000, 87, "a late start is made up by a shorter wait"},
        {300, 390, 97.0f / 6000, 10, "a long frame waits only for the rest of its period"},
        {420, 530, 120.0f / 6000, 0, "work past the next due time waits for nothing"},
        {530, 540, 110.0f / 6000, 60, "still within a period of the schedule"},
        {5000, 5010, 1.0f / 3.0f, 90, "a stall is capped at the longest frame and restarts the schedule"},
    };
    for (const Step& s : steps)
    {
        EXPECT_FLOAT_EQ(pacer.BeginFrame(s.begin, 60), s.seconds) << s.what;
        EXPECT_EQ(pacer.TicksUntilNextFrame(s.workEnd), s.wait) << s.what;
        EXPECT_DOUBLE_EQ(pacer.SecondsSinceFrameStart(s.workEnd),
                         static_cast<double>(s.workEnd - s.begin) / 6000.0)
            << s.what;
    }
}

TEST(WindowPacing, NoTargetRateMeansNoWait)
{
    FramePacer pacer(1000);
    for (int rate : {0, -1})
    {
        pacer.BeginFrame(50, rate);
        EXPECT_EQ(pacer.TicksUntilNextFrame(50), 0u) << rate;
    }
    pacer.BeginFrame(60, 10);
    EXPECT_EQ(pacer.TicksUntilNextFrame(60), 100u) << "a rate set later paces from the next frame";
}

// [SECTION] Frame stats

// The numbers of a "frame-stats" line by field name.
std::map<std::string, double> Fields(const std::string& line)
{
    std::map<std::string, double> fields;
    static const std::regex field(R"((\w+)=([0-9.]+))");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), field); it != std::sregex_iterator(); ++it)
        fields[(*it)[1]] = std::stod((*it)[2]);
    return fields;
}

TEST(WindowFrameStats, EachSecondReportsRateMeanP99AndMaxThenStartsAgain)
{
    FrameStats stats;
    double now = 0.0;
    // 100 frames in a second: 98 of 2 ms, one of 9 ms, one of 30 ms.
    for (int i = 0; i < 100; ++i)
    {
        const double work = i == 40 ? 0.030 : (i == 70 ? 0.009 : 0.002);
        now += 0.01;
        stats.AddFrame(work, now);
        EXPECT_FALSE(stats.IsReportDue(now)) << "frame " << i;
    }
    // The second began when the first frame's work did, 8 ms in.
    ASSERT_TRUE(stats.IsReportDue(now + 0.008));
    const std::string line = stats.TakeReport(now + 0.008, 97);
    EXPECT_EQ(line.rfind("frame-stats fps=", 0), 0u) << line;
    EXPECT_NE(line.find(" avg_ms="), std::string::npos) << line;
    std::map<std::string, double> f = Fields(line);
    EXPECT_NEAR(f["fps"], 100.0, 0.01) << line;
    EXPECT_NEAR(f["avg_ms"], (98 * 2.0 + 9.0 + 30.0) / 100.0, 0.01) << line;
    EXPECT_NEAR(f["p99_ms"], 9.0, 0.01) << "the 99th of 100 sorted frames: " << line;
    EXPECT_NEAR(f["max_ms"], 30.0, 0.01) << line;
    EXPECT_EQ(f["enemies"], 97) << line;
    now += 0.008;
    EXPECT_FALSE(stats.IsReportDue(now + 0.5)) << "a report starts a new second";

    // A slow second: five frames of 50 ms.
    for (int i = 0; i < 5; ++i)
        stats.AddFrame(0.050, now + 0.2 * (i + 1));
    ASSERT_TRUE(stats.IsReportDue(now + 1.0));
    f = Fields(stats.TakeReport(now + 1.0, 3));
    EXPECT_NEAR(f["fps"], 5.0, 0.01);
    EXPECT_NEAR(f["p99_ms"], 50.0, 0.01);
    EXPECT_EQ(f["enemies"], 3);

    const std::string summary = stats.Summary(now + 1.0, 150 * 1024);
    EXPECT_EQ(summary.rfind("frame-stats summary ", 0), 0u) << summary;
    f = Fields(summary);
    EXPECT_EQ(f["frames"], 105);
    EXPECT_NEAR(f["max_ms"], 50.0, 0.01);
    EXPECT_NEAR(f["p99_ms"], 50.0, FrameStats::BinMilliseconds) << "2 of 105 frames were 30 ms or slower";
    EXPECT_EQ(f["max_enemies"], 97);
    EXPECT_NEAR(f["peak_rss_mb"], 150.0, 0.05);
}

TEST(WindowFrameStats, ARunWithoutFramesReportsZeros)
{
    FrameStats stats;
    EXPECT_FALSE(stats.IsReportDue(10.0));
    const std::map<std::string, double> f = Fields(stats.Summary(10.0, 0));
    EXPECT_EQ(f.at("frames"), 0);
    EXPECT_EQ(f.at("fps"), 0);
    EXPECT_EQ(f.at("p99_ms"), 0);
}

TEST(WindowFrameStats, AddingFramesInASteadySecondDoesNotAllocate)
{
    FrameStats stats;
    double now = 0.0;
    for (int i = 0; i < 60; ++i)
        stats.AddFrame(0.004, now += 1.0 / 60);
    stats.TakeReport(now, 0);
    const auto before = Testing::AllocationCount();
    for (int i = 0; i < 60; ++i)
        stats.AddFrame(0.004, now += 1.0 / 60);
    EXPECT_EQ(Testing::AllocationCount(), before);
}

// [SECTION] Links

// Runs the opener against a fake xdg-open on PATH that writes its argument count and arguments to a file.
class WindowLinks : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* path = std::getenv("PATH");
        _oldPath = path ? path : "";
        std::ofstream script(folder / Kestrune::App::LinkOpener::Program);
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << (folder / "args.txt").string() << "\"\n";
        script.close();
        fs::permissions(folder / Kestrune::App::LinkOpener::Program, fs::perms::owner_all);
        ::setenv("PATH", (folder.Path().string() + ":" + _oldPath).c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", _oldPath.c_str(), 1); }

    // The lines the fake opener wrote, once it has (empty after 5 s without).
    std::vector<std::string> Written(Kestrune::App::LinkOpener& opener)
    {
        for (int i = 0; i < 500 && opener.RunningCount() > 0; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            opener.Reap();
        }
        std::vector<std::string> lines;
        std::ifstream in(folder / "args.txt");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    Testing::TempFolder folder{"kestrune-links"};
    std::string _oldPath;
};

TEST_F(WindowLinks, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell)
{
    Kestrune::App::LinkOpener opener;
    const std::string url = "https://example.org/a;touch${IFS}x&b='q'|$(id)`id`";
    ASSERT_TRUE(opener.Open(url));
    const std::vector<std::string> lines = Written(opener);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], url);
    EXPECT_EQ(opener.RunningCount(), 0u) << "the ended opener is reaped";
    EXPECT_FALSE(fs::exists(fs::current_path() / "x"));
}

TEST_F(WindowLinks, OnlyWebAddressesAreOpened)
{
    Kestrune::App::LinkOpener opener;
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "-h", "https://a b", ""})
        EXPECT_FALSE(opener.Open(refused)) << refused;
    EXPECT_EQ(opener.RunningCount(), 0u);
    EXPECT_FALSE(fs::exists(folder / "args.txt"));
}

TEST_F(WindowLinks, AMissingOpenerIsRefused)
{
    ::setenv("PATH", (folder / "nowhere").c_str(), 1);
    Kestrune::App::LinkOpener opener;
    EXPECT_FALSE(opener.Open("https://example.org/"));
    EXPECT_EQ(opener.RunningCount(), 0u);
}
} // namespace
