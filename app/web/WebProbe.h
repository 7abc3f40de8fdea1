#pragma once

namespace Kestrune::App
{
class GameHost;
class WebPage;

// With the page's `?debug` parameter, what a test driving the page reads through the page's script:
//   Module.ccall('kestrune_web_state', 'string')        the game's state (GameStateReport.h), JSON
//   Module.ccall('kestrune_web_where', 'string', ['string'], [path])
//       where the object at a scene path is on the canvas, {"x": ..., "y": ...} in CSS pixels from the
//       canvas's top-left corner, or {"error": "..."}
//   Module.ccall('kestrune_web_dump', 'string', ['string'], [path])
//       the object at a scene path with its children and components, as the scenarios' `dump` step
// Both answer {"error": "no debug"} without the parameter. The host and page must outlive the page.
void WatchFromThePage(GameHost& host, WebPage& page);
} // namespace Kestrune::App
