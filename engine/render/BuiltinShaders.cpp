#include "engine/render/BuiltinShaders.h"

#include "engine/render/ImageEffectShaders.h"

namespace engine {

namespace {

// The vertex stage shared by the lit and unlit surface shaders.
const char* const kSurfaceVertex = R"(
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
    mat4 model = TipsyObjectToWorld();
    vec4 world = model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Normal = TipsyNormalToWorld(model, a_Normal);
    v_Uv = a_Uv;
    v_Color = a_Color * a_Tint;
    gl_Position = u_ViewProj * world;
}
)";

// "_MainColor" is the colour a surface takes in the light and "_AmbinetColor" the one it takes in the
// shade, both over "_Color" and the texture; "_MainTex_ST" tiles (xy) and slides (zw) the texture.
const char* const kStandardFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
uniform vec4 _Color;
uniform vec4 _MainColor;
uniform vec4 _AmbinetColor;
uniform vec4 _EmissionColor;
uniform float _Cutoff;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
void main() {
    vec4 albedo = _Color * texture(_MainTex, v_Uv * _MainTex_ST.xy + _MainTex_ST.zw) * v_Color;
    albedo.a *= _MainColor.a;
#ifdef _ALPHATEST_ON
    if (albedo.a < _Cutoff) discard;
#endif
    vec3 n = normalize(v_Normal);
    float ndl = max(dot(n, u_LightDir), 0.0);
    float lit = ndl * TipsyShadow(v_WorldPos, n, ndl);
    vec3 light = TipsyAmbient(n) * _AmbinetColor.rgb + u_LightColor * lit * _MainColor.rgb;
    vec3 c = albedo.rgb * light + _EmissionColor.rgb;
#ifdef _ALPHAPREMULTIPLY_ON
    c *= albedo.a;
#endif
    fragColor = vec4(TipsyFog(c, v_WorldPos), albedo.a);
}
)";

const char* const kUnlitFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
    vec4 c = _Color * texture(_MainTex, v_Uv) * v_Color;
    fragColor = vec4(TipsyFog(c.rgb, v_WorldPos), c.a);
}
)";

const char* const kSpriteFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
    vec4 c = _Color * texture(_MainTex, v_Uv) * v_Color;
    if (c.a < 0.004) discard;
    fragColor = c;
}
)";

// Three travelling sines in world space, so neighbouring tiles meet without seams. The foam around the
// floors rides the same waves.
const char* const kWaveVertex = R"(
out vec3 v_WorldPos;
out float v_Height;
out vec2 v_Uv;
uniform float _WaveHeight;
uniform float _WaveLength;
uniform float _WaveSpeed;
void main() {
    mat4 model = TipsyObjectToWorld();
    vec4 world = model * vec4(a_Position, 1.0);
    float k = 6.2831853 / max(_WaveLength, 0.01);
    float t = u_Time.x * _WaveSpeed;
    float h = sin(world.x * k + t * 1.3) * 0.5
            + sin(world.z * k * 1.37 - t * 0.9) * 0.35
            + sin((world.x * 0.7 + world.z) * k * 0.83 + t * 1.7) * 0.25;
    world.y += h * _WaveHeight;
    v_Height = h / 1.1;
    v_WorldPos = world.xyz;
    v_Uv = a_Uv;
    gl_Position = u_ViewProj * world;
}
)";

// Lit like the Standard shader but measured against a calm sea in full sun, so that a flat, sunlit patch
// shows the sea's colour itself whatever the light's strength and tint (a warm evening warms the floors and
// the people, never the sea); facets turned away and shadows are darker. The troughs take the deep colour ("_DeepColor" scaled by "_DeepTint", which also gives the fog its
// colour) and the highest crests break into a little foam.
const char* const kWaterFragment = R"(
in vec3 v_WorldPos;
in float v_Height;
uniform vec4 _Color;
uniform vec4 _DeepColor;
uniform vec4 _DeepTint;
uniform vec4 _FoamColor;
uniform float _Specular;
void main() {
    // Each triangle is flat: its normal comes from the screen-space slope of the world position.
    vec3 n = normalize(cross(dFdx(v_WorldPos), dFdy(v_WorldPos)));
    if (n.y < 0.0) n = -n;
    float ndl = max(dot(n, u_LightDir), 0.0);
    float shadow = TipsyShadow(v_WorldPos, n, ndl);
    float crest = clamp(v_Height * 0.5 + 0.5, 0.0, 1.0);
    vec3 base = mix(_DeepColor.rgb * _DeepTint.rgb, _Color.rgb, 0.5 + 0.5 * crest);
    base = mix(base, _FoamColor.rgb, smoothstep(0.8, 1.0, crest) * _FoamColor.a);
    vec3 view = normalize(u_CameraPos - v_WorldPos);
    float highlight = pow(max(dot(reflect(-u_LightDir, n), view), 0.0), 24.0) * _Specular;
    vec3 calm = TipsyAmbient(vec3(0.0, 1.0, 0.0)) + u_LightColor * max(u_LightDir.y, 0.0);
    vec3 c = base * (TipsyAmbient(n) + u_LightColor * ndl * shadow) / max(calm, vec3(0.05)) +
             u_LightColor * highlight * shadow;
    fragColor = vec4(TipsyFog(c, v_WorldPos), _Color.a);
}
)";

const char* const kBlitFragment = R"(
void main() {
    fragColor = texture(_MainTex, v_Uv);
}
)";

// A band of foam around a floor on a "Frame" ring: solid against the floor (v = 0), its outer edge
// breaking into lace that drifts along the side and breathes with the waves. "_Color" is the foam's colour
// and overall opacity.
const char* const kFoamFragment = R"(
in vec3 v_WorldPos;
in float v_Height;
in vec2 v_Uv;
uniform vec4 _Color;
uniform float _FoamSpeed;
void main() {
    float t = u_Time.x * _FoamSpeed;
    float lace = (sin(v_Uv.x * 2.3 + t * 1.3) * 0.5 + 0.5) * (sin(v_Uv.x * 0.9 - t * 0.8) * 0.5 + 0.5);
    float edge = 0.45 + 0.45 * lace + 0.1 * v_Height;
    float a = 1.0 - smoothstep(edge - 0.2, edge, v_Uv.y);
    a *= mix(0.7, 1.0, smoothstep(0.4, 0.25, v_Uv.y));
    float shadow = TipsyShadow(v_WorldPos, vec3(0.0, 1.0, 0.0), u_LightDir.y);
    vec3 c = _Color.rgb * mix(0.75, 1.0, shadow);
    fragColor = vec4(TipsyFog(c, v_WorldPos), _Color.a * a);
}
)";

// A wavy, swaying view: the picture slides sideways in bands and breathes in and out around the centre.
const char* const kWaveDistortionFragment = R"(
uniform float _TimeX;
uniform float _Wavy;
uniform float _Distortion;
uniform float _Speed;
uniform float _Fade;
void main() {
    vec2 uv = v_Uv;
    float t = _TimeX * _Speed;
    vec2 offset;
    offset.x = sin(uv.y * 9.0 + t * 2.1) * 0.012 + sin(uv.y * 23.0 - t * 3.3) * 0.004;
    offset.y = cos(uv.x * 7.0 + t * 1.7) * 0.010;
    vec2 centred = uv - 0.5;
    float breathe = sin(t * 1.3) * 0.035 * _Distortion;
    vec2 warped = uv + offset * _Wavy + centred * breathe * dot(centred, centred) * 4.0;
    vec2 sampleUv = mix(uv, warped, _Fade);
    vec4 c = texture(_MainTex, clamp(sampleUv, 0.001, 0.999));
    // A faint colour split follows the wave, as eyes that do not quite agree.
    float split = 0.004 * _Wavy * _Fade;
    c.r = texture(_MainTex, clamp(sampleUv + vec2(split, 0.0), 0.001, 0.999)).r;
    fragColor = vec4(c.rgb, 1.0);
}
)";

ShaderDefinition Surface(const char* name, const char* vertex, const char* fragment, int queue,
                         std::vector<ShaderPropertyDefault> defaults) {
    ShaderDefinition d;
    d.Name = name;
    d.Vertex = vertex;
    d.Fragment = fragment;
    d.RenderQueue = queue;
    d.Defaults = std::move(defaults);
    return d;
}

std::vector<ShaderPropertyDefault> BlendDefaults(int src, int dst, int zwrite, int cull) {
    return {IntDefault("_SrcBlend", src), IntDefault("_DstBlend", dst), IntDefault("_ZWrite", zwrite),
            IntDefault("_Cull", cull)};
}

template <class... V>
std::vector<ShaderPropertyDefault> Join(std::vector<ShaderPropertyDefault> a, V... more) {
    (a.insert(a.end(), more.begin(), more.end()), ...);
    return a;
}

}  // namespace

std::vector<ShaderDefinition> BuiltinShaders::Definitions() {
    std::vector<ShaderDefinition> out;

    ShaderDefinition standard = Surface(
        "Standard", kSurfaceVertex, kStandardFragment, RenderQueue::Geometry,
        Join({ColorDefault("_Color", Color::white()), TextureDefault("_MainTex", "White"),
              VectorDefault("_MainTex_ST", Vector4(1, 1, 0, 0)), ColorDefault("_MainColor", Color::white()),
              ColorDefault("_AmbinetColor", Color::white()), ColorDefault("_EmissionColor", Color::black()),
              FloatDefault("_Cutoff", 0.5f), FloatDefault("_Glossiness", 0.0f)},
             BlendDefaults(1, 0, 1, 2)));
    standard.Keywords = {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"};
    out.push_back(standard);

    auto unlitDefaults = std::vector<ShaderPropertyDefault>{ColorDefault("_Color", Color::white()),
                                                            TextureDefault("_MainTex", "White")};
    out.push_back(Surface("Unlit", kSurfaceVertex, kUnlitFragment, RenderQueue::Geometry,
                          Join(unlitDefaults, BlendDefaults(1, 0, 1, 2))));
    ShaderDefinition unlitFade =
        Surface("Unlit/Fade", kSurfaceVertex, kUnlitFragment, RenderQueue::Transparent,
                Join(unlitDefaults, BlendDefaults(5, 10, 0, 2)));
    unlitFade.CastsShadows = false;
    out.push_back(unlitFade);

    ShaderDefinition sprite = Surface("Sprite", kSurfaceVertex, kSpriteFragment, RenderQueue::Transparent,
                                      Join(unlitDefaults, BlendDefaults(5, 10, 0, 0)));
    sprite.CastsShadows = false;
    out.push_back(sprite);

    ShaderDefinition water =
        Surface("Water", kWaveVertex, kWaterFragment, RenderQueue::Geometry + 400,
                Join({ColorDefault("_Color", Color(0.18f, 0.77f, 0.71f, 1)),
                      ColorDefault("_DeepColor", Color(0.18f, 0.77f, 0.71f, 1)),
                      ColorDefault("_DeepTint", Color(0.33f, 0.62f, 0.73f, 1)),
                      ColorDefault("_FoamColor", Color(1, 1, 1, 0.45f)),
                      FloatDefault("_WaveHeight", 0.25f), FloatDefault("_WaveLength", 6.0f),
                      FloatDefault("_WaveSpeed", 1.0f), FloatDefault("_Specular", 0.35f)},
                     BlendDefaults(1, 0, 1, 2)));
    water.CastsShadows = false;
    out.push_back(water);

    ShaderDefinition foam =
        Surface("Foam", kWaveVertex, kFoamFragment, RenderQueue::Transparent - 100,
                Join({ColorDefault("_Color", Color(1, 1, 1, 0.85f)), FloatDefault("_WaveHeight", 0.25f),
                      FloatDefault("_WaveLength", 6.0f), FloatDefault("_WaveSpeed", 1.0f),
                      FloatDefault("_FoamSpeed", 1.0f)},
                     BlendDefaults(5, 10, 0, 2)));
    foam.CastsShadows = false;
    out.push_back(foam);

    ShaderDefinition blit;
    blit.Name = "Hidden/Blit";
    blit.Kind = ShaderKind::ImageEffect;
    blit.Fragment = kBlitFragment;
    out.push_back(blit);

    ShaderDefinition wave;
    wave.Name = "Hidden/WaveDistortion";
    wave.Kind = ShaderKind::ImageEffect;
    wave.Fragment = kWaveDistortionFragment;
    wave.Defaults = {FloatDefault("_TimeX", 1), FloatDefault("_Wavy", 1), FloatDefault("_Distortion", 0.5f),
                     FloatDefault("_Speed", 1), FloatDefault("_Fade", 1)};
    out.push_back(wave);
    for (ShaderDefinition& d : ImageEffectShaders::Definitions()) out.push_back(std::move(d));
    return out;
}

}  // namespace engine
