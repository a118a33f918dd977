// Whole pictures: image-effect blits, the screen overlays, and reading the screen back.
#include "engine/render/GlBackend.h"

namespace engine {

namespace {

// One corner of an overlay quad as it lies in overlayBuffer: 48 bytes without padding, with X at
// 0, U at 8, Rgba at 16, Shape at 20 and Edge at 36. SetUpOverlayVertices takes its offsets from
// here, and the overlay vertex shader must declare the same sizes and locations.
struct OverlayVertex {
    float X, Y, U, V;
    uint8_t Rgba[4];
    float Shape[4];
    float Edge[3];
};

}  // namespace

// Runs an image-effect shader over the whole of destination with source as its main picture. If
// the program cannot be built, destination keeps what it held.
void GlBackend::Blit(const RenderTexture& source, RenderTexture& destination, const Material* material) {
    if (source.isScreen()) {
        LogOnce("Graphics::Blit: the screen cannot be read as a source picture");
        return;
    }
    static const Material copy("Hidden/Blit");
    // No material, no shader and a shader of the wrong kind all end in the plain copy; only the
    // last is logged, since a missing material is a normal way to ask for a copy.
    if (!material || !material->shader() ||
        material->shader()->definition().Kind != ShaderKind::ImageEffect) {
        if (material && material->shader())
            LogOnce("Graphics::Blit: \"" + material->shader()->name() +
                    "\" is not an image-effect shader; copying");
        material = &copy;
    }
    GlProgram* p = ProgramFor(material->shader(), 0, Pass::Effect, false);
    if (!p) return;
    glBindFramebuffer(GL_FRAMEBUFFER, destination.Framebuffer);
    glViewport(destination.ViewportX, destination.ViewportY, destination.width(), destination.height());
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(p->id());
    // BindMaterial and the glUniform call below write to the program in use, so glUseProgram has
    // to come first.
    BindMaterial(*p, *material, nullptr, &source);
    // GlProgram leaves this uniform out of the material table, so it is set by hand here. A 200 x
    // 100 source gives (0.005, 0.01, 200, 100).
    glUniform4f(p->Location(EngineUniform::MainTexTexelSize), 1.0f / source.width(), 1.0f / source.height(),
                float(source.width()), float(source.height()));
    // The vertex shader works out its corners from gl_VertexID and reads no attributes, but a core
    // profile still refuses to draw without a vertex array bound.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // glClear obeys the depth mask, so leaving it off would make later depth clears do nothing.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    ++stat.DrawCalls;
    ++stat.FullScreenPasses;
}

// Draws the quads in batch order, later ones over earlier ones, with one draw call per run of
// neighbours that share a texture.
void GlBackend::DrawOverlay(const OverlayBatch& batch, RenderTexture& target) {
    GlProgram* p = ProgramFor(nullptr, 0, Pass::Overlay, false);
    if (!p || batch.Quads().empty()) return;
    using V = OverlayVertex;
    std::vector<V> verts;
    verts.reserve(batch.Quads().size() * 6);
    for (const OverlayQuad& q : batch.Quads()) {
        Color32 c(q.Tint);
        Vector2 centre = q.Shape.center();
        // Two triangles, 0-1-2 and 0-2-3, make up the quad. All six vertices repeat the same shape
        // and edge, which the fragment shader needs whole at each pixel.
        for (int i : {0, 1, 2, 0, 2, 3}) {
            verts.push_back({q.Corners[i].x,
                             q.Corners[i].y,
                             q.Uv[i].x,
                             q.Uv[i].y,
                             {c.r, c.g, c.b, c.a},
                             {centre.x, centre.y, q.Shape.width * 0.5f, q.Shape.height * 0.5f},
                             {q.CornerRadius, q.Softness, q.AlphaFromRed ? 1.0f : 0.0f}});
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
    glViewport(target.ViewportX, target.ViewportY, target.width(), target.height());
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 stores 0.5 + 0.5 *
    // 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(p->id());
    glUniform2f(p->Location(EngineUniform::ScreenSize), float(target.width()), float(target.height()));
    glUniform1i(p->Location(EngineUniform::Texture), 0);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(V)), verts.data(),
                 GL_STREAM_DRAW);
    // TextureFor may bind and upload a texture on the active unit, so unit 0, the one the sampler
    // reads, is chosen before the loop.
    glActiveTexture(GL_TEXTURE0);
    const auto& quads = batch.Quads();
    for (size_t start = 0; start < quads.size();) {
        // Textures A, A, B give two draws: vertices 0 to 11, then 12 to 17. A, B, A gives three,
        // because merging the two A quads would change what lies on top.
        size_t end = start + 1;
        while (end < quads.size() && quads[end].Texture == quads[start].Texture) ++end;
        glBindTexture(GL_TEXTURE_2D, TextureFor(quads[start].Texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
        ++stat.DrawCalls;
        start = end;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// Replaces out with a picture of the screen's size and fills it from the default framebuffer; GL
// delivers the bottom row first.
bool GlBackend::ReadScreen(Screenshot& out) {
    out = Screenshot(screen.width(), screen.height());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows are written one after another with no padding, as the pixel array expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(screen.ViewportX, screen.ViewportY, screen.width(), screen.height(), GL_RGBA,
                 GL_UNSIGNED_BYTE, out.Pixels().data());
    // Blending leaves the stored alpha arbitrary; the picture on screen is opaque.
    for (Color32& c : out.Pixels()) c.a = 255;
    return glGetError() == GL_NO_ERROR;
}

// x, y, u, v, the colour as four bytes, the shape (centre, half size) and its edge.
void GlBackend::SetUpOverlayVertices() {
    glBindVertexArray(overlayVao);
    // glVertexAttribPointer records the buffer bound at that moment. DrawOverlay later refills the
    // same buffer, so these pointers stay valid and are set only here.
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
    const GLsizei stride = sizeof(OverlayVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, X)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, U)));
    glEnableVertexAttribArray(3);
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, Rgba)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, Shape)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, Edge)));
    glBindVertexArray(0);
}

}  // namespace engine
