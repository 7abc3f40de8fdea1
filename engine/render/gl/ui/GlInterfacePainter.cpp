/*
 * Turns a paint list into quads on the CPU, then draws them in list order with two GL programs,
 * one for distance-field edges and one for flat insides. Paint empties the vertex and batch
 * vectors, AddItem works out each item's scissor box, and AddShape or AddText append to both
 * vectors through UseBatch and AddQuad. UseBatch has to come before AddQuad, which counts its quad
 * into the newest batch. Draw runs last, once the atlas is uploaded and the GL buffers are large
 * enough, and replays the batches. Since nothing is depth tested, append order alone decides what
 * covers what.
 */
#include "engine/render/gl/ui/GlInterfacePainter.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/render/ScreenFit.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/ui/InterfaceShaders.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Engine
{
namespace
{
// What the fragment shader does with a quad (InterfaceShaders.h has the same numbers).
enum Mode : int
{
    ModeBox = 0,
    ModeEllipse = 1,
    ModeImage = 2,
    ModeGlyph = 3,
    ModeBoxShadow = 4,
    ModeEllipseShadow = 5
};

// Maps 0..1 to 0..255 with rounding, so 0.5 gives 127.5 and becomes 128. The negated comparison
// sends NaN to 0 together with the negatives, which keeps it away from lround.
std::uint8_t Channel(float v)
{
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

void Pack(const Color& c, std::uint8_t out[4])
{
    out[0] = Channel(c.r);
    out[1] = Channel(c.g);
    out[2] = Channel(c.b);
    out[3] = Channel(c.a);
}

// A NaN or infinity must not reach the float to int casts in ToScissor, where the conversion would
// be undefined, nor the vertices.
bool Finite(const UiRect& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// Output rectangle (top-left origin) -> GL scissor box (bottom-left origin), whole pixels covering it.
void ToScissor(const UiRect& r, int outputHeight, int box[4])
{
    // The limits of a million keep the casts below within int range. Rounding outwards keeps
    // partly covered pixels: y 10.4 with height 20 spans rows 10 to 31, so in an output 100 high
    // the box starts at 100 - 31 = 69 and is 21 high.
    const float x0 = std::floor(std::max(r.x, -1e6f));
    const float y0 = std::floor(std::max(r.y, -1e6f));
    const float x1 = std::ceil(std::min(r.x + r.width, 1e6f));
    const float y1 = std::ceil(std::min(r.y + r.height, 1e6f));
    box[0] = static_cast<int>(x0);
    box[1] = outputHeight - static_cast<int>(y1);
    box[2] = std::max(static_cast<int>(x1 - x0), 0);
    box[3] = std::max(static_cast<int>(y1 - y0), 0);
}

} // namespace

// The SDF parameters shared by every quad of one shape.
struct GlInterfacePainter::Shape
{
    // All lengths are output pixels. AddQuad subtracts the centre from each corner, so the quads
    // of one shape may cover different parts of it and still measure distance from the same point.
    float centerX = 0.0f, centerY = 0.0f;
    float halfX = 0.0f, halfY = 0.0f;
    float radius = 0.0f, border = 0.0f, blur = 0.0f;
    int mode = ModeBox;
    std::uint8_t color[4] = {0, 0, 0, 0};
    std::uint8_t borderColor[4] = {0, 0, 0, 0};
};

GlInterfacePainter::~GlInterfacePainter()
{
    Release();
}

// Deletes GL objects only while a context is current, but zeroes the handles and the capacity
// either way. A second call therefore deletes nothing twice, and the next GrowBuffers allocates
// from scratch.
void GlInterfacePainter::Release()
{
    if (GlContextIsCurrent())
    {
        if (_vao) glDeleteVertexArrays(1, &_vao);
        if (_vbo) glDeleteBuffers(1, &_vbo);
        if (_ibo) glDeleteBuffers(1, &_ibo);
        if (_blank) glDeleteTextures(1, &_blank);
        _program.Release();
        _flatProgram.Release();
    }
    _vao = _vbo = _ibo = _blank = 0;
    _capacity = 0;
    _images.Release();
}

bool GlInterfacePainter::Init(const std::string& fontPath)
{
    // Frees what an earlier Init made, so calling it again does not leak buffers or programs.
    Release();
    if (!GlContextIsCurrent())
    {
        Log::Error("GlInterfacePainter: no GL context is current");
        return false;
    }
    // Only a starting value: _folderSet stays false, so FollowRuntime can still replace it with
    // the asset root.
    if (!_folderSet) _images.SetFolder("assets");
    if (!_program.Build(InterfaceShaders::Header(), "interface", InterfaceShaders::Vertex,
                        InterfaceShaders::Fragment))
        return false;
    _outputUniform = _program.Uniform("uOutput");
    _textureUniform = _program.Uniform("uTexture");
    if (!_flatProgram.Build(InterfaceShaders::Header(), "interface flat", InterfaceShaders::Vertex,
                            InterfaceShaders::FlatFragment))
        return false;
    _flatOutputUniform = _flatProgram.Uniform("uOutput");

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    // Each attribute takes four floats from one offset, so it relies on the member order of
    // Vertex: x, y, localX, localY here, then halfX, halfY, u, v, then radius, border, blur, mode.
    // Reordering those members changes what the shaders receive without any compile error.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, halfX)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, radius)));
    glEnableVertexAttribArray(3);
    // GL_TRUE normalises the bytes, so 255 arrives in the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, borderColor)));
    // The vertex array goes first. The element buffer binding is part of its state, so unbinding
    // that buffer while the array is still bound would leave it without indices.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    // Shapes sample too (the shader reads its texture unconditionally): a white texel keeps that defined.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_blank);
    glBindTexture(GL_TEXTURE_2D, _blank);
    // The default minifying filter expects mipmaps, and this texture has a single level; without a
    // plain filter it would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glBindTexture(GL_TEXTURE_2D, 0);

    // Room for 4096 vertices is 1024 quads, the same as the first size GrowBuffers gives the GL
    // buffers.
    _vertices.reserve(4096);
    _batches.reserve(64);
    _lines.reserve(16);
    GrowBuffers();
    // Without a font texts are left out; the rest still paints.
    if (!fontPath.empty() && _atlas.Init(fontPath)) _fontPath = fontPath;
    GlContext::CheckErrors("interface painter set-up");
    return true;
}

// Doubles from at least 1024 quads until the current vertices fit, so 3000 quads give 4096. The
// indices depend only on a quad's position in the buffer, so they are written here once per growth
// and not per frame. Call it with _vao unbound, because it binds and then clears the element
// buffer. The buffer names stay the same, so the attribute set-up from Init remains valid.
void GlInterfacePainter::GrowBuffers()
{
    std::size_t wanted = std::max<std::size_t>(_capacity, 1024);
    while (wanted < _vertices.size() / 4)
        wanted *= 2;
    if (wanted == _capacity) return;
    _capacity = wanted;
    _indices.resize(_capacity * 6);
    for (std::size_t q = 0; q < _capacity; ++q)
    {
        const auto v = static_cast<std::uint32_t>(q * 4);
        std::uint32_t* i = &_indices[q * 6];
        // Corners are numbered as in AddQuad: 0 top left, 1 top right, 2 bottom left, 3 bottom
        // right. The two triangles share the diagonal from 1 to 2.
        i[0] = v;
        i[1] = v + 1;
        i[2] = v + 2;
        i[3] = v + 2;
        i[4] = v + 1;
        i[5] = v + 3;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(std::uint32_t)),
                 _indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity * 4 * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlInterfacePainter::Paint(const PaintList& list, const ScreenFit& fit, int outputWidth, int outputHeight)
{
    // Clearing keeps the vectors' memory for the next frame. The vertices also stay in place after
    // drawing, because Quads() counts them until the next Paint.
    _vertices.clear();
    _batches.clear();
    _drawCalls = 0;
    _linesDrawn = 0;
    if (!Ok() || outputWidth <= 0 || outputHeight <= 0) return;
    // AddItem needs this to flip scissor boxes to GL's bottom-left origin, so it is set before any
    // item is added.
    _outputHeight = outputHeight;
    FollowRuntime();
    for (const PaintList::Item& item : list.Items())
        AddItem(item, fit);
    if (_vertices.empty()) return;
    // Comes after the items have looked up their glyphs and before Draw samples them. The batches
    // already hold the atlas's texture handle, so the upload has to keep that handle.
    _atlas.Upload();
    if (_vertices.size() / 4 > _capacity) GrowBuffers();
    Draw(outputWidth, outputHeight);
}

// Runs on every Paint, as the current runtime may have changed since the last. The asset root is
// therefore set again each frame, which relies on SetFolder keeping the loaded images when the
// folder is the same.
void GlInterfacePainter::FollowRuntime()
{
    if (!Runtime::HasCurrent()) return;
    Runtime& runtime = Runtime::Current();
    if (!_folderSet)
        if (const AssetDatabase* assets = runtime.TryService<AssetDatabase>())
            _images.SetFolder(assets->Root());
    // Texts measure what is drawn: a runtime without text metrics gets them with the painter's font. One
    // that has them keeps them (whoever made them chose).
    if (_atlas.Ok() && !runtime.TryService<FontMetrics>()) runtime.Service<FontMetrics>().LoadFont(_fontPath);
}

void GlInterfacePainter::AddItem(const PaintList::Item& item, const ScreenFit& fit)
{
    if (!Finite(item.rect)) return;
    UiRect allowed = fit.Area();
    if (item.clipped)
    {
        if (!Finite(item.clip)) return;
        allowed = UiRect::Intersect(allowed, fit.ToOutput(item.clip));
    }
    // Written as negated comparisons so that a NaN size is dropped as well as an empty one.
    if (!(allowed.width > 0.0f) || !(allowed.height > 0.0f)) return;
    int scissor[4];
    ToScissor(allowed, _outputHeight, scissor);
    if (item.kind == PaintList::Item::Kind::Text)
    {
        AddText(item, fit, scissor);
        return;
    }
    // A shape wholly outside what it may paint (a page scrolled out of its mask) costs no quads; its
    // shadow's reach counts. Texts are not culled: an unwrapped line may run out of its box.
    const float reach = item.shadowColor.a > 0.0f
                            ? std::max(item.shadowBlur, 0.0f) + 1.0f +
                                  std::max(std::fabs(item.shadowOffset.x), std::fabs(item.shadowOffset.y))
                            : 0.0f;
    // The reach takes the larger offset axis and applies it on all four sides, so the direction of
    // the shadow does not matter. Blur 5 with offset (0, -4) gives 5 + 1 + 4 = 10, and a rectangle
    // 100 wide is tested as 120 wide.
    const UiRect bounds =
        fit.ToOutput(UiRect{item.rect.x - reach, item.rect.y - reach, item.rect.width + 2.0f * reach,
                            item.rect.height + 2.0f * reach});
    const UiRect seen = UiRect::Intersect(bounds, allowed);
    if (!(seen.width > 0.0f) || !(seen.height > 0.0f)) return;
    AddShape(item, fit, scissor);
}

// Only the newest batch can be extended, since joining an older one would change the paint order.
// Texture 0 fits with any other: a box, then glyphs, then another box under one scissor stay a
// single batch, which takes the atlas texture when the glyphs arrive.
void GlInterfacePainter::UseBatch(GLuint texture, const int scissor[4], bool flat)
{
    if (!_batches.empty())
    {
        Batch& last = _batches.back();
        const bool sameBox = std::equal(scissor, scissor + 4, last.scissor);
        if (sameBox && last.flat == flat && (texture == 0 || last.texture == 0 || last.texture == texture))
        {
            if (last.texture == 0) last.texture = texture;
            return;
        }
    }
    Batch batch;
    batch.texture = texture;
    batch.flat = flat;
    std::copy(scissor, scissor + 4, batch.scissor);
    // Every quad has four vertices, so this is the index of the next quad to be added. A batch
    // that receives none shares its start with the following one, and Draw skips it.
    batch.firstQuad = _vertices.size() / 4;
    _batches.push_back(batch);
}

// Appends four vertices carrying the same shape data and counts the quad into the last batch, so a
// UseBatch call must come first.
void GlInterfacePainter::AddQuad(const Shape& s, float x0, float y0, float x1, float y1, float u0, float v0,
                                 float u1, float v1)
{
    const float xs[2] = {x0, x1};
    const float ys[2] = {y0, y1};
    const float us[2] = {u0, u1};
    const float vs[2] = {v0, v1};
    for (int corner = 0; corner < 4; ++corner)
    {
        // Bit 0 of the corner picks left or right and bit 1 picks top or bottom: corner 2 is
        // binary 10, so x0 and y1. The index pattern in GrowBuffers depends on this order.
        const int cx = corner & 1;
        const int cy = corner >> 1;
        Vertex v;
        v.x = xs[cx];
        v.y = ys[cy];
        v.localX = xs[cx] - s.centerX;
        v.localY = ys[cy] - s.centerY;
        v.halfX = s.halfX;
        v.halfY = s.halfY;
        v.u = us[cx];
        v.v = vs[cy];
        v.radius = s.radius;
        v.border = s.border;
        v.blur = s.blur;
        v.mode = static_cast<float>(s.mode);
        std::copy(s.color, s.color + 4, v.color);
        std::copy(s.borderColor, s.borderColor + 4, v.borderColor);
        _vertices.push_back(v);
    }
    ++_batches.back().quads;
}

// Adds the shadow first so that the body covers it, then exactly one body: an image, stretched or
// in up to nine pieces, or else an ellipse or box. An image name that yields no texture falls
// through to the plain shape.
void GlInterfacePainter::AddShape(const PaintList::Item& item, const ScreenFit& fit, const int scissor[4])
{
    const UiRect box = fit.ToOutput(item.rect);
    if (!(box.width > 0.0f) || !(box.height > 0.0f)) return;
    const bool ellipse = item.kind == PaintList::Item::Kind::Ellipse;
    Shape shape;
    shape.halfX = box.width * 0.5f;
    shape.halfY = box.height * 0.5f;
    shape.centerX = box.x + shape.halfX;
    shape.centerY = box.y + shape.halfY;
    // A radius beyond half the shorter side is cut to it: a 40 by 20 box asking for 30 gets 10,
    // which makes its short ends half circles.
    shape.radius = std::clamp(item.cornerRadius * fit.scale, 0.0f, std::min(shape.halfX, shape.halfY));
    shape.border = std::clamp(item.borderWidth * fit.scale, 0.0f, std::min(shape.halfX, shape.halfY));

    if (item.shadowColor.a > 0.0f)
    {
        // Copies the outline's size and radius, so the shadow has the same form as the body; only
        // blur, border, mode, centre and colour differ.
        Shape shadow = shape;
        shadow.blur = std::max(item.shadowBlur * fit.scale, 0.0f);
        shadow.border = 0.0f;
        shadow.mode = ellipse ? ModeEllipseShadow : ModeBoxShadow;
        // Game offsets point up; output rows run down.
        shadow.centerX += item.shadowOffset.x * fit.scale;
        shadow.centerY -= item.shadowOffset.y * fit.scale;
        Pack(item.shadowColor, shadow.color);
        const float reach = shadow.blur + 1.0f;
        const float x0 = shadow.centerX - shadow.halfX - reach, y0 = shadow.centerY - shadow.halfY - reach;
        const float x1 = shadow.centerX + shadow.halfX + reach, y1 = shadow.centerY + shadow.halfY + reach;
        if (ellipse)
        {
            UseBatch(0, scissor);
            AddQuad(shadow, x0, y0, x1, y1, 0, 0, 1, 1);
        }
        else
            // Full strength from the blur's width inside the outline (the shader's smoothstep).
            AddBox(shadow, x0, y0, x1, y1, reach + std::max({shadow.radius, shadow.blur, 0.5f}) + 1.0f,
                   scissor);
    }

    Pack(item.color, shape.color);
    Pack(item.borderColor, shape.borderColor);
    // Clamp lets a NaN through; the negated test turns that into no outline.
    if (!(shape.border > 0.0f)) shape.border = 0.0f;
    GlImageCache::Texture texture;
    if (!item.image.empty() && _images.TryGet(item.image, texture))
    {
        shape.mode = ModeImage;
        UseBatch(texture.handle, scissor);
        const bool sliced =
            item.sliceMin.x > 0 || item.sliceMin.y > 0 || item.sliceMax.x > 0 || item.sliceMax.y > 0;
        if (!sliced)
        {
            AddQuad(shape, box.x, box.y, box.x + box.width, box.y + box.height, 0, 0, 1, 1);
            return;
        }
        // Sprite pixels -> output pixels; borders that do not fit shrink together.
        const float pixel = item.slicePixels * fit.scale;
        float left = std::max(item.sliceMin.x, 0.0f) * pixel, right = std::max(item.sliceMax.x, 0.0f) * pixel;
        float bottom = std::max(item.sliceMin.y, 0.0f) * pixel, top = std::max(item.sliceMax.y, 0.0f) * pixel;
        // With left and right both 20 in a box 30 wide, k is 30 / 40 = 0.75 and each becomes 15.
        // The middle column then has no width and is skipped below.
        if (left + right > box.width)
        {
            const float k = box.width / (left + right);
            left *= k;
            right *= k;
        }
        if (top + bottom > box.height)
        {
            const float k = box.height / (top + bottom);
            top *= k;
            bottom *= k;
        }
        const float w = static_cast<float>(std::max(texture.width, 1));
        const float h = static_cast<float>(std::max(texture.height, 1));
        const float xs[4] = {box.x, box.x + left, box.x + box.width - right, box.x + box.width};
        // Rows run downwards from the top, so the first row takes its height and its v range from
        // sliceMax.y and the last from sliceMin.y.
        const float ys[4] = {box.y, box.y + top, box.y + box.height - bottom, box.y + box.height};
        const float us[4] = {0.0f, std::min(item.sliceMin.x / w, 1.0f),
                             std::max(1.0f - item.sliceMax.x / w, 0.0f), 1.0f};
        const float vs[4] = {0.0f, std::min(item.sliceMax.y / h, 1.0f),
                             std::max(1.0f - item.sliceMin.y / h, 0.0f), 1.0f};
        // The stretched middle row and column sample from half a texel inside, so the filter does not
        // smear the border's texels into them.
        const float insetU = 0.5f / w;
        const float insetV = 0.5f / h;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
            {
                // Skips pieces without area, such as the outer columns when that side has no
                // border.
                if (!(xs[column + 1] > xs[column]) || !(ys[row + 1] > ys[row])) continue;
                float u0 = us[column], u1 = us[column + 1], v0 = vs[row], v1 = vs[row + 1];
                // For a 32 pixel wide sprite with a left border of 8, u0 moves from 0.25 to 8.5 /
                // 32 = 0.2656, the centre of the first middle texel. A side without a border keeps
                // its edge, and a middle too narrow for two insets is left alone, since its range
                // would collapse or turn round.
                if (column == 1 && u1 - u0 > 2.0f * insetU)
                {
                    u0 += us[1] > 0.0f ? insetU : 0.0f;
                    u1 -= us[2] < 1.0f ? insetU : 0.0f;
                }
                if (row == 1 && v1 - v0 > 2.0f * insetV)
                {
                    v0 += vs[1] > 0.0f ? insetV : 0.0f;
                    v1 -= vs[2] < 1.0f ? insetV : 0.0f;
                }
                // All pieces pass the same shape, so local coordinates and half size describe the
                // whole box and not the single piece.
                AddQuad(shape, xs[column], ys[row], xs[column + 1], ys[row + 1], u0, v0, u1, v1);
            }
        return;
    }
    shape.mode = ellipse ? ModeEllipse : ModeBox;
    if (ellipse)
    {
        UseBatch(0, scissor);
        AddQuad(shape, box.x, box.y, box.x + box.width, box.y + box.height, 0, 0, 1, 1);
        return;
    }
    // Plain fill from a pixel inside the corners' curve and the outline.
    AddBox(shape, box.x, box.y, box.x + box.width, box.y + box.height,
           std::max(shape.radius, shape.border + 0.5f) + 1.0f, scissor);
}

void GlInterfacePainter::AddBox(const Shape& s, float x0, float y0, float x1, float y1, float rim,
                                const int scissor[4])
{
    // Below this many pixels inside, one distance-field quad costs less than five quads and a second
    // draw call.
    constexpr float FlatInsideFrom = 48.0f;
    // The inside on whole pixels, so the rim's quads and it share their edges exactly (no pixel twice).
    const float ix0 = std::ceil(x0 + rim), iy0 = std::ceil(y0 + rim);
    // A box from 0 to 100 with rim 9 has its inside from 9 to 91, which is 82 pixels and enough
    // for the flat path. One 60 wide leaves 42, under the limit of 48, and stays a single quad.
    const float ix1 = std::floor(x1 - rim), iy1 = std::floor(y1 - rim);
    UseBatch(0, scissor);
    if (!(ix1 - ix0 >= FlatInsideFrom) || !(iy1 - iy0 >= FlatInsideFrom))
    {
        AddQuad(s, x0, y0, x1, y1, 0, 0, 1, 1);
        return;
    }
    // The top and bottom strips run the full width and the side strips only fill the height
    // between them. No two quads overlap, so a translucent colour is not blended twice.
    AddQuad(s, x0, y0, x1, iy0, 0, 0, 1, 1);
    AddQuad(s, x0, iy1, x1, y1, 0, 0, 1, 1);
    AddQuad(s, x0, iy0, ix0, iy1, 0, 0, 1, 1);
    AddQuad(s, ix1, iy0, x1, iy1, 0, 0, 1, 1);
    // The inside needs the other program and so a batch of its own; whatever follows in the
    // distance-field program starts another.
    UseBatch(0, scissor, true);
    AddQuad(s, ix0, iy0, ix1, iy1, 0, 0, 1, 1);
}

void GlInterfacePainter::AddText(const PaintList::Item& item, const ScreenFit& fit, const int scissor[4])
{
    if (!_atlas.Ok() || item.text.empty()) return;
    const float em = item.fontPixels * fit.scale;
    // Text below one output pixel per em is skipped. The check also ensures fontPixels is not zero
    // before the division below.
    if (!(em >= 1.0f) || !std::isfinite(em)) return;
    const UiRect box = fit.ToOutput(item.rect);
    const FontMetrics& metrics = _atlas.Metrics();
    // Em over em: the same ratio the layout computes in canvas units.
    const float wrapWidth = item.wrap ? std::max(item.rect.width / item.fontPixels, 1e-6f) : 0.0f;
    // The wrap width is in ems: a rectangle 160 wide with a font of 20 wraps at 8. Zero stands for
    // no wrapping, which is why a wrapped item of no width gets a tiny positive value above.
    BreakTextLines(item.text, wrapWidth, metrics, _lines);
    const float lineHeight = metrics.LineHeight() * em;
    const float height = lineHeight * static_cast<float>(_lines.size());
    const Vector2 f = AlignmentFraction(item.alignment);
    // The alignment fraction counts upwards, hence 1 - f.y. Text 40 high in a box 100 high starts
    // 0, 30 or 60 pixels down for fractions 1, 0.5 and 0. Text taller than its box gives a
    // negative difference and overflows.
    const float top = box.y + (1.0f - f.y) * (box.height - height);
    // Glyph offsets and sizes are stored at the reference size, while advances and kerning are in
    // ems; the former are multiplied by scale, the latter by em.
    const float scale = em / static_cast<float>(FontMetrics::ReferencePixels);

    Shape shape;
    shape.mode = ModeGlyph;
    Pack(item.color, shape.color);
    // Glyph quads need no distance field: a huge box keeps every texel inside it.
    shape.halfX = shape.halfY = 1e6f;
    UseBatch(_atlas.Texture(), scissor);
    for (std::size_t i = 0; i < _lines.size(); ++i)
    {
        const TextLine& line = _lines[i];
        const std::string_view run = item.text.substr(line.begin, line.end - line.begin);
        // Lines start on whole pixels, so every line's baseline and stems fall alike.
        float pen = std::round(box.x + f.x * (box.width - line.width * em));
        const float lineTop = std::round(top + lineHeight * static_cast<float>(i));
        // Starts afresh on each line, so kerning does not reach across a line break.
        char32_t previous = 0;
        for (std::size_t at = 0; at < run.size();)
        {
            // NextCodePoint moves `at` forward; the loop has no step of its own.
            const char32_t cp = NextCodePoint(run, at);
            pen += metrics.Kerning(previous, cp) * em;
            // A character with no visible glyph adds no quad, but the pen still advances past it.
            if (const GlyphAtlas::Glyph* g = _atlas.Find(cp); g && g->visible)
            {
                const float x0 = pen + g->x * scale;
                const float y0 = lineTop + g->y * scale;
                shape.centerX = x0;
                shape.centerY = y0;
                AddQuad(shape, x0, y0, x0 + g->width * scale, y0 + g->height * scale, g->u0, g->v0, g->u1,
                        g->v1);
            }
            pen += metrics.Advance(cp) * em;
            previous = cp;
        }
        ++_linesDrawn;
    }
}

void GlInterfacePainter::Draw(int outputWidth, int outputHeight)
{
    glViewport(0, 0, outputWidth, outputHeight);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source factor ONE means the shaders' output must already be multiplied by its alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);

    _program.Use();
    glUniform2f(_outputUniform, static_cast<float>(outputWidth), static_cast<float>(outputHeight));
    glUniform1i(_textureUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // Writes into the storage GrowBuffers allocated, so the capacity must cover all vertices
    // before Draw is called.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                    _vertices.data());

    // Uniforms belong to a program, so the flat one needs the output size as well. The main
    // program is then bound again to match `flat` starting as false.
    _flatProgram.Use();
    glUniform2f(_flatOutputUniform, static_cast<float>(outputWidth), static_cast<float>(outputHeight));
    _program.Use();
    bool flat = false;
    for (const Batch& batch : _batches)
    {
        if (batch.quads == 0 || batch.scissor[2] <= 0 || batch.scissor[3] <= 0) continue;
        if (batch.flat != flat)
        {
            flat = batch.flat;
            (flat ? _flatProgram : _program).Use();
        }
        glScissor(batch.scissor[0], batch.scissor[1], batch.scissor[2], batch.scissor[3]);
        glBindTexture(GL_TEXTURE_2D, batch.texture ? batch.texture : _blank);
        // The offset is in bytes: a batch starting at quad 10 begins at 10 * 6 * 4 = 240. The
        // indices already count from the start of the vertex buffer, so no base vertex is needed.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(batch.firstQuad * 6 * sizeof(std::uint32_t)));
        ++_drawCalls;
    }

    // Unbinding the vertex array also takes the index buffer out of the current state, so only the
    // array buffer needs its own unbind.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    GlContext::CheckErrors("interface painter");
}
} // namespace Engine
