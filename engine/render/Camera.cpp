/*
 * Keeps one process-wide list of enabled cameras and turns a camera's transform and lens fields
 * into matrices, screen points and rays. OnEnable and OnDisable maintain the list, which main and
 * EnabledIn filter by scene. The point conversions go through worldToCameraMatrix and
 * projectionMatrix, the same pair View hands out, so they agree with it. Matrices are rebuilt on
 * each call, so a changed field or screen size takes effect at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/ValueCodecs.h"

TIPSY_ENUM_NAMES(engine::CameraClearFlags, {engine::CameraClearFlags::SolidColor, "SolidColor"},
                 {engine::CameraClearFlags::Depth, "Depth"}, {engine::CameraClearFlags::Nothing, "Nothing"});

namespace engine {

TIPSY_COMPONENT(engine::Camera);

namespace {
// The list does not own its cameras, so each must leave it before it is destroyed.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

void Camera::Describe(FieldTable<Camera>& t) {
    t.Field("FieldOfView", &Camera::FieldOfView);
    t.Field("NearClipPlane", &Camera::NearClipPlane);
    t.Field("FarClipPlane", &Camera::FarClipPlane);
    t.Field("Orthographic", &Camera::Orthographic);
    t.Field("OrthographicSize", &Camera::OrthographicSize);
    t.Field("ClearFlags", &Camera::ClearFlags);
    t.Field("BackgroundColor", &Camera::BackgroundColor);
    t.Field("Depth", &Camera::Depth);
    t.Field("CullingMask", &Camera::CullingMask);
}

Camera::~Camera() {
    // Drops the pointer even if the camera was still enabled; when it is already gone, the removal
    // does nothing.
    OnDisable();
}

void Camera::OnEnable() {
    auto& list = Enabled();
    // The search keeps a repeated OnEnable from listing the camera twice, which would make
    // EnabledIn return it twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<Camera*> Camera::EnabledIn(const Scene* scene) {
    std::vector<Camera*> out;
    for (Camera* c : Enabled())
        if (c->gameObject()->scene() == scene) out.push_back(c);
    // Stable, so cameras of equal Depth keep the order in which they were enabled.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->Depth < b->Depth; });
    return out;
}

Camera* Camera::main() {
    Scene* scene = Scene::Active();
    Camera* first = nullptr;
    for (Camera* c : Enabled()) {
        // Without an active scene, cameras of every scene qualify.
        if (scene && c->gameObject()->scene() != scene) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Scale is left out: a scaled camera object still sees the world at its size.
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    if (Orthographic) {
        // A size of 5 at aspect 2 spans x from -10 to 10 and y from -5 to 5.
        float h = OrthographicSize;
        return Matrix4x4::Ortho(-h * a, h * a, -h, h, NearClipPlane, FarClipPlane);
    }
    return Matrix4x4::Perspective(FieldOfView, a, NearClipPlane, FarClipPlane);
}

RenderView Camera::View() const {
    RenderView v;
    v.Position = transform()->position();
    v.Rotation = transform()->rotation();
    v.View = worldToCameraMatrix();
    v.Projection = projectionMatrix();
    v.ViewProjection = v.Projection * v.View;
    return v;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector4 clip = projectionMatrix() * (worldToCameraMatrix() * Vector4(world, 1));
    // Keeps the division finite where w is 0, as for a point level with a perspective camera.
    float w = clip.w != 0 ? clip.w : 1e-6f;
    Vector3 local = worldToCameraMatrix().MultiplyPoint3x4(world);
    // Maps -1..1 to 0..1, so a centred 0 becomes 0.5. z is camera-space depth and is negative
    // behind the camera, which x and y alone do not reveal.
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * Screen::width(), v.y * Screen::height(), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Ray r = ScreenPointToRay({screen.x, screen.y});
    // z is the distance along the camera's forward axis, not along the ray.
    float along = Vector3::Dot(r.direction, transform()->forward());
    return r.GetPoint(along > 1e-6f ? screen.z / along : screen.z);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    float nx = screen.x / Screen::width() * 2 - 1, ny = screen.y / Screen::height() * 2 - 1;
    Matrix4x4 inv = (projectionMatrix() * worldToCameraMatrix()).inverse();
    // Unprojects the same pixel at both ends of the depth range, so the ray starts on the near
    // plane, not at the camera's position.
    Vector3 nearP = inv.MultiplyPoint({nx, ny, -1}), farP = inv.MultiplyPoint({nx, ny, 1});
    return {nearP, (farP - nearP).normalized()};
}

}  // namespace engine
