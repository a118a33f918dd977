// Draws a scene once per frame through a backend: attached to the scene's rendering phase (after
// LateUpdate), it renders every enabled camera in depth order, runs each camera's image effects on its
// picture (neighbouring colour maps in one pass), then draws the screen overlays. With the null backend only
// the image effects' per-frame callbacks run.
#pragma once

#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class SceneRenderer {
public:
    SceneRenderer(Scene& scene, RenderBackend& backend);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // One frame; the scene's hook calls this, tests may call it directly.
    void Render();
    RenderBackend& backend() { return renderBackend; }
    // Figures of the last frame drawn.
    const FrameStats& stats() const { return renderBackend.stats(); }

    // The frame one camera would draw now (exposed for tests of sorting and culling).
    SceneFrame BuildFrame(const Camera& camera) const;

private:
    void RenderCamera(Camera& camera, RenderTexture& screen);
    // Draws the overlays that belong to the camera (null: those over the finished picture) into target.
    void DrawOverlays(const Camera* camera, RenderTexture& target);
    void RunEffects(const std::vector<class ImageEffect*>& effects, RenderTexture& picture,
                    RenderTexture& screen);

    // The material of the pass that draws neighbouring colour maps together; null without its shader.
    Material* GradeMaterial();

    Scene& scene;
    RenderBackend& renderBackend;
    MaterialPtr gradeMaterial;
    bool gradeLookedUp = false;
    Scene::HookId hook = 0;
};

}  // namespace engine
