// The frame: its start and end, and the order of the passes that draw a scene.
#include "engine/render/GlBackend.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"

namespace engine {

// The set is shared by the whole process and never emptied, so a text that carries a changing
// number counts as new each time and is logged again.
void GlBackend::LogOnce(const std::string& text) {
    static std::set<std::string> said;
    if (said.insert(text).second) Log::Error(text);
}

GlBackend::GlBackend() {
    gles = !epoxy_is_desktop_gl();
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayBuffer);
    SetUpOverlayVertices();
    screen.screen = true;
    // Faces are clockwise seen from the front, as the left-handed world is wound.
    glFrontFace(GL_CW);
}

GlBackend::~GlBackend() {
    programs.clear();
    for (auto& [id, m] : meshes) {
        glDeleteVertexArrays(1, &m.Vao);
        glDeleteBuffers(1, &m.Vertices);
        glDeleteBuffers(1, &m.Indices);
        if (m.Bones) glDeleteBuffers(1, &m.Bones);
    }
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.Texture);
    for (RenderTexture& t : temporaries) DeleteTarget(t);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &overlayVao);
    glDeleteBuffers(1, &overlayBuffer);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
    if (msaaFbo) glDeleteFramebuffers(1, &msaaFbo);
    if (msaaColor) glDeleteRenderbuffers(1, &msaaColor);
    if (msaaDepth) glDeleteRenderbuffers(1, &msaaDepth);
}

void GlBackend::SetScreenViewport(int x, int y, int width, int height, int dw, int dh) {
    screen.ViewportX = x;
    screen.ViewportY = y;
    // The picture is kept at least 1 by 1 even when the window reports zero; the drawable size is
    // stored as given.
    screen.w = std::max(width, 1);
    screen.h = std::max(height, 1);
    drawableWidth = dw;
    drawableHeight = dh;
    viewportSet = true;
}

void GlBackend::BeginFrame(int width, int height) {
    ++frameNumber;
    stat = {};
    // Once SetScreenViewport has been called, the size passed to BeginFrame is ignored.
    if (!viewportSet) {
        screen.w = width;
        screen.h = height;
        drawableWidth = width;
        drawableHeight = height;
    }
    // A 608 by 1080 picture at x 656 in a 1920 by 1080 window leaves bars at both sides. They are
    // blackened every frame, as scene clears stay inside the picture.
    bool bars = screen.ViewportX != 0 || screen.ViewportY != 0 || screen.w != drawableWidth ||
                screen.h != drawableHeight;
    if (bars) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // glClear obeys the scissor box, which would keep the bars from being cleared.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, drawableWidth, drawableHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

// The sweep runs every 300 frames and drops what has been idle for more than 600. A mesh last used
// in frame 10 is 590 frames old at frame 600 and stays; it goes at frame 900.
void GlBackend::EndFrame() {
    glDisable(GL_SCISSOR_TEST);
    // Meshes and textures not drawn for a while are gone (or hidden); their GPU copies go too.
    if (frameNumber % 300 != 0) return;
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (frameNumber - it->second.LastFrame > 600) {
            glDeleteVertexArrays(1, &it->second.Vao);
            glDeleteBuffers(1, &it->second.Vertices);
            glDeleteBuffers(1, &it->second.Indices);
            if (it->second.Bones) glDeleteBuffers(1, &it->second.Bones);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (frameNumber - it->second.LastFrame > 600) {
            glDeleteTextures(1, &it->second.Texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

void GlBackend::Finish() {
    glFinish();
}

void GlBackend::DrawScene(const SceneFrame& frame, RenderTexture& target) {
    // A new stamp for each scene, not each frame, makes every program take the camera and light
    // values again when a second scene is drawn in the same frame.
    ++frameStamp;
    std::vector<Batch> shadowBatches, opaque, transparent, outlines;
    ShadowSetup shadow = PlanShadows(frame, std::max(target.width(), target.height()));
    if (shadow.Active) shadowBatches = MakeBatches(frame.ShadowCasters, true);
    opaque = MakeBatches(frame.Opaque, false);
    transparent = MakeBatches(frame.Transparent, false);
    // One batch for each outline, in frame order: DrawOutlines pairs them with frame.Outlines by
    // position. All batches point into the frame's lists, which must stay unchanged until drawing
    // ends.
    for (const OutlineDraw& o : frame.Outlines) outlines.push_back({&o.Draw, 1, 0, false});
    std::vector<Batch>* lists[] = {&shadowBatches, &opaque, &transparent, &outlines};
    // All four lists share one buffer, and this call fills in each batch's offset, so it has to
    // come before the first draw.
    UploadInstances(frame, lists, 4);

    if (shadow.Active) DrawShadows(frame, shadowBatches, shadow);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadow.Active ? shadowTexture : 0);
    // Texture binds act on the active unit; leaving the shadow unit active would let the next bind
    // replace the shadow map.
    glActiveTexture(GL_TEXTURE0);

    int samples = QualitySettings::antiAliasing();
    bool multisampled = samples > 0;
    if (multisampled) EnsureMultisample(target.width(), target.height(), samples);
    BindTarget(target, multisampled);
    // Clears obey the write masks, and an earlier pass may have left them shut, so they are opened
    // before glClear.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    GLbitfield clear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (frame.Clear == CameraClearFlags::SolidColor) {
        glClearColor(frame.Background.r, frame.Background.g, frame.Background.b, 1);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (frame.Clear != CameraClearFlags::Nothing) glClear(clear);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    // Opaque objects fill the depth buffer first, outlines go over them, and transparent objects
    // blend over both.
    DrawBatches(frame, opaque, shadow);
    DrawOutlines(frame, outlines, target.width(), target.height());
    DrawBatches(frame, transparent, shadow);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);

    if (multisampled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.Framebuffer);
        // A blit obeys the scissor too. The multisampled picture starts at 0, 0, while the target
        // may sit at an offset in the window, so the viewport corner is added here.
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, target.width(), target.height(), target.ViewportX, target.ViewportY,
                          target.ViewportX + target.width(), target.ViewportY + target.height(),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
    }
}

}  // namespace engine
