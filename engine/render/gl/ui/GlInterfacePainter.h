#pragma once

#include "engine/render/PaintList.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/ui/GlImageCache.h"
#include "engine/render/gl/ui/GlyphAtlas.h"
#include "engine/ui/TextLines.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
struct ScreenFit;

// Paints a PaintList with GL (ES 3.0 / GLSL ES 3.00) over what the 3D passes drew: rounded rectangles
// and ellipses with outline and drop shadow from one distance-field shader, images (PNG and SVG, see
// GlImageCache) stretched or nine-sliced, and texts from the glyph atlas, broken into lines by
// BreakTextLines with the atlas's metrics (so wrapped text agrees with Text::MeasureLines measured
// with the same font). Every item becomes quads in one vertex buffer; consecutive items that share a
// texture and a clip rectangle go out in one draw call. Once the buffers have grown to a frame's size
// painting allocates nothing.
//
// GL state: call with the context current and the output framebuffer bound. The painter sets the
// viewport to the output, turns depth testing, depth writes, stencil testing and face culling off,
// blends premultiplied colour (ONE, ONE_MINUS_SRC_ALPHA) and scissors to the game area and the items'
// clip rectangles. When it drew anything it leaves blending on with that function, depth testing and
// culling off, the scissor test off, depth writes on, and no program, vertex array, buffer or texture
// bound (unit 0 active); a list with nothing to draw touches no state. Colours are written as given:
// the framebuffer is expected to store them as they are.
class GlInterfacePainter
{
public:
    GlInterfacePainter() = default;
    ~GlInterfacePainter();
    GlInterfacePainter(const GlInterfacePainter&) = delete;
    GlInterfacePainter& operator=(const GlInterfacePainter&) = delete;

    // Builds the shader and the buffers and opens the font for the glyph atlas. False (error lines)
    // when the shader cannot be built; a font that does not open only leaves texts out (error line,
    // true).
    bool Init(const std::string& fontPath);
    bool Ok() const { return _program.Ok(); }
    // The folder sprite names resolve in (GlImageCache). Unless set, the current runtime's
    // AssetDatabase root, else "assets" below the working folder.
    void SetImageFolder(const std::string& folder)
    {
        _images.SetFolder(folder);
        _folderSet = true;
    }

    // Paints the list. A current runtime that has no FontMetrics service is given one loaded with the
    // painter's font, so from the next layout on its texts measure what is drawn.
    void Paint(const PaintList& list, const ScreenFit& fit, int outputWidth, int outputHeight);

    // What the last Paint did: draw calls, quads and text lines.
    int DrawCalls() const { return _drawCalls; }
    std::size_t Quads() const { return _vertices.size() / 4; }
    std::size_t TextLines() const { return _linesDrawn; }
    const GlyphAtlas& Atlas() const { return _atlas; }
    GlImageCache& Images() { return _images; }
    // Releases the GL objects (with the context current); also done by the destructor when a context is.
    void Release();

private:
    struct Vertex
    {
        // Output pixels, origin top-left.
        float x, y;
        // From the shape's centre, output pixels; and the shape's half size.
        float localX, localY;
        float halfX, halfY;
        float u, v;
        // Corner radius, outline width, shadow blur (output pixels) and the fragment mode.
        float radius, border, blur, mode;
        std::uint8_t color[4];
        std::uint8_t borderColor[4];
    };
    // One draw call: a run of quads with one texture and one scissor box (GL pixels, origin bottom-left),
    // drawn by the distance-field program or, for the insides of large shapes, the flat one.
    struct Batch
    {
        GLuint texture = 0;
        int scissor[4] = {0, 0, 0, 0};
        bool flat = false;
        std::size_t firstQuad = 0;
        std::size_t quads = 0;
    };
    struct Shape;

    void FollowRuntime();
    void AddItem(const PaintList::Item& item, const ScreenFit& fit);
    void AddShape(const PaintList::Item& item, const ScreenFit& fit, const int scissor[4]);
    void AddText(const PaintList::Item& item, const ScreenFit& fit, const int scissor[4]);
    void AddQuad(const Shape& shape, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                 float v1);
    // A box or box shadow: large ones as a flat inside and a distance-field rim of `rim` output pixels.
    void AddBox(const Shape& shape, float x0, float y0, float x1, float y1, float rim, const int scissor[4]);
    // Starts a new batch unless the current one can take a quad with this texture (0: any), box and
    // program.
    void UseBatch(GLuint texture, const int scissor[4], bool flat = false);
    void Draw(int outputWidth, int outputHeight);
    void GrowBuffers();

    GlProgram _program;
    GLint _outputUniform = -1;
    GLint _textureUniform = -1;
    GlProgram _flatProgram;
    GLint _flatOutputUniform = -1;
    GLuint _vao = 0;
    GLuint _vbo = 0;
    GLuint _ibo = 0;
    // Quads the GL buffers hold room for.
    std::size_t _capacity = 0;
    GLuint _blank = 0;
    GlyphAtlas _atlas;
    GlImageCache _images;
    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
    std::vector<std::uint32_t> _indices;
    std::vector<TextLine> _lines;
    std::string _fontPath;
    bool _folderSet = false;
    int _outputHeight = 0;
    int _drawCalls = 0;
    std::size_t _linesDrawn = 0;
};
} // namespace Engine
