/*
 * Holds the GLSL text the engine supplies and joins it with shader bodies into complete sources.
 * Surface adds the attributes, uniforms and lighting helpers a material shader can use, Effect
 * adds the full-screen vertex stage or the main picture's declarations, and Plain adds the version
 * header alone. ProgramFor picks among them by pass and gives the result to GlProgram::Build. The
 * names and locations in these strings are a contract with the C++ side: attributes with the
 * vertex set-up in GlBackend, u_ names with the table in GlProgram.cpp.
 */
#include "engine/render/GlShaderPrelude.h"

namespace engine {

namespace {

const char* const kDesktopHeader = "#version 330 core\n";
// GLES has no default precision for floats in fragment shaders or for shadow samplers, so without
// these lines such shaders would not compile.
const char* const kGlesHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";

// Locations 0 to 3 and 6 come from the packed mesh vertex, 4 and 5 from the bone buffer, 8 to 12
// from per-instance data. A skinned program blends four bone matrices by weight and ignores
// a_Model. Normals use the inverse transpose so they stay perpendicular under uneven scale: with x
// stretched by 2, a normal's x part is halved before normalising.
const char* const kSurfaceVertexPrelude = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec4 a_BoneIndices;
layout(location = 5) in vec4 a_BoneWeights;
layout(location = 6) in vec3 a_SmoothNormal;
layout(location = 8) in mat4 a_Model;
layout(location = 12) in vec4 a_Tint;
uniform mat4 u_ViewProj;
uniform vec3 u_CameraPos;
uniform vec4 u_Time;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
#ifdef TIPSY_SKINNED
uniform mat4 u_Bones[40];
mat4 TipsyObjectToWorld() {
    return u_Bones[int(a_BoneIndices.x)] * a_BoneWeights.x + u_Bones[int(a_BoneIndices.y)] * a_BoneWeights.y +
           u_Bones[int(a_BoneIndices.z)] * a_BoneWeights.z + u_Bones[int(a_BoneIndices.w)] * a_BoneWeights.w;
}
#else
mat4 TipsyObjectToWorld() { return a_Model; }
#endif
vec3 TipsyNormalToWorld(mat4 m, vec3 n) { return normalize(transpose(inverse(mat3(m))) * n); }
)";

// TipsyShadow moves the point along its normal before the lookup, more at grazing light: 0.5 times
// the offset at ndl 1, 1.5 times at ndl 0. This keeps a surface from shadowing itself. With
// shadows ending at 40, the fade starts at 34 and is half done at 37. Linear fog from 10 to 50
// keeps (50 - 30) / 40 = half of the colour at distance 30; the 0.001 avoids dividing by zero when
// start and end are equal.
const char* const kSurfaceFragmentPrelude = R"(
#ifndef TIPSY_SHADOW_TAPS
#define TIPSY_SHADOW_TAPS 0
#endif
#ifndef TIPSY_FOG
#define TIPSY_FOG 0
#endif
layout(location = 0) out vec4 fragColor;
uniform vec3 u_CameraPos;
uniform vec4 u_Time;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientGround;
uniform vec3 u_FogColor;
uniform vec4 u_FogParams;     // unused, start, end, density
uniform sampler2DShadow u_ShadowMap;
uniform mat4 u_ShadowMatrix;
uniform vec4 u_ShadowParams;  // strength, texel size in uv, unused, normal offset
uniform vec4 u_ShadowFade;    // bias towards the light, distance where shadows end
vec3 TipsyAmbient(vec3 n) {
    return mix(u_AmbientGround, u_AmbientSky, clamp(n.y * 0.5 + 0.5, 0.0, 1.0));
}
// Software GL runs both sides of every branch, so shadows and fog are compiled in or out per variant
// (TIPSY_SHADOW_TAPS 0, 1, 4 or 9; TIPSY_FOG 0 off, 1 linear, 2 exponential, 3 exponential squared).
// Every read of the shadow map is itself filtered over 2 x 2 texels; the soft variants spread several reads
// over about four texels, so an edge fades over a few pixels instead of stepping from texel to texel.
#if TIPSY_SHADOW_TAPS > 0
float TipsyShadow(vec3 worldPos, vec3 n, float ndl) {
    vec3 p = worldPos + n * u_ShadowParams.w * (1.5 - ndl) + u_LightDir * u_ShadowFade.x;
    vec3 c = (u_ShadowMatrix * vec4(p, 1.0)).xyz;
    float t = u_ShadowParams.y;
#if TIPSY_SHADOW_TAPS == 1
    float lit = texture(u_ShadowMap, c);
#elif TIPSY_SHADOW_TAPS == 4
    float lit = (texture(u_ShadowMap, c + vec3(-1.4 * t, -0.5 * t, 0.0)) +
                 texture(u_ShadowMap, c + vec3(0.5 * t, -1.4 * t, 0.0)) +
                 texture(u_ShadowMap, c + vec3(1.4 * t, 0.5 * t, 0.0)) +
                 texture(u_ShadowMap, c + vec3(-0.5 * t, 1.4 * t, 0.0))) * 0.25;
#else
    float lit = 0.0;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) lit += texture(u_ShadowMap, c + vec3(float(i) * t, float(j) * t, 0.0));
    lit *= 1.0 / 9.0;
#endif
    // Outside the map, and fading out towards the shadow distance, everything is lit.
    vec3 edge = step(vec3(0.0), c) * step(c, vec3(1.0));
    float d = length(worldPos - u_CameraPos);
    float fade = clamp((d - u_ShadowFade.y * 0.85) / (u_ShadowFade.y * 0.15), 0.0, 1.0);
    float shadow = mix(1.0 - u_ShadowParams.x, 1.0, lit);
    return mix(1.0, shadow, edge.x * edge.y * edge.z * (1.0 - fade));
}
#else
float TipsyShadow(vec3 worldPos, vec3 n, float ndl) {
    return 1.0;
}
#endif
vec3 TipsyFog(vec3 c, vec3 worldPos) {
#if TIPSY_FOG == 0
    return c;
#else
    float d = length(worldPos - u_CameraPos);
#if TIPSY_FOG == 1
    float f = clamp((u_FogParams.z - d) / max(u_FogParams.z - u_FogParams.y, 0.001), 0.0, 1.0);
#elif TIPSY_FOG == 2
    float f = exp(-u_FogParams.w * d);
#else
    float x = u_FogParams.w * d;
    float f = exp(-x * x);
#endif
    return mix(u_FogColor, c, f);
#endif
}
)";

// DrawShadows puts the light's matrix into u_ViewProj, so the same transform works from the
// light's point of view.
const char* const kShadowVertex = R"(
void main() {
    gl_Position = u_ViewProj * (TipsyObjectToWorld() * vec4(a_Position, 1.0));
}
)";

const char* const kShadowFragment = R"(
void main() {
    fragColor = vec4(1.0);
}
)";

// The hull is pushed out in screen space, so the outline keeps its width in pixels at any distance.
const char* const kOutlineVertex = R"(
uniform float u_OutlineWidth;
uniform vec2 u_ViewportSize;
void main() {
    mat4 model = TipsyObjectToWorld();
    vec4 world = model * vec4(a_Position, 1.0);
    vec3 n = TipsyNormalToWorld(model, a_SmoothNormal);
    vec4 clip = u_ViewProj * world;
    vec4 tip = u_ViewProj * vec4(world.xyz + n * 0.1, 1.0);
    vec2 dir = tip.xy / tip.w - clip.xy / clip.w;
    if (dot(dir, dir) > 1e-12) dir = normalize(dir);
    clip.xy += dir * u_OutlineWidth * 2.0 / u_ViewportSize * clip.w;
    gl_Position = clip;
}
)";

const char* const kOutlineFragment = R"(
uniform vec4 u_OutlineColor;
void main() {
    fragColor = u_OutlineColor;
}
)";

// Vertices 0, 1 and 2 give p = (0, 0), (2, 0) and (0, 2), so clip positions (-1, -1), (3, -1) and
// (-1, 3). This one triangle covers the whole screen, and v_Uv runs from 0 to 1 over the visible
// part.
const char* const kFullScreenVertex = R"(
out vec2 v_Uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_Uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kEffectFragmentPrelude = R"(
in vec2 v_Uv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;  // 1 / width, 1 / height, width, height
uniform vec4 u_Time;
)";

// Positions are in pixels, and y = 0 lands on the bottom edge of the target. Shape and edge are
// flat because they are equal at all corners of a quad; v_Pixel is interpolated to give each
// fragment its own place.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 a_Position;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec4 a_Shape;   // centre and half size, pixels
layout(location = 5) in vec3 a_Edge;    // corner radius, softness, alpha from red
uniform vec2 u_ScreenSize;
out vec2 v_Uv;
out vec4 v_Color;
out vec2 v_Pixel;
flat out vec4 v_Shape;
flat out vec3 v_Edge;
void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    v_Pixel = a_Position;
    v_Shape = a_Shape;
    v_Edge = a_Edge;
    gl_Position = vec4(a_Position / u_ScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// For a half size of 50 x 20 and radius 10, the centre gives q = (-40, -10) and d = -10 - 10 =
// -20, the distance to the nearest side. Coverage is one half at d = 0 and fades over at least one
// pixel. Quads with neither radius nor softness skip this and keep their plain edges.
const char* const kOverlayFragment = R"(
in vec2 v_Uv;
in vec4 v_Color;
in vec2 v_Pixel;
flat in vec4 v_Shape;
flat in vec3 v_Edge;
uniform sampler2D u_Texture;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 t = texture(u_Texture, v_Uv);
    if (v_Edge.z > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
    float coverage = 1.0;
    if (v_Edge.x > 0.0 || v_Edge.y > 0.0) {
        // Signed distance to the rounded rectangle, negative inside.
        vec2 q = abs(v_Pixel - v_Shape.xy) - v_Shape.zw + vec2(v_Edge.x);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_Edge.x;
        float soft = max(v_Edge.y, 1.0);
        coverage = 1.0 - smoothstep(-soft * 0.5, soft * 0.5, d);
    }
    fragColor = t * v_Color * vec4(1.0, 1.0, 1.0, coverage);
}
)";

// GLSL wants the version line before everything else, so the defines follow it. Each is a name and
// value in one string: "TIPSY_FOG 1" becomes "#define TIPSY_FOG 1".
std::string Header(bool gles, const std::vector<std::string>& defines) {
    std::string s = gles ? kGlesHeader : kDesktopHeader;
    for (const std::string& d : defines) s += "#define " + d + "\n";
    return s;
}

}  // namespace

const char* GlShaderPrelude::ShadowVertex() {
    return kShadowVertex;
}
const char* GlShaderPrelude::ShadowFragment() {
    return kShadowFragment;
}
const char* GlShaderPrelude::OutlineVertex() {
    return kOutlineVertex;
}
const char* GlShaderPrelude::OutlineFragment() {
    return kOutlineFragment;
}
const char* GlShaderPrelude::FullScreenVertex() {
    return kFullScreenVertex;
}
const char* GlShaderPrelude::OverlayVertex() {
    return kOverlayVertex;
}
const char* GlShaderPrelude::OverlayFragment() {
    return kOverlayFragment;
}

std::string GlShaderPrelude::Surface(Stage stage, const std::string& body,
                                     const std::vector<std::string>& defines, bool gles) {
    return Header(gles, defines) +
           (stage == Stage::Vertex ? kSurfaceVertexPrelude : kSurfaceFragmentPrelude) + "#line 1\n" + body;
}

// The vertex stage is the same for all effects, and body is ignored there.
std::string GlShaderPrelude::Effect(Stage stage, const std::string& body, bool gles) {
    if (stage == Stage::Vertex) return Header(gles, {}) + kFullScreenVertex;
    return Header(gles, {}) + kEffectFragmentPrelude + "#line 1\n" + body;
}

// For bodies that declare all their own inputs and uniforms, as the overlay shaders do.
std::string GlShaderPrelude::Plain(const std::string& body, bool gles) {
    return Header(gles, {}) + body;
}

}  // namespace engine
