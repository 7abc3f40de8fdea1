#pragma once

// The GLSL ES 3.00 sources of the 3D passes, without their `#version` line (GlProgram adds the
// context's). Attribute locations are fixed so every mesh's vertex layout serves every program.
namespace Engine::GlShaderSources
{
// Mesh corners: 0 position, 1 normal, 2 texture coordinates. Per instance: 3-5 the rows of the
// object-to-world matrix, 6 the normal's inverse scale (xyz) and whether the instance receives
// shadows (w), 7 the linear base colour and alpha, 8 the linear emissive colour and shininess (w).
//
// Built in variants: with SHADOWS defined the fragments read the shadow map, with TEXTURED the
// material's texture. A software rasteriser runs both sides of every branch, so what a frame does not
// need is left out of the program rather than skipped at run time.
//
// The light is worked out at the corners, not per pixel: the meshes' faces are small on the screen
// (round shapes have smooth normals at fine enough cuts), the big flat ones take the same light at
// every corner, and a software rasteriser pays for a pixel's arithmetic many times over a corner's.
// Untextured, a corner gives the fragments its final colour in shadow and in the sun, written as
// sRGB, and each pixel only mixes the two by its shadow taps.
inline constexpr const char* LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iNormalScale;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmissive;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCameraPosition;
#ifdef TEXTURED
out vec2 vUv;
out vec3 vBase;
out vec3 vAmbient;
out vec3 vSun;
out vec3 vAdded;
out vec3 vSunAdded;
#else
out vec3 vShade;
out vec3 vSunlit;
#endif
out float vAlpha;
#ifdef SHADOWS
out vec3 vShadow;
#endif

// Linear to sRGB within half a percent, from square roots only (a power per channel costs far more on
// a software rasteriser).
vec3 ToSrgb(vec3 c)
{
    vec3 s1 = sqrt(clamp(c, 0.0, 1.0));
    vec3 s2 = sqrt(s1);
    vec3 s3 = sqrt(s2);
    return clamp(0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3, 0.0, 1.0);
}

void main()
{
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vec3 m = aNormal * iNormalScale.xyz;
    vec3 n = normalize(vec3(dot(iRow0.xyz, m), dot(iRow1.xyz, m), dot(iRow2.xyz, m)));
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    float diffuse = max(dot(n, uSunDirection), 0.0);
    vec3 halfway = normalize(normalize(uCameraPosition - world) + uSunDirection);
    float shininess = iEmissive.w;
    // A highlight of exponent e without a power: x / (e - e x + x) follows x^e closely.
    float x = max(dot(n, halfway), 0.0);
    float e = mix(4.0, 96.0, shininess);
    float highlight = diffuse > 0.0 ? x / (e - e * x + x) * shininess : 0.0;
    vec3 sun = uSunColor * diffuse;
    vec3 sunAdded = uSunColor * highlight * 0.4;
    // What does not receive shadows is in the sun in both colours.
    float shaded = step(0.5, iNormalScale.w);
#ifdef TEXTURED
    vUv = aUv;
    vBase = iColor.rgb;
    vAmbient = ambient + sun * (1.0 - shaded);
    vSun = sun * shaded;
    vAdded = iEmissive.rgb + sunAdded * (1.0 - shaded);
    vSunAdded = sunAdded * shaded;
#else
    vec3 dark = iColor.rgb * ambient + iEmissive.rgb;
    vec3 lit = iColor.rgb * (ambient + sun) + sunAdded + iEmissive.rgb;
    vSunlit = ToSrgb(lit);
    vShade = mix(vSunlit, ToSrgb(dark), shaded);
#endif
    vAlpha = iColor.a;
#ifdef SHADOWS
    // The sun's view is orthographic: w is 1.
    vShadow = (uLightViewProjection * vec4(world, 1.0)).xyz * 0.5 + 0.5;
#endif
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* LitFragment = R"(
#ifdef TEXTURED
in vec2 vUv;
in vec3 vBase;
in vec3 vAmbient;
in vec3 vSun;
in vec3 vAdded;
in vec3 vSunAdded;
#else
in vec3 vShade;
in vec3 vSunlit;
#endif
in float vAlpha;
#ifdef SHADOWS
in vec3 vShadow;
#endif
uniform float uShadowTexel;
uniform highp sampler2DShadow uShadowMap;
uniform sampler2D uTexture;
out vec4 fragColor;

// How much of the sun reaches this pixel, 0 to 1.
float Lit()
{
#ifdef SHADOWS
    vec3 c = vShadow;
    // Two taps a texel apart along the diagonal, each a 2 x 2 comparison filtered by the sampler: a soft
    // edge of about two texels, for half the sampling of four taps around the pixel.
    float h = 0.5 * uShadowTexel;
    float sum = texture(uShadowMap, vec3(c.xy - vec2(h, h), c.z)) + texture(uShadowMap, vec3(c.xy + vec2(h, h), c.z));
    float inside = step(0.0, c.x) * step(c.x, 1.0) * step(0.0, c.y) * step(c.y, 1.0) * step(c.z, 1.0);
    return mix(1.0, sum * 0.5, inside);
#else
    return 1.0;
#endif
}

#ifdef TEXTURED
vec3 ToSrgb(vec3 c)
{
    vec3 s1 = sqrt(clamp(c, 0.0, 1.0));
    vec3 s2 = sqrt(s1);
    vec3 s3 = sqrt(s2);
    return clamp(0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3, 0.0, 1.0);
}
#endif

void main()
{
    float light = Lit();
#ifdef TEXTURED
    vec3 t = texture(uTexture, vUv).rgb;
    vec3 base = vBase * t * t;
    vec3 colour = base * (vAmbient + vSun * light) + vAdded + vSunAdded * light;
    fragColor = vec4(ToSrgb(colour), vAlpha);
#else
    fragColor = vec4(mix(vShade, vSunlit, light), vAlpha);
#endif
}
)";

// The shadow map's depth: the same instance rows, nothing else.
inline constexpr const char* DepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
uniform mat4 uLightViewProjection;
void main()
{
    vec4 p = vec4(aPosition, 1.0);
    gl_Position = uLightViewProjection * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
}
)";

inline constexpr const char* DepthFragment = R"(
out vec4 fragColor;
void main()
{
    fragColor = vec4(1.0);
}
)";

// Particles: 0 the quad's corner (-0.5 to 0.5); per instance 3 the centre (xyz) and size (w, world
// units), 4 the colour (sRGB, straight alpha). Billboards face the camera.
inline constexpr const char* ParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 3) in vec4 iCentre;
layout(location = 4) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main()
{
    vec3 world = iCentre.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iCentre.w;
    vCorner = aCorner;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* ParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main()
{
    float r = length(vCorner) * 2.0;
    float alpha = vColor.a * (1.0 - smoothstep(0.6, 1.0, r));
    if (alpha <= 0.004) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";
} // namespace Engine::GlShaderSources
