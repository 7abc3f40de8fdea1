#pragma once

#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlContext.h"

// The interface painter's one shader: every quad carries its shape's distance-field parameters and a
// mode (0 rounded box, 1 ellipse, 2 textured rounded box, 3 glyph, 4 box shadow, 5 ellipse shadow).
// Output colours are premultiplied by their alpha.
namespace Engine::InterfaceShaders
{
// The `#version` line (and precisions) for the current context, ES or desktop core.
inline const char* Header()
{
    return GlContext::ShaderHeaderFor(GlIsDesktop());
}

inline constexpr const char* Vertex = R"(
layout(location = 0) in vec4 aPositionLocal;
layout(location = 1) in vec4 aHalfUv;
layout(location = 2) in vec4 aParams;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aBorderColor;
uniform vec2 uOutput;
out vec2 vLocal;
out vec2 vHalf;
out vec2 vUv;
out vec4 vParams;
out vec4 vColor;
out vec4 vBorderColor;
void main()
{
    vec2 p = aPositionLocal.xy / uOutput;
    gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, 0.0, 1.0);
    vLocal = aPositionLocal.zw;
    vHalf = aHalfUv.xy;
    vUv = aHalfUv.zw;
    vParams = aParams;
    vColor = aColor;
    vBorderColor = aBorderColor;
}
)";

inline constexpr const char* Fragment = R"(
in vec2 vLocal;
in vec2 vHalf;
in vec2 vUv;
in vec4 vParams;
in vec4 vColor;
in vec4 vBorderColor;
uniform sampler2D uTexture;
out vec4 fragColor;

// Signed distance to a box of half size b with corners rounded by r, pixels (negative inside).
float RoundBox(vec2 p, vec2 b, float r)
{
    vec2 q = abs(p) - b + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// An estimate of the distance to an ellipse of half axes b: exact on the outline, good near it.
float Ellipse(vec2 p, vec2 b)
{
    vec2 n = p / b;
    float k = length(n);
    float g = length(n / b);
    return g > 0.0 ? (k - 1.0) * k / g : -min(b.x, b.y);
}

vec4 Premultiplied(vec4 c) { return vec4(c.rgb * c.a, c.a); }

void main()
{
    int mode = int(vParams.w + 0.5);
    vec4 texel = texture(uTexture, vUv);
    if (mode == 3)
    {
        fragColor = Premultiplied(vColor) * texel.r;
        return;
    }
    bool ellipse = mode == 1 || mode == 5;
    float d = ellipse ? Ellipse(vLocal, vHalf) : RoundBox(vLocal, vHalf, vParams.x);
    if (mode >= 4)
    {
        float blur = max(vParams.z, 0.5);
        fragColor = Premultiplied(vColor) * (1.0 - smoothstep(-blur, blur, d));
        return;
    }
    vec4 fill = Premultiplied(vColor);
    if (mode == 2) fill = texel * fill;
    if (vParams.y > 0.0)
    {
        float inside = clamp(0.5 - (d + vParams.y), 0.0, 1.0);
        fill = mix(Premultiplied(vBorderColor), fill, inside);
    }
    fragColor = fill * clamp(0.5 - d, 0.0, 1.0);
}
)";
// The insides of large boxes, where the distance field is the fill everywhere: the colour alone. A
// software rasteriser runs every branch of the full shader for every pixel, so the broad panels that
// make most of the interface's pixels are drawn by this one.
inline constexpr const char* FlatFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main()
{
    fragColor = vec4(vColor.rgb * vColor.a, vColor.a);
}
)";
} // namespace Engine::InterfaceShaders
