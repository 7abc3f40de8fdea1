#pragma once

// The GLSL ES 3.00 sources of the 3D passes, without their `#version` line (GlProgram adds the
// context's). Attribute locations are fixed so every mesh's vertex layout serves every program.
namespace Engine::GlShaderSources
{
// Mesh corners: 0 position, 1 normal, 2 texture coordinates. Per instance: 3-5 the rows of the
// object-to-world matrix, 6 the normal's inverse scale (xyz) and whether the instance receives
// shadows (w), 7 the linear base colour and alpha, 8 the linear emissive colour and shininess (w).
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
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmissive;
out vec4 vShadow;
out float vReceive;
void main()
{
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vec3 n = aNormal * iNormalScale.xyz;
    vNormal = vec3(dot(iRow0.xyz, n), dot(iRow1.xyz, n), dot(iRow2.xyz, n));
    vWorld = world;
    vUv = aUv;
    vColor = iColor;
    vEmissive = iEmissive;
    vReceive = iNormalScale.w;
    vShadow = uLightViewProjection * vec4(world, 1.0);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Built in variants: with SHADOWS defined it reads the shadow map, with TEXTURED the material's
// texture. A software rasteriser runs both sides of every branch, so what a frame does not need is left
// out of the program rather than skipped at run time.
inline constexpr const char* LitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmissive;
in vec4 vShadow;
in float vReceive;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCameraPosition;
uniform float uShadowTexel;
uniform highp sampler2DShadow uShadowMap;
uniform sampler2D uTexture;
out vec4 fragColor;

float Lit()
{
#ifdef SHADOWS
    vec3 c = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    // Four taps half a texel apart, each a 2 x 2 comparison filtered by the sampler: a soft 3 x 3 edge.
    float h = 0.5 * uShadowTexel;
    float sum = texture(uShadowMap, vec3(c.xy + vec2(-h, -h), c.z)) + texture(uShadowMap, vec3(c.xy + vec2(h, -h), c.z)) +
                texture(uShadowMap, vec3(c.xy + vec2(-h, h), c.z)) + texture(uShadowMap, vec3(c.xy + vec2(h, h), c.z));
    float inside = step(0.0, c.x) * step(c.x, 1.0) * step(0.0, c.y) * step(c.y, 1.0) * step(c.z, 1.0);
    return mix(1.0, sum * 0.25, inside * step(0.5, vReceive));
#else
    return 1.0;
#endif
}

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
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 base = vColor.rgb;
#ifdef TEXTURED
    vec3 t = texture(uTexture, vUv).rgb;
    base *= t * t;
#endif
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    float diffuse = max(dot(n, uSunDirection), 0.0);
    float light = Lit();
    vec3 halfway = normalize(normalize(uCameraPosition - vWorld) + uSunDirection);
    float shininess = vEmissive.w;
    // A highlight of exponent e without a power: x / (e - e x + x) follows x^e closely.
    float x = max(dot(n, halfway), 0.0);
    float e = mix(4.0, 96.0, shininess);
    float highlight = diffuse > 0.0 ? x / (e - e * x + x) * shininess : 0.0;
    vec3 colour = base * (ambient + uSunColor * diffuse * light) + uSunColor * highlight * light * 0.4 + vEmissive.rgb;
    fragColor = vec4(ToSrgb(colour), vColor.a);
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
