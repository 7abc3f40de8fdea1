/*
 * Plays a scenario's steps in order against a GameHost, turning them into input events, stepped
 * frames, printed lines or a quit. Run hands each step to RunStep, which chooses a helper by the
 * step's kind; helpers that can fail return a reason, empty on success, and the first reason ends
 * the run. Frames advance here only through the host's StepFrame, so input pushed between two such
 * calls is there for the later one. The helpers read the JSON without checking it, so a step must
 * already hold the keys and types its kind needs.
 */
#include "app/ScenarioRunner.h"

#include "app/GameStateReport.h"
#include "app/PrintLine.h"
#include "app/cli/ShownText.h"
#include "app/input/ScreenTargets.h"
#include "engine/app/Application.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Dump.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <cstdio>

namespace Kestrune::App
{
namespace
{
// Whole frames in `seconds` of frames of `frame` seconds, a part frame counting as one. The step is a
// float (0.01 is 0.0099999998), so a quotient within a thousandth of a whole number is that number:
// 0.18 s at 0.01 s is 18 frames, not 19.
long long WholeFrames(double seconds, double frame)
{
    const double frames = seconds / frame;
    const double nearest = std::round(frames);
    // The tolerance is in frames, not seconds. 0.025 s at 0.01 s is 2.5 frames, too far from a
    // whole number, so it is rounded up to 3; zero seconds gives 0. `frame` must be above zero, or
    // the quotient has no whole number to convert to.
    return static_cast<long long>(std::fabs(frames - nearest) < 1e-3 ? nearest : std::ceil(frames));
}
} // namespace

int ScenarioRunner::Run(const Scenario& scenario)
{
    for (const ScenarioStep& step : scenario.steps)
    {
        int exitCode = 0;
        // RunStep sets the code to 2 before it does anything, so the code means something only
        // together with a reason. That is why success returns a plain 0 below.
        const std::string why = RunStep(step, exitCode);
        if (!why.empty())
        {
            // Pushes out what is still buffered on stdout, so earlier output comes before the
            // error when both streams go to one place.
            std::fflush(stdout);
            std::fprintf(stderr, "error: %s:%d: %s\n", scenario.file.c_str(), step.line, why.c_str());
            return exitCode;
        }
        // Asked after the step, so a quit skips the remaining steps and the run still counts as a
        // success.
        if (Stopped()) break;
    }
    return 0;
}

bool ScenarioRunner::Stopped() const
{
    return _quit || _host.IsQuitting();
}

void ScenarioRunner::Frames(long long count)
{
    // Asked before each frame, so a window closed midway through a long wait ends it without
    // playing the rest.
    for (long long i = 0; i < count && !Stopped(); ++i)
        _host.StepFrame();
}

void ScenarioRunner::Seconds(double seconds)
{
    const double frame = _host.Options().frameSeconds;
    Frames(WholeFrames(seconds, frame));
}

std::string ScenarioRunner::Key(const nlohmann::json& args)
{
    // The keys go down before the next frame and up after it: pressed in exactly that frame.
    Engine::Input& input = _host.Runtime().Service<Engine::Input>();
    // Held keys come first and the main key last, which sets the order they go down: hold [A, B]
    // with key C presses A, B, C and releases C, B, A.
    std::vector<std::string> names;
    if (args.contains("hold"))
        for (const auto& name : args["hold"])
            names.push_back(name.get<std::string>());
    names.push_back(args["key"].get<std::string>());
    std::vector<Engine::Key> parsed;
    for (const std::string& name : names)
    {
        Engine::Key k = Engine::Key::None;
        // All names are parsed before any key is pushed, so an unknown name leaves no key down.
        if (!Engine::TryParseKey(name, k)) return "unknown key " + ShownText(name);
        parsed.push_back(k);
    }
    for (Engine::Key k : parsed)
        input.PushKeyDown(k);
    _host.StepFrame();
    // The releases get no frame of their own here; the next frame stepped, by whichever step, is
    // the first to follow them.
    for (auto it = parsed.rbegin(); it != parsed.rend(); ++it)
        input.PushKeyUp(*it);
    return "";
}

std::string ScenarioRunner::ResolveTarget(const nlohmann::json& target, Engine::Vector2& out)
{
    if (target.is_array())
    {
        // Pixels are taken as given, without a check that they lie on the screen.
        out = {target[0].get<float>(), target[1].get<float>()};
        return "";
    }
    const std::string path = target.get<std::string>();
    Engine::SceneObject* object = _host.Runtime().Scenes().FindObject(path);
    if (!object) return "no object at " + ShownText(path);
    if (!object->ActiveInHierarchy()) return "the object " + ShownText(path) + " is inactive";
    // The messages below are reached only when this fails. A missing camera is tested first,
    // because only with a camera does "behind it" make sense.
    if (ScreenTargets::TryGetObjectPoint(*object, out)) return "";
    if (!Engine::Camera::Main()) return "no main camera to find " + ShownText(path) + " on the screen";
    return "the object " + ShownText(path) + " is behind the main camera";
}

std::string ScenarioRunner::Pointer(const ScenarioStep& step)
{
    Engine::Input& input = _host.Runtime().Service<Engine::Input>();
    const nlohmann::json& a = step.args;
    Engine::Vector2 from;
    if (step.kind == "pointer")
    {
        // Moves the pointer without pressing, for one frame.
        input.PushPointerMove({a["pointer"][0].get<float>(), a["pointer"][1].get<float>()});
        _host.StepFrame();
        return "";
    }
    if (step.kind == "swipe")
    {
        // A quick flick from the middle of the screen: well inside the tap time, far past the swipe distance.
        from = input.ScreenSize() * 0.5f;
        const Engine::Vector2 delta{a["swipe"][0].get<float>(), a["swipe"][1].get<float>()};
        input.PushPointerDown(from);
        _host.StepFrame();
        // Four equal moves, one a frame: a swipe of [200, 0] passes 50, 100, 150 and 200 pixels
        // from the middle. With the press and the release it takes six frames.
        for (int i = 1; i <= 4; ++i)
        {
            input.PushPointerMove(from + delta * (static_cast<float>(i) / 4.0f));
            _host.StepFrame();
        }
        input.PushPointerUp(from + delta);
        _host.StepFrame();
        return "";
    }
    // The step's kind is also the key of its target. It is resolved before any event is pushed, so
    // a bad target leaves the pointer alone.
    const std::string why = ResolveTarget(a[step.kind], from);
    if (!why.empty()) return why;
    input.PushPointerMove(from);
    input.PushPointerDown(from);
    _host.StepFrame();
    // The wait comes on top of the press and release frames: the default 0.5 s at 0.01 s is 50
    // frames, 52 in all.
    if (step.kind == "hold") Seconds(a.value("seconds", 0.5));
    if (step.kind == "drag")
    {
        Engine::Vector2 to;
        // Looked up after the press frame, so it finds the destination as it is once the game has
        // reacted to the press, but before the hold.
        const std::string toWhy = ResolveTarget(a["to"], to);
        if (!toWhy.empty())
        {
            // The pointer is already down here, so it must be released before reporting the fault.
            input.PushPointerUp(from);
            _host.StepFrame();
            return toWhy;
        }
        Seconds(a.value("hold", 0.5));
        const double frame = _host.Options().frameSeconds;
        // At least one move, so a drag of zero seconds still travels to its end and the division
        // below has no zero divisor. The default 0.2 s at 0.01 s gives 20 moves.
        const int moves = std::max(1, static_cast<int>(WholeFrames(a.value("seconds", 0.2), frame)));
        for (int i = 1; i <= moves && !Stopped(); ++i)
        {
            input.PushPointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
            _host.StepFrame();
        }
        from = to;
    }
    // Every press that gets this far is released, also when a quit cut the hold or the moves
    // short; a drag lets go at its destination.
    input.PushPointerUp(from);
    _host.StepFrame();
    return "";
}

std::string ScenarioRunner::Dump(const std::string& what)
{
    nlohmann::json dump;
    if (what.rfind("asset:", 0) == 0)
    {
        // Drops the six characters of "asset:", so "asset:a/b" loads "a/b". Anything without the
        // prefix is taken as a scene object's path.
        const std::string path = what.substr(6);
        const Engine::Asset* asset = _host.Runtime().Service<Engine::AssetDatabase>().LoadAsset(path);
        if (!asset) return "no data asset at " + ShownText(path);
        dump = Engine::DumpAsset(*asset);
    }
    else
    {
        const Engine::SceneObject* object = _host.Runtime().Scenes().FindObject(what);
        if (!object) return "no object at " + ShownText(what);
        dump = Engine::DumpObject(*object);
    }
    // dump() without an indent keeps the whole JSON on one line.
    PrintLine("DUMP " + dump.dump());
    return "";
}

bool ScenarioRunner::UntilLog(const std::string& text, double maxSeconds)
{
    const double frame = _host.Options().frameSeconds;
    // The limit is counted in frames, not in real time, so a slow machine gets as many frames as a
    // fast one.
    const long long limit = WholeFrames(maxSeconds, frame);
    for (long long i = 0; i < limit; ++i)
    {
        // A closed window ends the run quietly, like a quit step.
        if (Stopped()) return true;
        _host.StepFrame();
        for (const std::string& line : _host.TakeNewLines())
            if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string ScenarioRunner::RunStep(const ScenarioStep& step, int& exitCode)
{
    // Set up front as the code for a fault in the scenario; only a timed-out `until_log` changes
    // it.
    exitCode = 2;
    const nlohmann::json& a = step.args;
    _host.TakeNewLines(); // `until_log` looks only at lines written during its own frames
    if (step.kind == "frames")
        Frames(a["frames"].get<long long>());
    else if (step.kind == "seconds")
        Seconds(a["seconds"].get<double>());
    else if (step.kind == "key")
        return Key(a);
    else if (step.kind == "dump")
        return Dump(a["dump"].get<std::string>());
    else if (step.kind == "state")
        PrintLine("STATE " + ReadGameState(_host.Runtime()).dump());
    else if (step.kind == "tap" || step.kind == "hold" || step.kind == "drag" || step.kind == "swipe" ||
             step.kind == "pointer" || step.kind == "click")
        return Pointer(step);
    else if (step.kind == "focus")
        _host.Runtime().App().SetFocus(a["focus"].get<bool>());
    else if (step.kind == "quit")
    {
        _host.Quit();
        // Remembered here too, so Stopped is true at once and does not depend on when the host
        // reports that it is quitting.
        _quit = true;
    }
    else if (step.kind == "until_log")
    {
        const std::string text = a["until_log"].get<std::string>();
        if (!UntilLog(text, a["max_seconds"].get<double>()))
        {
            exitCode = 1;
            // Prints the limit as JSON writes it, so 5 shows as "5" and not with a row of zeros.
            return "no log line containing " + ShownText(text) + " within " + a["max_seconds"].dump() +
                   " seconds";
        }
    }
    else
        return "step \"" + step.kind + "\" is not available in this build";
    return "";
}
} // namespace Kestrune::App
