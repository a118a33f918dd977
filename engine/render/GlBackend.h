// The OpenGL 3.3 core backend (the subset that also runs on GLES 3.0): uploads meshes and textures on first
// use, draws the shadow map of the main light, the opaque objects in batches (instanced draws of equal mesh
// and material), the outlines (stencil and a hull pushed out in screen space), the transparent objects back
// to front, image-effect blits and the screen overlays. Needs a current GL context for its whole life.
#pragma once

#include <epoxy/gl.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class GlBackend final : public RenderBackend {
public:
    GlBackend();
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // Where the picture sits in the window's drawable area (letterboxing); set by the window driver.
    void SetScreenViewport(int x, int y, int width, int height, int drawableWidth, int drawableHeight);

    bool IsNull() const override { return false; }
    void BeginFrame(int width, int height) override;
    RenderTexture& ScreenTarget() override { return screen; }
    RenderTexture& GetTemporary(int width, int height) override;
    void ReleaseTemporary(RenderTexture& texture) override;
    void DrawScene(const SceneFrame& frame, RenderTexture& target) override;
    void Blit(const RenderTexture& source, RenderTexture& destination, const Material* material) override;
    void DrawOverlay(const OverlayBatch& batch, RenderTexture& target) override;
    void EndFrame() override;
    bool ReadScreen(Screenshot& out) override;
    const FrameStats& stats() const override { return stat; }
    // Blocks until the GPU has finished every command (for timing).
    void Finish();

private:
    enum class Pass { Forward, Shadow, Outline, OutlineMask, Effect, Overlay };

    struct GpuMesh {
        GLuint Vao = 0, Vertices = 0, Bones = 0, Indices = 0;
        unsigned long Version = 0;
        long LastFrame = 0;
        bool Valid = false;  // every index names a vertex
    };
    struct GpuTexture {
        GLuint Texture = 0;
        unsigned long Version = 0;
        long LastFrame = 0;
    };
    // A run of draw requests drawn with one instanced call.
    struct Batch {
        const DrawRequest* First = nullptr;
        int Count = 0;
        size_t InstanceOffset = 0;  // bytes into the instance buffer
        bool Mirrored = false;      // a negative scale turns the winding around
    };
    struct ShadowSetup {
        bool Active = false;
        Matrix4x4 ViewProj;    // world to the light's clip space
        Matrix4x4 Sampling;    // world to shadow-map coordinates (0..1)
        float TexelWorld = 0;  // one shadow-map texel in world units
        int Resolution = 0;
    };
    using ProgramKey = std::tuple<const void*, unsigned long, unsigned, int, bool>;

    // The texture unit the shadow map stays bound to while a scene is drawn.
    static constexpr int kShadowUnit = 15;

    // An error said once per run, not once per frame.
    static void LogOnce(const std::string& text);

    // engineVariant: shadow taps (bits 0-1: none, one, four) and fog (bits 2-3: none, linear, exp, exp2).
    GlProgram* ProgramFor(const Shader* shader, unsigned variant, Pass pass, bool skinned,
                          unsigned engineVariant = 0);
    GpuMesh& MeshFor(const Mesh& mesh);
    GLuint TextureFor(const Texture2D* texture);
    void Upload(GpuMesh& gpu, const Mesh& mesh);

    std::vector<Batch> MakeBatches(const std::vector<DrawRequest>& draws, bool shadowPass);
    void UploadInstances(const SceneFrame& frame, std::vector<Batch>* lists[], int count);
    void BindTarget(RenderTexture& target, bool multisampled);
    void EnsureMultisample(int width, int height, int samples);
    void EnsureShadowMap(int resolution);
    // `pixels`: the longer side of the picture the shadows are seen in.
    ShadowSetup PlanShadows(const SceneFrame& frame, int pixels) const;
    void DrawShadows(const SceneFrame& frame, const std::vector<Batch>& batches, const ShadowSetup& shadow);
    void DrawBatches(const SceneFrame& frame, const std::vector<Batch>& batches, const ShadowSetup& shadow);
    void DrawOutlines(const SceneFrame& frame, const std::vector<Batch>& batches, int width, int height);
    void DrawBatch(const Batch& batch, GlProgram& program, const Mesh& mesh);
    void SetFrameUniforms(GlProgram& program, const SceneFrame& frame, const ShadowSetup& shadow);
    void BindMaterial(GlProgram& program, const Material& material, const Texture2D* mainTexture,
                      const RenderTexture* effectSource);
    void ApplyBlend(const BlendState& s, bool mirrored);
    void DeleteTarget(RenderTexture& t);
    void CreateTarget(RenderTexture& t);
    void SetUpOverlayVertices();

    bool gles = false;
    RenderTexture screen{540, 960};
    int drawableWidth = 540, drawableHeight = 960;
    bool viewportSet = false;
    std::deque<RenderTexture> temporaries;

    std::map<ProgramKey, std::unique_ptr<GlProgram>> programs;
    std::unordered_map<long, GpuMesh> meshes;
    std::unordered_map<long, GpuTexture> textures;
    GLuint instanceBuffer = 0;
    std::vector<float> instanceData;
    GLuint emptyVao = 0, overlayVao = 0, overlayBuffer = 0;

    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowResolution = 0;
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    int msaaWidth = 0, msaaHeight = 0, msaaSamples = 0;

    unsigned long frameStamp = 0;
    long frameNumber = 0;
    FrameStats stat;
};

}  // namespace engine
