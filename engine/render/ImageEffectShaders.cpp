#include "engine/render/ImageEffectShaders.h"

#include <algorithm>
#include <string>
#include <utility>

namespace engine {

namespace {

// Every displacement and colour change below is scaled by the strength before it is added, so strength 0
// samples the picture where a plain copy does and returns its colour unchanged, bit for bit.

// Bands slide sideways, the view breathes around its centre, a second picture drifts around the first, and
// the colours lose or gain saturation and drift towards a tint.
const char* const kDoubleVisionFragment = R"(
uniform float _TimeX;
uniform float _Value;
uniform float _Speed;
uniform float _Distortion;
uniform float _DistortionWave;
uniform float _Wavy;
uniform float _Fade;
uniform float _Colored;
uniform float _ColoredChange;
uniform float _ChangeRed;
uniform float _ChangeGreen;
uniform float _ChangeBlue;
uniform vec4 _ScreenResolution;

vec3 Saturation(vec3 c, float s) {
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    return mix(vec3(l), c, s);
}

void main() {
    vec2 uv = v_Uv;
    float t = _TimeX * _Speed;
    vec2 centred = uv - 0.5;
    // The slow swings, shared by every pixel.
    float swingX = sin(t * 0.8), swingY = cos(t * 1.1);
    vec2 bands = vec2(sin(uv.y * 12.0 + t * 2.3) * 0.012, cos(uv.x * 9.0 + t * 1.9) * 0.006) * _DistortionWave;
    vec2 breathe = centred * (swingX * swingY * 0.06 * _Distortion * (0.5 + dot(centred, centred) * 2.0));
    vec2 p = uv + (bands + breathe) * _Fade;
    // How far the second picture strays: _Value sets the distance, _Wavy bends it along the height.
    float aspect = _ScreenResolution.y > 0.0 ? _ScreenResolution.x / _ScreenResolution.y : 1.0;
    vec2 drift = vec2(swingX, swingY * 0.6 * aspect) * (_Value * 0.0025);
    drift *= (1.0 + _Wavy * 0.6 * sin(uv.y * 8.0 + t * 2.7)) * _Fade;
    vec4 a = texture(_MainTex, clamp(p - drift, 0.0, 1.0));
    vec4 b = texture(_MainTex, clamp(p + drift, 0.0, 1.0));
    vec3 c = (a.rgb + b.rgb) * 0.5;
    vec3 tint = vec3(_ChangeRed, _ChangeGreen, _ChangeBlue) * _ColoredChange * (0.75 + 0.25 * swingY);
    vec3 graded = clamp(Saturation(c, _Colored) + tint, 0.0, 1.0);
    fragColor = vec4(mix(c, graded, _Fade), a.a);
}
)";

// The colour maps of the invert, grayscale and colour-enhancement passes, shared with the colour grade that
// draws several of them in one pass.
const char* const kColorMaps = R"(
vec3 InvertMap(vec3 c, float fade) { return mix(c, 1.0 - c, fade); }
vec3 GrayMap(vec3 c, float fade) { return mix(c, vec3(dot(c, vec3(0.299, 0.587, 0.114))), fade); }
// Brightness, contrast around mid grey, saturation, and vibrance that lifts the dull colours more than the
// vivid ones; intensity blends the result with the colour.
vec3 EnhanceMap(vec3 c, float brightness, float contrast, float saturation, float vibrance, float intensity) {
    vec3 g = (c * brightness - 0.5) * contrast + 0.5;
    float l = dot(g, vec3(0.299, 0.587, 0.114));
    g = mix(vec3(l), g, saturation);
    float spread = max(g.r, max(g.g, g.b)) - min(g.r, min(g.g, g.b));
    g = mix(vec3(l), g, 1.0 + vibrance * (1.0 - clamp(spread, 0.0, 1.0)));
    return mix(c, clamp(g, 0.0, 1.0), intensity);
}
)";

const char* const kInvertColorsFragment = R"(
uniform float _Fade;
void main() {
    vec4 c = texture(_MainTex, v_Uv);
    fragColor = vec4(InvertMap(c.rgb, _Fade), c.a);
}
)";

const char* const kGrayscaleFragment = R"(
uniform float _Fade;
void main() {
    vec4 c = texture(_MainTex, v_Uv);
    fragColor = vec4(GrayMap(c.rgb, _Fade), c.a);
}
)";

// The middle of the view swells towards the viewer (a negative distortion pinches it); the corners stay put.
const char* const kFishEyeFragment = R"(
uniform float _Distortion;
uniform vec4 _ScreenResolution;
void main() {
    float aspect = _ScreenResolution.y > 0.0 ? _ScreenResolution.x / _ScreenResolution.y : 1.0;
    vec2 scale = vec2(aspect, 1.0);
    vec2 p = (v_Uv - 0.5) * scale;
    float corner = dot(scale * 0.5, scale * 0.5);
    float falloff = max(0.0, 1.0 - dot(p, p) / corner);
    vec2 offset = -p * (_Distortion * 0.35 * falloff) / scale;
    fragColor = texture(_MainTex, clamp(v_Uv + offset, 0.0, 1.0));
}
)";

// Covers the picture from the rim towards a focus point, leaving an opening whose ragged edge wobbles
// around the circle. _Cutoff 0 shows the whole picture, 1 covers it all; in between the opening's radius
// shrinks evenly from past the farthest corner to below nothing.
const char* const kCircleWipeFragment = R"(
uniform float _TimeX;
uniform float _Cutoff;
uniform vec4 _FocusPoint;
uniform vec4 _Color;
uniform float _EdgeNoise;
uniform float _NoiseScale;
uniform float _EdgeSoftness;
uniform vec4 _ScreenResolution;
void main() {
    vec2 size = _ScreenResolution.xy;
    vec2 focus = _FocusPoint.xy * size;
    vec2 toPixel = v_Uv * size - focus;
    float far = max(max(length(focus), length(focus - vec2(size.x, 0.0))),
                    max(length(focus - vec2(0.0, size.y)), length(focus - size)));
    float amplitude = clamp(_EdgeNoise, 0.0, 1.0) * 0.08 * far;
    float soft = max(_EdgeSoftness, 0.5);
    float radius = mix(far + amplitude + soft, -(amplitude + soft), clamp(_Cutoff, 0.0, 1.0));
    float angle = atan(toPixel.y, toPixel.x + 0.0001);
    float k = max(_NoiseScale, 1.0);
    float noise = 0.5 * sin(angle * k + _TimeX * 1.3) + 0.3 * sin(angle * k * 2.3 - _TimeX * 1.7) +
                  0.2 * sin(angle * k * 4.1 + _TimeX * 0.6);
    float edge = radius + amplitude * noise;
    float covered = smoothstep(edge - soft, edge + soft, length(toPixel)) * _Color.a;
    vec4 c = texture(_MainTex, v_Uv);
    fragColor = vec4(mix(c.rgb, _Color.rgb, covered), c.a);
}
)";

// Brighter, punchier colours.
const char* const kColorEnhanceFragment = R"(
uniform float _Brightness;
uniform float _Contrast;
uniform float _Saturation;
uniform float _Vibrance;
uniform float _Intensity;
void main() {
    vec4 c = texture(_MainTex, v_Uv);
    fragColor = vec4(EnhanceMap(c.rgb, _Brightness, _Contrast, _Saturation, _Vibrance, _Intensity), c.a);
}
)";

// Invert, grayscale and colour enhancement in one pass, in that order.
// The colour negative, the grey tint and the colour enhancement, in that order, as one map.
const char* const kColorGradeMap = R"(
uniform float _Invert;
uniform float _Gray;
uniform float _Brightness;
uniform float _Contrast;
uniform float _Saturation;
uniform float _Vibrance;
uniform float _Intensity;
vec3 GradeMap(vec3 c) {
    vec3 g = GrayMap(InvertMap(c, _Invert), _Gray);
    return EnhanceMap(g, _Brightness, _Contrast, _Saturation, _Vibrance, _Intensity);
}
)";

const char* const kColorGradeFragment = R"(
void main() {
    vec4 c = texture(_MainTex, v_Uv);
    fragColor = vec4(GradeMap(c.rgb), c.a);
}
)";

// Fast approximate anti-aliasing: where the luma of the four diagonal neighbours says an edge runs through
// the pixel, blend along the edge; two or four taps, whichever stays inside the neighbourhood's luma range.
const char* const kFxaaFragment = R"(
uniform float _SpanMax;
uniform float _ReduceMul;
uniform float _ReduceMin;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// The centre and the four corner pixels lie on whole texels, so they are fetched without filtering.
vec3 Texel(ivec2 at, ivec2 last) { return texelFetch(_MainTex, clamp(at, ivec2(0), last), 0).rgb; }
void main() {
    vec2 px = _MainTex_TexelSize.xy;
    ivec2 last = ivec2(_MainTex_TexelSize.zw) - 1;
    ivec2 at = clamp(ivec2(v_Uv * _MainTex_TexelSize.zw), ivec2(0), last);
    vec4 m = texelFetch(_MainTex, at, 0);
    float nw = Luma(Texel(at + ivec2(-1, -1), last));
    float ne = Luma(Texel(at + ivec2(1, -1), last));
    float sw = Luma(Texel(at + ivec2(-1, 1), last));
    float se = Luma(Texel(at + ivec2(1, 1), last));
    float lm = Luma(m.rgb);
    float lowest = min(lm, min(min(nw, ne), min(sw, se)));
    float highest = max(lm, max(max(nw, ne), max(sw, se)));
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.25 * _ReduceMul, _ReduceMin);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-_SpanMax), vec2(_SpanMax)) * px;
    vec3 two = 0.5 * (texture(_MainTex, v_Uv + dir * (1.0 / 3.0 - 0.5)).rgb +
                      texture(_MainTex, v_Uv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 four = two * 0.5 + 0.25 * (texture(_MainTex, v_Uv - dir * 0.5).rgb +
                                    texture(_MainTex, v_Uv + dir * 0.5).rgb);
    float l4 = Luma(four);
    fragColor = vec4((l4 < lowest || l4 > highest) ? two : four, m.a);
}
)";

std::string WithColorMaps(const std::string& fragment) {
    return kColorMaps + fragment;
}

ShaderDefinition Effect(const char* name, std::string fragment, std::vector<ShaderPropertyDefault> defaults) {
    ShaderDefinition d;
    d.Name = name;
    d.Kind = ShaderKind::ImageEffect;
    d.Fragment = std::move(fragment);
    d.Defaults = std::move(defaults);
    d.Defaults.push_back(FloatDefault("_TimeX", 1));
    d.Defaults.push_back(VectorDefault("_ScreenResolution", {0, 0, 0, 0}));
    return d;
}

std::vector<ShaderPropertyDefault> GradeDefaults() {
    return {FloatDefault("_Invert", 0),   FloatDefault("_Gray", 0),       FloatDefault("_Brightness", 1),
            FloatDefault("_Contrast", 1), FloatDefault("_Saturation", 1), FloatDefault("_Vibrance", 0),
            FloatDefault("_Intensity", 0)};
}

// The effect followed by the colour grade in the same pass: its main becomes a function whose colour the
// grade maps.
ShaderDefinition ThenGraded(const ShaderDefinition& effect) {
    ShaderDefinition d = effect;
    d.Name = effect.Name + ImageEffectShaders::GradedSuffix;
    std::string fragment = effect.Fragment;
    const std::string entry = "void main()";
    fragment.replace(fragment.find(entry), entry.size(), "void EffectMain()");
    d.Fragment = WithColorMaps(kColorGradeMap) + fragment +
                 "void main() {\n    EffectMain();\n    fragColor = vec4(GradeMap(fragColor.rgb), fragColor.a);\n}\n";
    for (ShaderPropertyDefault& p : GradeDefaults()) d.Defaults.push_back(std::move(p));
    return d;
}

}  // namespace

std::vector<ShaderDefinition> ImageEffectShaders::Definitions() {
    std::vector<ShaderDefinition> out = {
        Effect("Hidden/DoubleVision", kDoubleVisionFragment,
               {FloatDefault("_Value", 6), FloatDefault("_Speed", 1), FloatDefault("_Distortion", 0),
                FloatDefault("_DistortionWave", 0), FloatDefault("_Wavy", 1), FloatDefault("_Fade", 1),
                FloatDefault("_Colored", 1), FloatDefault("_ColoredChange", 0), FloatDefault("_ChangeRed", 0),
                FloatDefault("_ChangeGreen", 0), FloatDefault("_ChangeBlue", 0)}),
        Effect("Hidden/InvertColors", WithColorMaps(kInvertColorsFragment), {FloatDefault("_Fade", 1)}),
        Effect("Hidden/Grayscale", WithColorMaps(kGrayscaleFragment), {FloatDefault("_Fade", 1)}),
        Effect("Hidden/FishEye", kFishEyeFragment, {FloatDefault("_Distortion", 0)}),
        Effect("Hidden/CircleWipe", kCircleWipeFragment,
               {FloatDefault("_Cutoff", 0), VectorDefault("_FocusPoint", {0.5f, 0.5f, 0, 0}),
                ColorDefault("_Color", Color::black()), FloatDefault("_EdgeNoise", 0.3f),
                FloatDefault("_NoiseScale", 7), FloatDefault("_EdgeSoftness", 2)}),
        Effect("Hidden/ColorEnhance", WithColorMaps(kColorEnhanceFragment),
               {FloatDefault("_Brightness", 1.03f), FloatDefault("_Contrast", 1.08f),
                FloatDefault("_Saturation", 1.12f), FloatDefault("_Vibrance", 0.2f),
                FloatDefault("_Intensity", 1)}),
        Effect("Hidden/ColorGrade", WithColorMaps(std::string(kColorGradeMap) + kColorGradeFragment),
               GradeDefaults()),
        Effect("Hidden/FXAA", kFxaaFragment,
               {FloatDefault("_SpanMax", 8), FloatDefault("_ReduceMul", 0.125f),
                FloatDefault("_ReduceMin", 1.0f / 128)}),
    };
    // The effects a colour grade may follow within their own pass (the colour maps join the grade itself).
    for (const char* name : {"Hidden/DoubleVision", "Hidden/FishEye", "Hidden/CircleWipe", "Hidden/FXAA"}) {
        auto it = std::find_if(out.begin(), out.end(), [&](const ShaderDefinition& d) { return d.Name == name; });
        out.push_back(ThenGraded(*it));
    }
    return out;
}

}  // namespace engine
