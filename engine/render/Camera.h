// A view into the world: perspective (or orthographic) projection, clear colour and the order among
// cameras. Image effects on the camera's object run on its picture in component order. The camera looks
// along its +Z; +X is drawn to the right. Screen points are pixels from the bottom-left corner.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
public:
    float FieldOfView = 60;  // vertical, degrees
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000;
    bool Orthographic = false;
    float OrthographicSize = 5;  // half the view's height in world units
    CameraClearFlags ClearFlags = CameraClearFlags::SolidColor;
    Color BackgroundColor = Color(0.19f, 0.30f, 0.47f, 1);
    // Cameras draw in increasing depth; later ones draw over earlier ones.
    float Depth = 0;
    LayerMask CullingMask = LayerMask(~0);

    static void Describe(FieldTable<Camera>& t);

    // The first enabled camera tagged "MainCamera", else the first enabled camera of the active scene.
    static Camera* main();
    static std::vector<Camera*> EnabledIn(const Scene* scene);

    // Width over height of the picture this camera draws into (the screen's).
    float aspect() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    RenderView View() const;

    // Pixels from the bottom-left (x, y) and the distance in front of the camera (z).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // (0, 0) bottom-left to (1, 1) top-right, z the distance in front of the camera.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // The world point at screen point (x, y) and distance z in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
};

}  // namespace engine
