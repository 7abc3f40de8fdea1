// The window front end: its pieces on their own (keys, pointer mapping, pacing, frame stats, the link
// opener), then the real `kestrune play` in a virtual X display, checked through its screenshots.
#include "app/GameHost.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "app/window/FramePacer.h"
#include "app/window/FrameStats.h"
#include "app/window/GameWindow.h"
#include "app/window/LinkOpener.h"
#include "app/window/ScreenMapping.h"
#include "app/window/SdlKeys.h"
#include "board/GridTile.h"
#include "engine/app/Application.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/WindowShots.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDisplay.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Kestrune::App::FramePacer;
using Kestrune::App::FrameStats;
using namespace WindowShots;

// [SECTION] Keys and pointer

TEST(WindowKeys, SdlKeysMapToTheEngineKeysOfTheSameName)
{
    // The mapping is many-to-one: the keypad digits share a key with the top row, so SDLK_KP_7
    // must give "7", and both enter keys must give "Return". The expected side is the engine's own
    // name for the key, so the table covers TryMapSdlKey and KeyName together.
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
        // Starting from None means a mapping that returned true without writing its result would
        // fail the name check below.
        Engine::Key key = Engine::Key::None;
        EXPECT_TRUE(Kestrune::App::TryMapSdlKey(code, key)) << name;
        EXPECT_EQ(Engine::KeyName(key), name) << "SDL key " << code;
    }
    for (SDL_Keycode unmapped : {SDLK_F13, SDLK_CAPSLOCK, SDLK_MINUS, SDLK_UNKNOWN})
    {
        // Q is a real key and not the None that a failed lookup might write, so any write on the
        // failure path shows up.
        Engine::Key key = Engine::Key::Q;
        EXPECT_FALSE(Kestrune::App::TryMapSdlKey(unmapped, key)) << unmapped;
        EXPECT_EQ(key, Engine::Key::Q) << "an unmapped key leaves the result alone";
    }
}

// A window point stands for the middle of its square, hence the halves. Pixels are (point + 0.5)
// times the pixel-to-point scale, and y is then taken from the drawable height. For point (270,
// 480) at twice the density, x is 270.5 * 2 = 541 and y is 1920 - 480.5 * 2 = 959.
TEST(WindowPointer, WindowPointsBecomeGamePixelsFromTheBottomLeft)
{
    struct Case
    {
        // Initialised as width and height in window points, then width and height in drawable
        // pixels. The two pairs differ only on a high-DPI display.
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

TEST(WindowHost, FrameHooksRunAroundEachFrameOfTheGivenLength)
{
    // Declared before the host so that it is destroyed after it: the data folder outlives
    // everything that may still use it.
    Testing::TempFolder folder{"kestrune-host"};
    Kestrune::App::GameHost host({KESTRUNE_ASSETS_DIR, (folder / "data").string()});
    // Held by reference, so the hooks read the clock as it stands when they are called and not as
    // it was when they were set.
    const Engine::FrameClock& clock = host.Runtime().Clock();
    std::vector<std::string> calls;
    // The clock moves on between the two hooks: the first still sees the old frame count, the
    // second sees the new count and the length of the frame just run.
    host.SetFrameHooks([&] { calls.push_back("before " + std::to_string(clock.FrameCount())); },
                       [&]
                       {
                           calls.push_back("after " + std::to_string(clock.FrameCount()) + " " +
                                           std::to_string(clock.UnscaledDeltaTime()));
                       });
    // The first step passes its own length, the second takes the default of a sixtieth of a
    // second. Both sides of the comparison go through std::to_string of a float, so they round
    // alike.
    host.StepFrame(0.05f);
    host.StepFrame();
    const std::vector<std::string> expected = {"before 0", "after 1 " + std::to_string(0.05f), "before 1",
                                               "after 2 " + std::to_string(1.0f / 60.0f)};
    EXPECT_EQ(calls, expected);
    // Empty functions take the hooks away. The next step must then cope with having nothing to
    // call, and the list stays at the four entries from before.
    host.SetFrameHooks({}, {});
    host.StepFrame();
    EXPECT_EQ(calls.size(), 4u) << "removed hooks are not called";
}

// [SECTION] Pacing

TEST(WindowPacing, FramesKeepToTheScheduleAndRestartItAfterAStall)
{
    // 6000 ticks a second at 60 frames a second: one frame every 100 ticks.
    FramePacer pacer(6000);
    // One row is one frame. The pacer carries its schedule from row to row, so the rows depend on
    // their order and can't be moved or dropped singly.
    struct Step
    {
        std::uint64_t begin;   // tick the frame begins
        std::uint64_t workEnd; // tick its work is done
        float seconds;         // real seconds handed to the game
        std::uint64_t wait;    // ticks to wait after the work
        const char* what;
    };
    // The due times run 100, 200, 300 and so on, whatever tick a frame really begins at. The third
    // frame begins 3 ticks late at 203, is done at 213 and still waits for 300, so 87 ticks. The
    // fifth ends at 530, past its due time of 500, and waits 0; the sixth then aims at 600. The
    // gap from 530 to 5000 is about 0.75 s: the game is told a third of a second, and the next due
    // time becomes 5100 rather than a long run of missed ones.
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
        // BeginFrame has to come first: it sets the start and the due time that the two calls
        // after it measure against.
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
    // Zero and negative rates both mean unlimited, so neither may reach a division or give a huge
    // unsigned wait.
    for (int rate : {0, -1})
    {
        pacer.BeginFrame(50, rate);
        EXPECT_EQ(pacer.TicksUntilNextFrame(50), 0u) << rate;
    }
    // At 1000 ticks a second, 10 frames a second is one frame per 100 ticks. Asking at the very
    // tick the frame began leaves the whole period to wait, with nothing carried over from the
    // unpaced frames.
    pacer.BeginFrame(60, 10);
    EXPECT_EQ(pacer.TicksUntilNextFrame(60), 100u) << "a rate set later paces from the next frame";
}

// [SECTION] Frame stats

// The numbers of a "frame-stats" line by field name.
std::map<std::string, double> Fields(const std::string& line)
{
    // Picks out each name=number pair and skips words without one, so "frame-stats fps=60.0
    // max_ms=3" gives fps 60 and max_ms 3. A field printed twice keeps its last value, and a
    // negative number is not matched at all.
    std::map<std::string, double> fields;
    static const std::regex field(R"((\w+)=([0-9.]+))");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), field); it != std::sregex_iterator(); ++it)
        fields[(*it)[1]] = std::stod((*it)[2]);
    return fields;
}

TEST(WindowFrameStats, EachSecondReportsRateMeanP99AndMaxThenStartsAgain)
{
    // Time is passed in by the caller, so the test drives a clock of its own and needs no real
    // waiting.
    FrameStats stats;
    double now = 0.0;
    // 100 frames in a second: 98 of 2 ms, one of 9 ms, one of 30 ms.
    for (int i = 0; i < 100; ++i)
    {
        // The two slow frames sit in the middle of the run, at 40 and 70, so the percentile has to
        // come from ordering the times and not from the last ones added.
        const double work = i == 40 ? 0.030 : (i == 70 ? 0.009 : 0.002);
        now += 0.01;
        // The second argument is the moment the work ended. The first frame ends at 0.010 after 2
        // ms of work, so the count starts at 0.008; the hundredth ends at 1.00, which is 0.992 s
        // in and not yet due.
        stats.AddFrame(work, now);
        EXPECT_FALSE(stats.IsReportDue(now)) << "frame " << i;
    }
    // The second began when the first frame's work did, 8 ms in.
    ASSERT_TRUE(stats.IsReportDue(now + 0.008));
    const std::string line = stats.TakeReport(now + 0.008, 97);
    EXPECT_EQ(line.rfind("frame-stats fps=", 0), 0u) << line;
    EXPECT_NE(line.find(" avg_ms="), std::string::npos) << line;
    // On a map that is not const, operator[] turns a missing field into 0, so a field left out of
    // the line fails the checks below that expect another value.
    std::map<std::string, double> f = Fields(line);
    EXPECT_NEAR(f["fps"], 100.0, 0.01) << line;
    // The mean is over work time and not over the 10 ms between frames: (196 + 9 + 30) / 100 =
    // 2.35 ms.
    EXPECT_NEAR(f["avg_ms"], (98 * 2.0 + 9.0 + 30.0) / 100.0, 0.01) << line;
    EXPECT_NEAR(f["p99_ms"], 9.0, 0.01) << "the 99th of 100 sorted frames: " << line;
    EXPECT_NEAR(f["max_ms"], 30.0, 0.01) << line;
    EXPECT_EQ(f["enemies"], 97) << line;
    // Moves the test's clock to the time of the report, because the next second is counted from
    // there.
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

    // The summary covers the whole run, including frames already reported: 100 + 5 = 105 of them,
    // and the larger of the two enemy counts. Peak memory is given in units of 1024 bytes and
    // printed in megabytes, so 150 * 1024 reads as 150.
    const std::string summary = stats.Summary(now + 1.0, 150 * 1024);
    EXPECT_EQ(summary.rfind("frame-stats summary ", 0), 0u) << summary;
    f = Fields(summary);
    EXPECT_EQ(f["frames"], 105);
    EXPECT_NEAR(f["max_ms"], 50.0, 0.01);
    // The percentile over the whole run is allowed an error of one bin width, while the one for a
    // single second above is held to 0.01 ms.
    EXPECT_NEAR(f["p99_ms"], 50.0, FrameStats::BinMilliseconds) << "2 of 105 frames were 30 ms or slower";
    EXPECT_EQ(f["max_enemies"], 97);
    EXPECT_NEAR(f["peak_rss_mb"], 150.0, 0.05);
}

TEST(WindowFrameStats, ARunWithoutFramesReportsZeros)
{
    FrameStats stats;
    // Ten seconds have passed on the clock, but the first second only begins with a first frame,
    // so no report is due.
    EXPECT_FALSE(stats.IsReportDue(10.0));
    // A const map and at() are used here on purpose: a missing field throws, where operator[]
    // would supply the very zero that is expected.
    const std::map<std::string, double> f = Fields(stats.Summary(10.0, 0));
    // No frames and no time counted must still give plain zeros. A division by zero would print
    // nan or inf, which the field pattern doesn't match, and at() would throw.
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
    // The first 60 frames and this report are the warm-up: whatever storage the stats need has
    // been taken before the count is read. Only adding frames is measured, since a report builds a
    // string.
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
        // The value is copied into a string at once, because the pointer from getenv may no longer
        // hold once setenv changes the variable. An unset PATH is treated as empty.
        const char* path = std::getenv("PATH");
        _oldPath = path ? path : "";
        std::ofstream script(folder / Kestrune::App::LinkOpener::Program);
        // The quoted "$@" keeps each argument whole, so the file holds the count on its first line
        // and then one line per argument. An address split at a space or a semicolon would show as
        // a higher count or a shorter line.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << (folder / "args.txt").string() << "\"\n";
        // Closed before it is run, so the whole script is on disk and no longer open for writing.
        script.close();
        // A newly written file has no execute permission, and the search along PATH needs one.
        fs::permissions(folder / Kestrune::App::LinkOpener::Program, fs::perms::owner_all);
        ::setenv("PATH", (folder.Path().string() + ":" + _oldPath).c_str(), 1);
    }
    // The environment belongs to the whole process, so a changed PATH would otherwise reach every
    // later test.
    void TearDown() override { ::setenv("PATH", _oldPath.c_str(), 1); }

    // The lines the fake opener wrote, once it has (empty after 5 s without).
    std::vector<std::string> Written(Kestrune::App::LinkOpener& opener)
    {
        // 500 turns of 10 ms make the 5 s limit. Reap is called on each turn to collect an opener
        // that has ended, and waiting for its end rather than for the file means the file is read
        // complete, not half written.
        for (int i = 0; i < 500 && opener.RunningCount() > 0; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            opener.Reap();
        }
        // If the opener never ran, the stream fails to open, the loop doesn't start and the list
        // stays empty.
        std::vector<std::string> lines;
        std::ifstream in(folder / "args.txt");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // GoogleTest builds a new fixture for each test, so every test has its own folder and an
    // args.txt found in it can only come from that test.
    Testing::TempFolder folder{"kestrune-links"};
    std::string _oldPath;
};

TEST_F(WindowLinks, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell)
{
    Kestrune::App::LinkOpener opener;
    // Holds a separator, a variable, quotes, a pipe and both forms of command substitution. A
    // shell would cut or expand it, and the part after the semicolon would create a file named x
    // in the current folder, which the last check looks for.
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
    // Two foreign schemes, a word that a program would take for an option, a web address broken by
    // a space, and the empty string: the right prefix alone is not enough.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "-h", "https://a b", ""})
        EXPECT_FALSE(opener.Open(refused)) << refused;
    // A refusal must come before any process is started, so there is none to wait for and the fake
    // opener has written nothing.
    EXPECT_EQ(opener.RunningCount(), 0u);
    EXPECT_FALSE(fs::exists(folder / "args.txt"));
}

TEST_F(WindowLinks, AMissingOpenerIsRefused)
{
    ::setenv("PATH", (folder / "nowhere").c_str(), 1);
    // PATH now holds one folder that doesn't exist, so neither the fake opener nor one installed
    // on the machine can be found. Open has to report that itself, with no child left counted as
    // running.
    Kestrune::App::LinkOpener opener;
    EXPECT_FALSE(opener.Open("https://example.org/"));
    EXPECT_EQ(opener.RunningCount(), 0u);
}

// [SECTION] The window on an offscreen display

// The window itself on a virtual display (its GL context needs one): SDL events in, Input, focus and
// close out.
class WindowEvents : public testing::Test
{
protected:
    void SetUp() override
    {
        // The display has to be there before the window is opened. A skip in SetUp also skips the
        // test body, so the tests may rely on an open window.
        if (!Testing::VirtualDisplay::Ensure()) GTEST_SKIP() << "no display and no Xvfb";
        if (!window.Open(runtime, "Kestrune")) GTEST_SKIP() << "no GL window on this display";
        // The display's own events for the new window (shown, exposed, focused) come in first.
        for (int i = 0; i < 10; ++i)
        {
            // Ten rounds of 10 ms give the display about a tenth of a second to send them.
            window.PumpEvents(runtime);
            SDL_Delay(10);
        }
        // Drops whatever is still queued, so that from here on a test sees the effect of its own
        // events, not of a late focus or expose.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Queues the events, lets the window take them, and runs a frame so the Input applies them.
    void Feed(std::vector<SDL_Event> events)
    {
        // SDL copies each event into its queue, so the vector needs to live no longer than this
        // call. The order of the list is kept.
        for (SDL_Event& e : events)
            SDL_PushEvent(&e);
        window.PumpEvents(runtime);
        // Exactly one frame runs per Feed. The "was pressed" and "was released" answers hold for a
        // single frame, so a test has to check them before it feeds again.
        runtime.StepFrame();
    }
    static SDL_Event Button(Uint32 type, Uint8 button, int x, int y)
    {
        // Zeroed first, so the fields not set here, the window ID among them, are 0 and not
        // garbage. The other makers below do the same.
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // The button mask of the event stays 0 even during a drag, so whether the finger is down has
    // to come from the button events.
    static SDL_Event Motion(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // Only the key code is filled in and the scancode stays 0, so these events test the mapping by
    // code.
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, bool repeat = false)
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event WindowEvent(Uint8 what)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    Engine::Input& input() { return runtime.Service<Engine::Input>(); }

    // Members are destroyed in reverse order, so the window goes first, while the runtime it was
    // opened with still exists.
    Engine::Runtime runtime;
    Kestrune::App::GameWindow window;
};

TEST_F(WindowEvents, TheScreenSizeIsTheDrawableSizeAndFollowsAResize)
{
    EXPECT_EQ(input().ScreenWidth(), window.PixelWidth());
    EXPECT_EQ(input().ScreenHeight(), window.PixelHeight());
    // Pixels equal to the default size in points also show that this display has a scale of 1,
    // which the pointer tests below count on.
    EXPECT_EQ(window.PixelWidth(), Kestrune::App::GameWindow::DefaultWidth);
    EXPECT_EQ(window.PixelHeight(), Kestrune::App::GameWindow::DefaultHeight);

    // The size is changed through SDL and not through the window class, and the empty Feed only
    // pumps: the new size must arrive as it does when a user drags the border.
    SDL_SetWindowSize(window.Handle(), 800, 600);
    Feed({});
    EXPECT_EQ(input().ScreenWidth(), 800) << "a resize reaches the Input";
    EXPECT_EQ(input().ScreenHeight(), 600);
    Feed({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0)});
    // 600 - 0.5 = 599.5; the old height of 960 would give 959.5.
    EXPECT_FLOAT_EQ(input().PrimaryPressPosition().y, 599.5f) << "and the pointer maps to the new size";
}

TEST_F(WindowEvents, TheLeftButtonIsTheFingerInGamePixels)
{
    // The point (100, 200) is the pixel (100.5, 759.5) in a window 960 high.
    Feed({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200)});
    EXPECT_TRUE(input().WasPrimaryPressed());
    EXPECT_FLOAT_EQ(input().PrimaryPressPosition().x, 100.5f);
    EXPECT_FLOAT_EQ(input().PrimaryPressPosition().y, 959.5f - 200.0f) << "y counts up from the bottom";
    // A move with the button down changes the pointer position but must not end the hold.
    Feed({Motion(150, 300)});
    EXPECT_TRUE(input().IsPrimaryHeld());
    EXPECT_FLOAT_EQ(input().PointerPosition().y, 959.5f - 300.0f);
    Feed({Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 150, 300)});
    EXPECT_TRUE(input().IsPrimaryHeld()) << "another button does not lift the finger";
    Feed({Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 160, 310)});
    EXPECT_TRUE(input().WasPrimaryReleased());
    EXPECT_FALSE(input().IsPrimaryHeld());
    // The finger is up by now, so a press let through from the right button could not hide behind
    // one already held.
    Feed({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10)});
    EXPECT_FALSE(input().WasPrimaryPressed()) << "the right button is no finger";
}

TEST_F(WindowEvents, KeysGoDownOnceAndUp)
{
    // Both keys go down within one frame, so the window must not stop at the first key event it
    // takes.
    Feed({KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT), KeyEvent(SDL_KEYDOWN, SDLK_w)});
    EXPECT_TRUE(input().IsKeyHeld(Engine::Key::LeftShift));
    EXPECT_TRUE(input().WasKeyPressed(Engine::Key::W));
    Feed({KeyEvent(SDL_KEYDOWN, SDLK_w, true)});
    EXPECT_FALSE(input().WasKeyPressed(Engine::Key::W)) << "a held key's repeat is not a new press";
    EXPECT_TRUE(input().IsKeyHeld(Engine::Key::W));
    // Caps Lock has no engine key. Its event must be dropped without disturbing the release beside
    // it or the Shift held since the first Feed.
    Feed({KeyEvent(SDL_KEYUP, SDLK_w), KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK)});
    EXPECT_TRUE(input().WasKeyReleased(Engine::Key::W));
    EXPECT_TRUE(input().IsKeyHeld(Engine::Key::LeftShift));
}

TEST_F(WindowEvents, FocusGoesToTheApplicationAndClosingIsOnlyNoted)
{
    // Focus is lost first, so the later true can only come from the gained event and not from the
    // state the application began with.
    Feed({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_FALSE(runtime.App().HasFocus());
    Feed({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_TRUE(runtime.App().HasFocus());
    EXPECT_FALSE(window.CloseRequested());
    // Closing only sets a flag on the window. The application keeps running until whoever owns the
    // loop reads CloseRequested and acts on it.
    Feed({WindowEvent(SDL_WINDOWEVENT_CLOSE)});
    EXPECT_TRUE(window.CloseRequested());
    EXPECT_FALSE(runtime.App().IsQuitting()) << "the caller sends the quit notice";
}

TEST_F(WindowEvents, AScreenshotIsTheDrawnFrame)
{
    runtime.StepFrame();
    // The order matters: draw, save, then present. After the buffers are swapped, the contents of
    // the back buffer are no longer defined, so a later read could give anything.
    window.Draw(runtime);
    Testing::TempFolder folder{"kestrune-shot"};
    ASSERT_TRUE(window.SaveScreenshot((folder / "frame.png").string()));
    window.Present();
    Image image;
    ASSERT_TRUE(ReadPng(folder / "frame.png", image));
    EXPECT_EQ(image.width, window.PixelWidth());
    EXPECT_EQ(image.height, window.PixelHeight());
    // The folder "missing" doesn't exist, so writing fails; that must come back as false and not
    // stop the game.
    EXPECT_FALSE(window.SaveScreenshot((folder / "missing" / "frame.png").string()));
}

// [SECTION] The real window in a virtual display

TEST_F(WindowPlay, WithoutAGlContextPlaySaysWhyInOneLineAndFallsBackToTheTerminal)
{
    // Mesa told to offer nothing newer than ES 2.0 and GL 2.1: no context the renderer can use.
    const std::string old = "MESA_GLES_VERSION_OVERRIDE=2.0 MESA_GL_VERSION_OVERRIDE=2.1 ";
    // The variables are put before the command in the shell line, so they apply to this one run of
    // the game and not to the test process.
    const Testing::CommandResult terminal = InDisplay(old + Play("--speed 0") + "\n");
    EXPECT_EQ(terminal.code, 0) << terminal.out;
    // The reason in the brackets may be any text without a line break, which is what holds the
    // message to one line.
    const std::regex why(R"(No GL window \(no GL: [^\n]*\): the greedy bot plays your current level here)");
    EXPECT_TRUE(std::regex_search(terminal.out, why)) << terminal.out;
    EXPECT_NE(terminal.out.find("-- level 1"), std::string::npos) << terminal.out;

    const fs::path png = folder / "none.png";
    // A screenshot can't be taken in the terminal, so this run must end with code 2 instead of
    // falling back, and leave no file behind.
    const Testing::CommandResult shot = InDisplay(old + Play("--screenshot " + png.string()) + "\n");
    EXPECT_EQ(shot.code, 2) << shot.out;
    EXPECT_NE(shot.out.find("need a display with GL (no GL: "), std::string::npos) << shot.out;
    EXPECT_FALSE(fs::exists(png));
}

TEST_F(WindowPlay, TheStartMenuShowsItsPlayButton)
{
    Image image;
    Testing::CommandResult run;
    ASSERT_TRUE(Screenshot("window-menu.jsonl", 0.0, image, run)) << run.out;
    ExpectNotFlat(image, "the start menu");
    // The screenshot frame comes one frame after the script.
    const Layout layout = LayoutAfter(FileText(Scenarios + "window-menu.jsonl") + "{\"frames\": 1}\n",
                                      folder / "layout", {PlayButton});
    // The same script run headless tells where the button should be and in what colour; the
    // picture from the window is then compared with that, so no stored reference image is needed.
    ExpectButton(image, layout, PlayButton);
}

TEST_F(WindowPlay, AClickOnPlayThroughTheWindowStartsTheBattle)
{
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    const std::string menu = FileText(Scenarios + "window-menu.jsonl");
    const Layout before = LayoutAfter(menu, folder / "layout", {PlayButton});
    ASSERT_TRUE(before.ui.count(PlayButton));
    const Engine::Vector2 centre = before.ui.at(PlayButton).rect.Center();
    // The window's points are the game's pixels here, y down.
    const int x = static_cast<int>(centre.x), y = 960 - static_cast<int>(centre.y);
    const fs::path png = folder / "battle.png", out = folder / "play.out";
    // The script dumps the button once the menu has settled; only then is the window looked up (the
    // renderer may have made it anew) and the mouse sent to the button.
    const Testing::CommandResult run = InDisplay(
        Play("--script " + Scenarios + "window-battle.jsonl --screenshot " + png.string() + " --after 0.2") +
        " > " + out.string() + " 2>&1 &\n" + "pid=$!\n" + "for i in $(seq 300); do grep -q '^DUMP' " +
        out.string() + " && break; sleep 0.1; done\n" +
        "window=$(xdotool search --name '^Kestrune$' | tail -n 1)\n" +
        "xdotool mousemove --window \"$window\" " + std::to_string(x) + " " + std::to_string(y) +
        " click 1\n" + "wait $pid\n");
    // The game's output went to a file, so run.out holds only what the shell and xdotool printed.
    // Both are shown on failure.
    const std::string printed = FileText(out);
    ASSERT_EQ(run.code, 0) << "clicked at " << x << ", " << y << "\n" << run.out << printed;
    EXPECT_NE(LogText().find("New State => <color=White>InGame</Color>"), std::string::npos) << LogText();

    Image image;
    ASSERT_TRUE(ReadPng(png, image)) << printed;
    ExpectNotFlat(image, "the battle");
    // The same battle headless, started by a click on the same button, shows where the tiles are now
    // that the wave has switched the overhead camera on.
    const Layout battle = LayoutAfter(menu + "{\"click\": \"" + PlayButton + "\"}\n{\"seconds\": 2.2}\n",
                                      folder / "layout2", {PlayButton});
    EXPECT_FALSE(battle.ui.count(PlayButton)) << "the start menu has closed";
    ASSERT_EQ(battle.tiles.size(), 12u);
    // The smallest and largest x are the centres of the outer columns, two column widths apart.
    // With centres at 170, 270 and 370, a column is 100 wide and the ground is sampled at 20 and
    // 520.
    float left = battle.tiles[0].x, right = left;
    for (const Engine::Vector2& t : battle.tiles)
    {
        left = std::min(left, t.x);
        right = std::max(right, t.x);
    }
    // The tiles are three columns: beside the board, one and a half columns further out, is the ground.
    const float column = (right - left) / 2.0f;
    // The first tile is the reference for all the others. Tiles may differ from it by up to 60 and
    // the ground must differ by more than 90, so the gap between the two limits keeps one from
    // passing as the other.
    const Colour tile = image.AtGame(battle.tiles[0].x, battle.tiles[0].y);
    for (const Engine::Vector2& t : battle.tiles)
    {
        // Checked before the picture is read, so a wrong layout ends the test here and not with a
        // sample from outside the image.
        ASSERT_TRUE(t.x > 0 && t.x < 540 && t.y > 0 && t.y < 960) << "a tile off the screen";
        EXPECT_LE(image.AtGame(t.x, t.y).Distance(tile), 60)
            << "tiles look alike (a checker at most); " << tile;
        EXPECT_GT(image.AtGame(left - 1.5f * column, t.y).Distance(tile), 90) << "left of the board";
        EXPECT_GT(image.AtGame(right + 1.5f * column, t.y).Distance(tile), 90) << "right of the board";
    }
    // Looks at the spot that was clicked and compares it with the colour the button had there
    // before the battle.
    EXPECT_GT(image.AtGame(centre.x, centre.y).Distance(before.ui.at(PlayButton).colour), 60)
        << "no Play button is drawn any more";
}

// The greedy bot plays in the window as in the terminal: it buys and taps through the window's input
// until the first wave is done.
TEST_F(WindowPlay, TheBotPlaysTheFirstWaveInTheWindow)
{
    Image image;
    Testing::CommandResult run;
    ASSERT_TRUE(Screenshot("window-bot.jsonl", 0.2, image, run, "--bot greedy")) << run.out;
    const std::string log = LogText();
    EXPECT_NE(log.find("[I] Clic"), std::string::npos) << "the bot buys a button\n" << log;
    EXPECT_NE(log.find("[I] Wave done"), std::string::npos) << log;
    // Finishing a wave is not enough: the bot must not have lost along the way.
    EXPECT_EQ(log.find("New State => <color=White>Lose</Color>"), std::string::npos) << log;
    ExpectNotFlat(image, "the battle after the first wave");
}

// Levels of one small wave (a single grunt), so a level lasts seconds of real time.
void CopyAssetsWithShortLevels(const fs::path& to)
{
    fs::copy(KESTRUNE_ASSETS_DIR, to, fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(to / "data/levels"))
    {
        // Keeps files such as Level1.json and leaves out Levels, which has the same prefix but is
        // not a level.
        if (entry.path().filename().string().rfind("Level", 0) != 0 || entry.path().stem() == "Levels")
            continue;
        nlohmann::json level = nlohmann::json::parse(FileText(entry.path()));
        // Every level gets the same single wave, so cutting down that one template below shortens
        // them all.
        level["fields"]["waves"] = {"templates/battle/waves/Wave1.json"};
        // The file has been read in full before this stream empties it, and the temporary stream
        // is flushed and closed at the end of the statement.
        std::ofstream(entry.path()) << level.dump(2);
    }
    nlohmann::json wave = nlohmann::json::parse(FileText(to / "templates/battle/waves/Wave1.json"));
    // Only the first child is kept, put into a new array so that "children" remains a list.
    wave["root"]["children"] = nlohmann::json::array({wave["root"]["children"][0]});
    std::ofstream(to / "templates/battle/waves/Wave1.json") << wave.dump(2);
}

// Counts matches that don't overlap, since the search goes on behind each one: "aa" is found twice
// in "aaaa". The part must not be empty, or the search would never move on.
std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// Without a script the bot presses Play itself and, after each level, the button that plays on.
TEST_F(WindowPlay, TheBotPlaysLevelAfterLevelUntilTheWindowCloses)
{
    CopyAssetsWithShortLevels(folder / "assets");
    const std::string log = (folder / "data" / "kestrune.log").string();
    const std::string started = "New State => <color=White>InGame</Color>";
    // The shell counts the battles begun in the log file every tenth of a second, for at most 90
    // s, and ends the game at the third. The log may not exist at first, so grep's complaint is
    // thrown away and the loop simply goes on.
    const Testing::CommandResult run = InDisplay(
        Play("--bot greedy --assets " + (folder / "assets").string()) + " > " +
        (folder / "play.out").string() + " 2>&1 &\npid=$!\nfor i in $(seq 900); do [ \"$(grep -c '" +
        started + "' " + log + " 2>/dev/null)\" -ge 3 ] && break; sleep 0.1; done\nkill $pid\nwait $pid\n");
    const std::string text = LogText();
    EXPECT_GE(Count(text, started), 3u) << "a third battle began after two levels\n" << text;
    // Either outcome will do: the test is about going on to another level, not about how well the
    // bot plays.
    EXPECT_GE(Count(text, "New State => <color=White>Win</Color>") +
                  Count(text, "New State => <color=White>Lose</Color>"),
              2u)
        << text;
    EXPECT_NE(text.find("[I] Wave done"), std::string::npos) << text;
    // The log file has been read above with these lines in it; here it is the game's own output
    // that must be free of them.
    EXPECT_EQ(FileText(folder / "play.out").find("[I]"), std::string::npos)
        << "no log lines without --verbose";
}

// A display that opens but a window that does not (SDL is told to use an X visual that does not
// exist, so neither a GL context nor the game's window can be made): one line says why, and the bot plays in
// the terminal; options that need the window are refused.
TEST_F(WindowPlay, AWindowThatCannotBeOpenedFallsBackToTheTerminalViewInOneLine)
{
    const std::string noWindow = "SDL_VIDEO_X11_WINDOW_VISUALID=0x7777 ";
    const Testing::CommandResult run = InDisplay(noWindow + Play("--speed 0"));
    ASSERT_EQ(run.code, 0) << run.out;
    // The GL probe's window fails first; were it to pass, the game's own window would.
    EXPECT_TRUE(run.out.rfind("No GL window (", 0) == 0 || run.out.rfind("No window (", 0) == 0) << run.out;
    // Everything behind the first line break. Were there none, npos + 1 wraps to 0 and the whole
    // output is compared, which then fails on its first words.
    const std::string second = run.out.substr(run.out.find('\n') + 1);
    EXPECT_EQ(second.rfind("How to read the picture", 0), 0u) << "one line, then the terminal view:\n"
                                                              << run.out;
    EXPECT_NE(run.out.find("1 level played"), std::string::npos) << run.out;

    const Testing::CommandResult shot =
        InDisplay(noWindow + Play("--screenshot " + (folder / "x.png").string()));
    EXPECT_EQ(shot.code, 2) << shot.out;
    EXPECT_NE(shot.out.find("need a display"), std::string::npos) << shot.out;
}

TEST_F(WindowPlay, TheDebugWinKeyOpensTheWinPanel)
{
    Image image;
    Testing::CommandResult run;
    ASSERT_TRUE(Screenshot("window-win.jsonl", 0.2, image, run, "--debug")) << run.out;
    EXPECT_NE(LogText().find("New State => <color=White>Win</Color>"), std::string::npos) << LogText();
    ExpectNotFlat(image, "the win panel");
    // The headless run adds the same 0.2 s that the window waits before its screenshot, and the
    // one frame in which it is taken, so both show the panel at the same moment.
    const Layout layout =
        LayoutAfter(FileText(Scenarios + "window-win.jsonl") + "{\"seconds\": 0.2}\n{\"frames\": 1}\n",
                    folder / "layout", {AgainButton, PlayButton});
    ExpectButton(image, layout, AgainButton);
    EXPECT_FALSE(layout.ui.count(PlayButton));
}

// A quit signal to the window saves as closing it does: the level won just before is where the next run
// starts, and the exit code is 128 plus the signal.
TEST_F(WindowPlay, QuitSignalsSaveTheWonLevelAndExitWithTheirCodes)
{
    // The codes are 128 + 1, 128 + 15 and 128 + 2.
    const struct
    {
        std::string signal;
        int code;
    } cases[] = {{"HUP", 129}, {"TERM", 143}, {"INT", 130}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.signal);
        // Each signal starts from an empty save. Otherwise the level saved in the round before
        // would make the check pass even if this signal saved nothing.
        fs::remove_all(folder / "data");
        // The signal is sent once the script's "STATE " line shows up in the output file, so it
        // arrives after the win and not while the game is still starting.
        const Testing::CommandResult run =
            InDisplay(Testing::SignalWhenScript(Play("--debug --script " + Scenarios + "win-then-wait.jsonl"),
                                                (folder / "out.txt").string(), "STATE ", c.signal));
        EXPECT_EQ(Testing::SignalledExitCode(run.out), c.code) << run.out;
        // A second process reads the same data folder and reports the level it starts at. That
        // proves the save reached the disk and not just the first game's memory.
        const Testing::CommandResult next =
            Testing::RunCommand("sim --bot none --quiet --data-dir " + (folder / "data").string());
        ASSERT_EQ(next.code, 0) << next.out;
        EXPECT_EQ(next.out.rfind("{\"level\":2,", 0), 0u) << "the won level was not saved:\n" << next.out;
    }
}

// A player's window has no debug tools: after Play the debug panel is not drawn and left Shift + W
// does not win; with --debug both are there.
TEST_F(WindowPlay, TheDebugToolsAreOnlyThereWithDebug)
{
    const std::string debugWin = "Interface/Menus/Game/Debug/Win";
    const std::string steps = FileText(Scenarios + "debug-tools.jsonl");
    const Layout layout = LayoutAfter(steps + "{\"frames\": 1}\n", folder / "layout", {debugWin});
    ASSERT_TRUE(layout.ui.count(debugWin)) << "the test tool shows the debug panel";
    // The run without --debug comes first, so no win from the other run can be in the log it is
    // checked against.
    for (const bool debug : {false, true})
    {
        Image image;
        Testing::CommandResult run;
        ASSERT_TRUE(Screenshot("debug-tools.jsonl", 0.0, image, run, debug ? "--debug" : "")) << run.out;
        EXPECT_EQ(LogText().find("New State => <color=White>Win</Color>") != std::string::npos, debug)
            << LogText();
        // Both runs must reach the battle; otherwise a missing win could simply mean that the
        // script never got that far.
        EXPECT_NE(LogText().find("New State => <color=White>InGame</Color>"), std::string::npos) << LogText();
        if (!debug)
        {
            // The position and colour come from the headless layout, which shows the panel, so the
            // test knows where to look for a button that must not be drawn.
            const Engine::Vector2 c = layout.ui.at(debugWin).rect.Center();
            EXPECT_GT(image.AtGame(c.x, c.y).Distance(layout.ui.at(debugWin).colour), 60)
                << "no debug button on the play screen";
        }
    }
}

// The assets with a first wave of a hundred enemies in ten rows of ten, walking towards the board.
void CopyAssetsWithACrowdedWave(const fs::path& to)
{
    fs::copy(KESTRUNE_ASSETS_DIR, to, fs::copy_options::recursive);
    nlohmann::json wave = {{"root", {{"name", "Wave1"}, {"components", {{{"type", "Wave"}}}}}}};
    nlohmann::json& children = wave["root"]["children"] = nlohmann::json::array();
    // The columns run from x -2.25 to 2.25 in steps of 0.5 and the rows from z 0 back to -9. Row
    // 3, column 4 is Grunt34 at (-0.25, 0, -3), so every name and place is used once.
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column)
            children.push_back({{"template", "templates/battle/enemies/Grunt.json"},
                                {"name", "Grunt" + std::to_string(row * 10 + column)},
                                {"transform", {{"position", {-2.25 + 0.5 * column, 0.0, -1.0 * row}}}}});
    std::ofstream(to / "templates/battle/waves/Wave1.json") << wave.dump(2);
}

TEST_F(WindowPlay, FrameStatsWithAHundredEnemiesOnTheScreen)
{
    // Real-time figures need real seconds: the battle runs for four of them.
    CopyAssetsWithACrowdedWave(folder / "assets");
    Image image;
    Testing::CommandResult run;
    ASSERT_TRUE(Screenshot("window-stats.jsonl", 0.0, image, run,
                           "--debug --frame-stats --assets " + (folder / "assets").string()))
        << run.out;
    std::vector<std::map<std::string, double>> seconds;
    std::map<std::string, double> summary;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
    {
        // Both kinds of line begin with "frame-stats", so the longer prefixes are needed to tell
        // the reports of single seconds from the summary.
        if (line.rfind("frame-stats fps=", 0) == 0) seconds.push_back(Fields(line));
        if (line.rfind("frame-stats summary ", 0) == 0)
        {
            summary = Fields(line);
            std::printf("%s\n", line.c_str());
            RecordProperty("summary", line);
        }
    }
    // Four seconds of battle must give at least three whole reports; the last second may be cut
    // short by the end of the run.
    ASSERT_GE(seconds.size(), 3u) << run.out;
    ASSERT_FALSE(summary.empty()) << run.out;
    double crowd = 0;
    for (const auto& f : seconds)
    {
        EXPECT_GT(f.at("fps"), 0.0);
        EXPECT_LE(f.at("avg_ms"), f.at("p99_ms") + 1e-9);
        EXPECT_LE(f.at("p99_ms"), f.at("max_ms") + 1e-9);
        // The highest count of any second is taken, since a report made outside the battle need
        // not see the whole wave.
        crowd = std::max(crowd, f.at("enemies"));
    }
    EXPECT_EQ(crowd, 100) << "every enemy of the wave is counted alive";
    EXPECT_EQ(summary.at("max_enemies"), 100);
    EXPECT_GT(summary.at("frames"), 120);
#if !defined(KESTRUNE_SANITIZED)
    // The sanitizers' shadow memory would dwarf the game's own.
    EXPECT_LT(summary.at("peak_rss_mb"), 200.0);
#endif
    ExpectNotFlat(image, "the crowded battle");
}

TEST(WindowCommand, OptionsThatNeedAWindowAreRefusedWithoutADisplay)
{
    Testing::TempFolder folder{"kestrune-window"};
    // The second option is spelled out as a std::string because all entries of the list must have
    // one type for the loop to accept it.
    for (const std::string& option :
         {"--screenshot " + (folder / "x.png").string(), std::string("--frame-stats"),
          "--script " + Scenarios + "window-menu.jsonl"})
    {
        // Both variables are removed, so neither X nor Wayland can be reached even when the tests
        // run on a desktop. Errors are joined to the normal output because popen reads only that.
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(KESTRUNE_EXECUTABLE) +
                                    " play --data-dir " + (folder / "data").string() + " " + option + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[4096];
        // Read to the end before closing the pipe, so the game can't block on a full pipe or lose
        // the end of its message.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        const int status = ::pclose(pipe);
        // A run ended by a signal has no exit code; -1 stands for it and can't be taken for the
        // expected 2.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << option << "\n" << out;
        EXPECT_NE(out.find("need a display"), std::string::npos) << out;
    }
    EXPECT_FALSE(fs::exists(folder / "x.png"));
}
} // namespace
