// What the scene renderer hands a backend, and the backend interface itself. The GL backend draws with
// OpenGL 3.3; the null backend (headless runs) draws nothing and hands out pictures without pixels.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Outline.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"

namespace engine {

struct FrameLight {
    bool Enabled = false;
    Vector3 ToLight;  // unit vector from surfaces towards the light
    Color Tint;       // colour times intensity
    bool Shadows = false;
    bool SoftShadows = true;
    float ShadowStrength = 0.75f;
    float ShadowBias = 0.05f;
    float ShadowNormalBias = 0.4f;
};

struct FrameEnvironment {
    Color AmbientSky, AmbientGround;
    bool Fog = false;
    FogMode Fog_Mode = FogMode::Linear;
    Color FogColor;
    float FogStart = 0, FogEnd = 100, FogDensity = 0.01f;
};

struct OutlineDraw {
    DrawRequest Draw;
    Color OutlineColor;
    float Width = 4;  // pixels
    OutlineMode Mode = OutlineMode::OutlineAll;
};

// Everything one camera draws in one frame, sorted: opaque items by queue, material and mesh (so equal
// neighbours batch), transparent items by queue and then back to front.
struct SceneFrame {
    RenderView View;
    float NearClip = 0.3f, FarClip = 1000;
    float FieldOfView = 60, Aspect = 1;
    CameraClearFlags Clear = CameraClearFlags::SolidColor;
    Color Background;
    FrameLight Light;
    FrameEnvironment Environment;
    std::vector<DrawRequest> Opaque;
    std::vector<DrawRequest> Transparent;
    std::vector<DrawRequest> ShadowCasters;
    std::vector<OutlineDraw> Outlines;
    float Time = 0;
};

struct FrameStats {
    int DrawCalls = 0;  // every draw submitted (shadow, scene, outline, effect and overlay passes)
    int Batches = 0;    // instanced draws of the scene pass
    int Objects = 0;    // draw requests of the scene pass
    int Triangles = 0;
    int ShadowCasters = 0;
    int FullScreenPasses = 0;  // image-effect blits: each reads and writes every pixel of the picture
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual bool IsNull() const = 0;

    // Starts a frame whose picture is width x height pixels.
    virtual void BeginFrame(int width, int height) = 0;
    virtual RenderTexture& ScreenTarget() = 0;
    virtual RenderTexture& GetTemporary(int width, int height) = 0;
    virtual void ReleaseTemporary(RenderTexture& texture) = 0;
    virtual void DrawScene(const SceneFrame& frame, RenderTexture& target) = 0;
    virtual void Blit(const RenderTexture& source, RenderTexture& destination, const Material* material) = 0;
    virtual void DrawOverlay(const OverlayBatch& batch, RenderTexture& target) = 0;
    virtual void EndFrame() = 0;

    // The screen's pixels as last drawn; false when there are none (the null backend).
    virtual bool ReadScreen(Screenshot& out) = 0;
    virtual const FrameStats& stats() const = 0;
};

}  // namespace engine
