#pragma once

namespace Engine
{
class PaintList;
class Runtime;
class UiDrawList;

// Appends the screen interface of `runtime` (its EventSystem's canvases, in painting order) to `out`
// as images and texts, through the reusable `scratch` list. Both renderers paint the result.
void AppendInterfacePaint(Runtime& runtime, UiDrawList& scratch, PaintList& out);
} // namespace Engine
