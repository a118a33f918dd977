/*
 * Turns a scene into draw lists and plays them through a backend. For each camera, BuildFrame
 * collects the draw requests of enabled renderers, then culls and sorts them into lists.
 * RenderCamera draws the result straight to the screen, or into a temporary picture that
 * RunEffects carries through the image effects. Overlays enter at two points: a camera's own go
 * into its picture before the effects, the rest go over the screen after the last camera. The
 * scene hook set in the constructor drives all this through Render.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/ColorGrade.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/ScreenOverlay.h"

namespace engine {

namespace {

// The six planes of a view-projection matrix, each as (normal, distance) with the inside positive.
struct Frustum {
    Vector4 planes[6];

    // A point is inside when its clip-space x, y and z each lie between -w and w, so each plane is
    // the w row plus or minus another row. The identity matrix gives planes[0] = (1, 0, 0, 1): a
    // point at x = -2 scores -1 and is outside. The planes stay unnormalised, which is enough
    // because Intersects only looks at the sign.
    explicit Frustum(const Matrix4x4& m) {
        auto row = [&](int r) { return Vector4(m(r, 0), m(r, 1), m(r, 2), m(r, 3)); };
        Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }

    bool Intersects(const Bounds& b) const {
        for (const Vector4& p : planes) {
            // How far the box extends along the plane's normal, in the same unnormalised scale as
            // d. With plane (1, 0, 0, 1), a box centred at x = -3 has d = -2: extent 1 gives -1
            // and is culled, extent 2 gives 0 and is kept.
            float reach =
                std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
            float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
            if (d + reach < 0) return false;
        }
        // A box outside near a corner may not be wholly behind a single plane; it still counts as
        // visible, which costs a draw but never drops a visible object.
        return true;
    }
};

// The limit itself is opaque: queue 2500 returns false, 2501 returns true, and AlphaTest at 2450
// stays with the opaque draws.
bool Transparent(const DrawRequest& d) {
    return d.MaterialData->renderQueue() > RenderQueue::GeometryLast;
}

// Without a main light the result keeps FrameLight's default values.
FrameLight LightOf(const Scene* scene) {
    FrameLight out;
    Light* l = Light::MainIn(scene);
    if (!l) return out;
    out.Enabled = true;
    // Negated because forward is the way the light shines, while ToLight points back towards it.
    out.ToLight = -(l->transform()->forward().normalized());
    out.Tint = l->Color * l->Intensity;
    // The light and the quality setting must both allow shadows. A soft light under a quality that
    // is neither Disable nor All still casts shadows, with SoftShadows false.
    out.Shadows = l->Shadows != LightShadows::None && QualitySettings::shadows() != ShadowQuality::Disable;
    out.SoftShadows = l->Shadows == LightShadows::Soft && QualitySettings::shadows() == ShadowQuality::All;
    out.ShadowStrength = l->ShadowStrength;
    out.ShadowBias = l->ShadowBias;
    out.ShadowNormalBias = l->ShadowNormalBias;
    return out;
}

FrameEnvironment EnvironmentOf(const Scene* scene) {
    const RenderSettings& s = RenderSettings::Of(scene);
    FrameEnvironment e;
    e.AmbientSky = s.AmbientSkyColor;
    e.AmbientGround = s.AmbientGroundColor;
    e.Fog = s.Fog;
    e.Fog_Mode = s.FogMode;
    e.FogColor = s.FogColor;
    e.FogStart = s.FogStartDistance;
    e.FogEnd = s.FogEndDistance;
    e.FogDensity = s.FogDensity;
    return e;
}

}  // namespace

SceneRenderer::SceneRenderer(Scene& s, RenderBackend& b) : scene(s), renderBackend(b) {
    // The callback holds this object's address, so the hook has to be removed before the renderer
    // goes away.
    hook = scene.AddHook(ScenePhase::AfterLateUpdate, [this] { Render(); });
}

SceneRenderer::~SceneRenderer() {
    // The scene may be destroyed first, so its address is checked before the reference is used.
    if (Scene::Exists(&scene)) scene.RemoveHook(hook);
}

SceneFrame SceneRenderer::BuildFrame(const Camera& camera) const {
    SceneFrame f;
    f.View = camera.View();
    f.NearClip = camera.NearClipPlane;
    f.FarClip = camera.FarClipPlane;
    f.FieldOfView = camera.FieldOfView;
    f.Aspect = camera.aspect();
    f.Clear = camera.ClearFlags;
    f.Background = camera.BackgroundColor;
    f.Light = LightOf(&scene);
    f.Environment = EnvironmentOf(&scene);
    f.Time = Time::time();

    std::vector<DrawRequest> all;
    for (Renderer* r : Renderer::EnabledIn(&scene)) {
        if (!camera.CullingMask.Contains(r->gameObject()->layer())) continue;
        r->Collect(f.View, all);
    }
    Frustum frustum(f.View.ViewProjection);
    float shadowReach = QualitySettings::shadowDistance();
    for (const DrawRequest& d : all) {
        // Casters are picked before the frustum test because an object out of view can still throw
        // its shadow into view. The distance limit grows with the box: a shadow distance of 40 and
        // an extents length of 2 accept centres closer than 62. One request can end up both here
        // and in a visible list.
        if (f.Light.Shadows && d.CastShadows && d.MaterialData->shader()->definition().CastsShadows &&
            !Transparent(d) &&
            (d.WorldBounds.center - f.View.Position).magnitude() <
                shadowReach * 1.5f + d.WorldBounds.extents.magnitude())
            f.ShadowCasters.push_back(d);
        if (!frustum.Intersects(d.WorldBounds)) continue;
        (Transparent(d) ? f.Transparent : f.Opaque).push_back(d);
    }
    // Squared distance sorts the same way as distance and saves the square root.
    auto distance = [&](const DrawRequest& d) {
        return (d.WorldBounds.center - f.View.Position).sqrMagnitude();
    };
    // Puts requests with the same material, mesh and texture next to each other within a queue.
    // The texture comparison is by address, so it groups equal textures without giving them a
    // meaningful order.
    std::stable_sort(f.Opaque.begin(), f.Opaque.end(), [](const DrawRequest& a, const DrawRequest& b) {
        int qa = a.MaterialData->renderQueue(), qb = b.MaterialData->renderQueue();
        if (qa != qb) return qa < qb;
        if (a.MaterialData->id() != b.MaterialData->id()) return a.MaterialData->id() < b.MaterialData->id();
        if (a.MeshData->id() != b.MeshData->id()) return a.MeshData->id() < b.MeshData->id();
        return a.MainTexture < b.MainTexture;
    });
    std::stable_sort(f.Transparent.begin(), f.Transparent.end(),
                     [&](const DrawRequest& a, const DrawRequest& b) {
                         int qa = a.MaterialData->renderQueue(), qb = b.MaterialData->renderQueue();
                         if (qa != qb) return qa < qb;
                         // A higher sorting order draws on top whatever the distance (a sprite's drop
                         // shadow sits under it).
                         if (a.SortingOrder != b.SortingOrder) return a.SortingOrder < b.SortingOrder;
                         // Farther first, since blending needs what lies behind to be drawn
                         // already: squared distance 100 goes before 25. The stable sort leaves
                         // exact ties in the order they were collected.
                         return distance(a) > distance(b);
                     });
    std::stable_sort(
        f.ShadowCasters.begin(), f.ShadowCasters.end(),
        [](const DrawRequest& a, const DrawRequest& b) { return a.MeshData->id() < b.MeshData->id(); });

    for (Outline* o : Outline::EnabledIn(&scene)) {
        for (Renderer* r : o->gameObject()->GetComponentsInChildren<Renderer>()) {
            // These renderers come from the object hierarchy and not from the enabled list, so
            // their state is checked here.
            if (!r->isActiveAndEnabled() || !r->Outlinable()) continue;
            std::vector<DrawRequest> own;
            r->Collect(f.View, own);
            for (const DrawRequest& d : own) {
                if (!frustum.Intersects(d.WorldBounds)) continue;
                // The width is scaled from a screen 1080 pixels wide: an OutlineWidth of 4 becomes
                // 2 at 540 and 8 at 2160.
                f.Outlines.push_back(
                    {d, o->OutlineColor, o->OutlineWidth * Screen::width() / 1080.0f, o->Mode});
            }
        }
    }
    return f;
}

void SceneRenderer::Render() {
    // The backend active before is put back at the end, so a frame rendered in the middle of other
    // work leaves that choice as it was.
    RenderBackend* previous = Graphics::activeBackend();
    Graphics::SetActiveBackend(&renderBackend);
    renderBackend.BeginFrame(Screen::width(), Screen::height());
    RenderTexture& screen = renderBackend.ScreenTarget();
    for (Camera* camera : Camera::EnabledIn(&scene)) RenderCamera(*camera, screen);
    DrawOverlays(nullptr, screen);
    renderBackend.EndFrame();
    Graphics::SetActiveBackend(previous);
}

void SceneRenderer::RenderCamera(Camera& camera, RenderTexture& screen) {
    std::vector<ImageEffect*> effects = ImageEffect::EnabledOn(camera.gameObject());
    // Effects that would leave the picture alone are dropped first, so a camera with only such
    // effects draws straight to the screen without a temporary.
    std::erase_if(effects, [](const ImageEffect* e) { return !e->ChangesPicture(); });
    // The null backend skips building the frame, but the effects still run so that their callbacks
    // happen.
    if (renderBackend.IsNull()) {
        if (effects.empty()) return;
        RenderTexture& picture = renderBackend.GetTemporary(screen.width(), screen.height());
        RunEffects(effects, picture, screen);
        return;
    }
    SceneFrame frame = BuildFrame(camera);
    if (effects.empty()) {
        renderBackend.DrawScene(frame, screen);
        DrawOverlays(&camera, screen);
        return;
    }
    // RunEffects gives this temporary back once its first pass has read it.
    RenderTexture& picture = renderBackend.GetTemporary(screen.width(), screen.height());
    renderBackend.DrawScene(frame, picture);
    DrawOverlays(&camera, picture);
    RunEffects(effects, picture, screen);
}

// A null camera selects overlays without an owner. All matching overlays fill one batch in
// EnabledIn's order, and an empty batch makes no backend call.
void SceneRenderer::DrawOverlays(const Camera* camera, RenderTexture& target) {
    if (renderBackend.IsNull()) return;
    OverlayBatch batch;
    for (ScreenOverlay* o : ScreenOverlay::EnabledIn(&scene)) {
        const Camera* owner = o->OverlayCamera();
        // A camera from another scene is not drawn here: its overlays go over the finished picture.
        if (owner && owner->gameObject()->scene() != &scene) owner = nullptr;
        if (owner == camera) o->DrawOverlay(batch);
    }
    if (!batch.Quads().empty()) renderBackend.DrawOverlay(batch, target);
}

Material* SceneRenderer::GradeMaterial() {
    // The flag also remembers a failed lookup, so a missing shader is searched for once and not
    // every frame.
    if (!gradeLookedUp) {
        gradeLookedUp = true;
        if (const Shader* shader = Shader::Find("Hidden/ColorGrade"))
            gradeMaterial = std::make_shared<Material>(shader);
    }
    return gradeMaterial.get();
}

// Needs at least one effect: with none, picture would be neither copied to screen nor released.
// Each pass reads source and writes destination, which becomes the next source. For two colour
// maps, another effect X and a third map, the first pass covers maps one and two, and the second
// draws X with the third map if X accepts it.
void SceneRenderer::RunEffects(const std::vector<ImageEffect*>& effects, RenderTexture& picture,
                               RenderTexture& screen) {
    RenderTexture* source = &picture;
    const bool drawn = !renderBackend.IsNull() && GradeMaterial();
    // The colour maps from `from` on that can share one grade: where they end.
    auto gradeRun = [&](size_t from, ColorGrade& grade) {
        size_t end = from;
        // Returning from unchanged means an empty run, which turns off both kinds of merging.
        if (!drawn) return end;
        for (; end < effects.size(); ++end) {
            Ref<ImageEffect> effect(effects[end]);
            if (!effect || !effect->JoinColorGrade(grade)) break;
        }
        return end;
    };
    auto target = [&](size_t next) -> RenderTexture& {
        // Only the pass that finishes the list writes to the screen; earlier ones get a temporary.
        return next == effects.size() ? screen : renderBackend.GetTemporary(screen.width(), screen.height());
    };
    for (size_t i = 0; i < effects.size();) {
        // Colour maps next to each other share one pass; those right after another effect are drawn in its
        // pass when it can take them. The null backend draws nothing, so there every effect keeps its own
        // callback.
        ColorGrade grade;
        const size_t end = gradeRun(i, grade);
        // An effect may disable or destroy itself from its own callback; the next ones still run.
        Ref<ImageEffect> effect(effects[i]);
        size_t next = i + 1;
        RenderTexture* destination = nullptr;
        if (end - i >= 2) {
            next = end;
            destination = &target(next);
            grade.SetOn(*gradeMaterial);
            Graphics::Blit(*source, *destination, gradeMaterial.get());
        } else {
            ColorGrade tail;
            // A tail is looked for only when the effect at i is not a colour map itself (end ==
            // i). A single map, where end is i + 1, goes through its own callback.
            const size_t tailEnd = end == i && effect ? gradeRun(i + 1, tail) : i + 1;
            if (tailEnd > i + 1) {
                destination = &target(tailEnd);
                if (effect->OnRenderImageThenGrade(*source, *destination, tail)) {
                    next = tailEnd;
                } else if (tailEnd == effects.size()) {
                    // The effect refused the tail, so it is not the last pass after all and must
                    // not write to the screen. When the tail ended earlier, the destination is
                    // already a temporary and can be kept.
                    destination = &renderBackend.GetTemporary(screen.width(), screen.height());
                }
            }
            if (next == i + 1) {
                if (!destination) destination = &target(next);
                if (effect) {
                    effect->OnRenderImage(*source, *destination);
                } else {
                    // The effect is gone, but its step still has to pass the picture on, or the
                    // next pass would read an unfilled target.
                    Graphics::Blit(*source, *destination, nullptr);
                }
            }
        }
        // Released only after the pass has read it. The screen is never released here, because it
        // becomes source only as the loop ends.
        renderBackend.ReleaseTemporary(*source);
        source = destination;
        i = next;
    }
}

}  // namespace engine
