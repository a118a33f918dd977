// The shadow map of the main light: where it lies over the view, and drawing the casters into it.
#include "engine/render/GlBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/QualitySettings.h"

namespace engine {

GlBackend::ShadowSetup GlBackend::PlanShadows(const SceneFrame& frame, int pixels) const {
    ShadowSetup s;
    if (!frame.Light.Enabled || !frame.Light.Shadows || frame.ShadowCasters.empty()) return s;
    // Shadows can only fall on what is in view: the map covers the part of the view (up to the shadow
    // distance) that lies between the lowest and the highest visible object, not the whole view volume.
    float lowest = Mathf::Infinity, highest = -Mathf::Infinity;
    for (const auto* list : {&frame.Opaque, &frame.Transparent}) {
        for (const DrawRequest& d : *list) {
            lowest = std::min(lowest, d.WorldBounds.min().y);
            highest = std::max(highest, d.WorldBounds.max().y);
        }
    }
    if (lowest > highest) return s;
    float reach = std::min(frame.FarClip, QualitySettings::shadowDistance());
    float nearZ = frame.NearClip;
    float tanY = std::tan(frame.FieldOfView * 0.5f * Mathf::Deg2Rad), tanX = tanY * frame.Aspect;
    Vector3 corners[8];
    int k = 0;
    for (float z : {nearZ, reach})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                corners[k++] =
                    frame.View.Position + frame.View.Rotation * Vector3(sx * tanX * z, sy * tanY * z, z);
    // The view volume cut by the two heights: the corners inside the slab and where the edges cross it.
    std::vector<Vector3> points;
    auto inside = [&](Vector3 p) { return p.y >= lowest && p.y <= highest; };
    static const int edges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                     {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const Vector3& c : corners)
        if (inside(c)) points.push_back(c);
    for (const auto& e : edges) {
        Vector3 a = corners[e[0]], b = corners[e[1]];
        for (float h : {lowest, highest}) {
            if ((a.y - h) * (b.y - h) >= 0) continue;
            points.push_back(Vector3::Lerp(a, b, (h - a.y) / (b.y - a.y)));
        }
    }
    if (points.empty()) return s;

    Quaternion lightRot = Quaternion::LookRotation(
        -frame.Light.ToLight, std::fabs(frame.Light.ToLight.y) > 0.99f ? Vector3::forward() : Vector3::up());
    Quaternion toLight = Quaternion::Inverse(lightRot);
    Vector3 lo(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity), hi = -lo;
    for (const Vector3& p : points) {
        Vector3 l = toLight * p;
        lo = Vector3::Min(lo, l);
        hi = Vector3::Max(hi, l);
    }
    // A square map whose side changes in whole steps and whose centre moves in whole texels, so shadow
    // edges stay put while the camera follows the player.
    float side = std::ceil(std::max({hi.x - lo.x, hi.y - lo.y, 1.0f}) / 2.0f) * 2.0f;
    s.Resolution = QualitySettings::shadowMapSize(pixels);
    float texel = side / s.Resolution;
    Vector3 centre = (lo + hi) * 0.5f;
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    // Casters up to this far towards the light from the view still throw their shadows into it.
    const float behind = 60;
    float depth = hi.z - lo.z;
    Vector3 eye = lightRot * Vector3(centre.x, centre.y, lo.z - behind);
    Matrix4x4 view = Matrix4x4::TRS(eye, lightRot, Vector3::one()).inverse();
    float half = side * 0.5f;
    Matrix4x4 proj = Matrix4x4::Ortho(-half, half, -half, half, 0.0f, depth + behind + 1);
    s.Active = true;
    s.ViewProj = proj * view;
    Matrix4x4 bias = Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
    s.Sampling = bias * s.ViewProj;
    s.TexelWorld = texel;
    return s;
}

void GlBackend::DrawShadows(const SceneFrame&, const std::vector<Batch>& batches, const ShadowSetup& shadow) {
    EnsureShadowMap(shadow.Resolution);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadow.Resolution, shadow.Resolution);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    for (const Batch& b : batches) {
        bool skinned = b.First->Bones != nullptr;
        GlProgram* p = ProgramFor(nullptr, 0, Pass::Shadow, skinned);
        if (!p) continue;
        glUseProgram(p->id());
        glUniformMatrix4fv(p->Location(EngineUniform::ViewProj), 1, GL_FALSE, shadow.ViewProj.m);
        DrawBatch(b, *p, *b.First->MeshData);
        stat.ShadowCasters += b.Count;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace engine
