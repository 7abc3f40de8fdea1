/*
 * Answers questions about the running game, put by the page's script, as JSON text.
 * WatchFromThePage must run first: it stores the host and page pointers that the exported
 * functions share, and without them a call returns an error object. Every answer goes through one
 * static string, so a returned pointer is good only until the next call.
 */
#include "app/web/WebProbe.h"

#include "app/GameHost.h"
#include "app/GameStateReport.h"
#include "app/input/ScreenTargets.h"
#include "app/web/WebPage.h"
#include "engine/assets/Dump.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>
#include <string>

namespace Kestrune::App
{
namespace
{
GameHost* s_host = nullptr;
WebPage* s_page = nullptr;
// The last answer: the page's script copies it before the next call.
std::string s_answer;

const char* Answer(const nlohmann::json& value)
{
    // Kept in a static string, since a pointer into a local one would dangle on return.
    s_answer = value.dump();
    return s_answer.c_str();
}

nlohmann::json Failure(const std::string& why)
{
    return nlohmann::json{{"error", why}};
}
} // namespace

void WatchFromThePage(GameHost& host, WebPage& page)
{
    s_host = &host;
    s_page = &page;
}
} // namespace Kestrune::App

extern "C" EMSCRIPTEN_KEEPALIVE const char* kestrune_web_state()
{
    using namespace Kestrune::App;
    if (!s_host) return Answer(Failure("no debug"));
    return Answer(ReadGameState(s_host->Runtime()));
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* kestrune_web_where(const char* path)
{
    using namespace Kestrune::App;
    if (!s_host || !s_page) return Answer(Failure("no debug"));
    // A null path becomes the empty name, because building a std::string from null is undefined.
    const std::string name = path ? path : "";
    Engine::SceneObject* object = s_host->Runtime().Scenes().FindObject(name);
    if (!object) return Answer(Failure("no object at " + name));
    if (!object->ActiveInHierarchy()) return Answer(Failure("the object " + name + " is inactive"));
    Engine::Vector2 screen;
    if (!ScreenTargets::TryGetObjectPoint(*object, screen))
        return Answer(Failure("the object " + name + " is not on the screen"));
    float x = 0.0f, y = 0.0f;
    // ToPagePoint flips the origin: game pixels count up from the bottom-left corner, CSS pixels
    // down from the top-left.
    s_page->ToPagePoint(screen.x, screen.y, x, y);
    return Answer(nlohmann::json{{"x", x}, {"y", y}});
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* kestrune_web_dump(const char* path)
{
    using namespace Kestrune::App;
    if (!s_host) return Answer(Failure("no debug"));
    const std::string name = path ? path : "";
    const Engine::SceneObject* object = s_host->Runtime().Scenes().FindObject(name);
    if (!object) return Answer(Failure("no object at " + name));
    return Answer(Engine::DumpObject(*object));
}
