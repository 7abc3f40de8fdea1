#pragma once

#include "engine/math/Vector2.h"

namespace Engine
{
// An axis-aligned rectangle: the corner with the smallest coordinates and a size. Screen rectangles
// are in pixels with the origin at the bottom-left, y up; layout rectangles in canvas units.
struct UiRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr UiRect() = default;
    constexpr UiRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr bool operator==(const UiRect&) const = default;

    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a point on a shared edge belongs to both neighbours.
    constexpr bool Contains(Vector2 p) const
    {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    // The overlap of two rectangles; zero-sized (at the nearer corner) when they do not overlap.
    static constexpr UiRect Intersect(const UiRect& a, const UiRect& b)
    {
        const float x0 = a.x > b.x ? a.x : b.x;
        const float y0 = a.y > b.y ? a.y : b.y;
        const float x1 = a.x + a.width < b.x + b.width ? a.x + a.width : b.x + b.width;
        const float y1 = a.y + a.height < b.y + b.height ? a.y + a.height : b.y + b.height;
        return {x0, y0, x1 > x0 ? x1 - x0 : 0.0f, y1 > y0 ? y1 - y0 : 0.0f};
    }
    // The rectangle spanned by two corners given in any order.
    static constexpr UiRect FromCorners(Vector2 a, Vector2 b)
    {
        const float x0 = a.x < b.x ? a.x : b.x;
        const float y0 = a.y < b.y ? a.y : b.y;
        const float x1 = a.x < b.x ? b.x : a.x;
        const float y1 = a.y < b.y ? b.y : a.y;
        return {x0, y0, x1 - x0, y1 - y0};
    }
};
} // namespace Engine
