// Drawing a scene's objects: batches of equal mesh and material drawn instanced, their per-frame and
// material uniforms, blend states, and the outlines.
#include "engine/render/GlBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

namespace {

// 16 floats of matrix and 4 of tint make 80 bytes an instance. UploadInstances writes this layout
// and DrawBatch reads it, so they must change together.
constexpr int kInstanceFloats = 20;  // a model matrix and a tint
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);

GLenum GlFactor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::DstColor:
            return GL_DST_COLOR;
        case BlendFactor::SrcColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcAlphaSaturate:
            return GL_SRC_ALPHA_SATURATE;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
    }
    // Reached only by a value outside the enum.
    return GL_ONE;
}

// Determinant of the upper-left 3 by 3 part, whose sign tells whether the matrix mirrors. A scale
// of (-1, 1, 1) gives -1, but (-1, -1, 1) gives 1, a plain half turn.
float Determinant3(const Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
           m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// Skinned objects never share a batch, since their bones are uniforms set once for a draw call.
// The shadow pass leaves material and texture out of the comparison, so it can form longer runs.
bool SameBatch(const DrawRequest& a, const DrawRequest& b, bool shadowPass) {
    if (a.Bones || b.Bones) return false;
    if (a.MeshData != b.MeshData || a.SubMesh != b.SubMesh) return false;
    if (shadowPass) return true;
    return a.MaterialData == b.MaterialData && a.MainTexture == b.MainTexture &&
           a.ReceiveShadows == b.ReceiveShadows;
}

}  // namespace

// Merges only neighbours, so the draw order is kept and batching is only as good as the order of
// the list. Meshes A, A, B, A that otherwise match give three batches of 2, 1 and 1. Each batch
// points into draws, which must outlive it and not be resized.
std::vector<GlBackend::Batch> GlBackend::MakeBatches(const std::vector<DrawRequest>& draws, bool shadowPass) {
    std::vector<Batch> out;
    for (const DrawRequest& d : draws) {
        // A mirrored object cannot join an unmirrored run, because the winding is set once for a
        // batch. Skinned objects count as unmirrored whatever their matrix.
        bool mirrored = !d.Bones && Determinant3(d.World) < 0;
        if (!out.empty()) {
            Batch& last = out.back();
            const DrawRequest& prev = last.First[last.Count - 1];
            if (last.Mirrored == mirrored && SameBatch(prev, d, shadowPass)) {
                ++last.Count;
                continue;
            }
        }
        // The offset of 0 is a placeholder until UploadInstances sets it.
        out.push_back({&d, 1, 0, mirrored});
    }
    return out;
}

void GlBackend::UploadInstances(const SceneFrame&, std::vector<Batch>* lists[], int count) {
    instanceData.clear();
    for (int l = 0; l < count; ++l) {
        for (Batch& b : *lists[l]) {
            // The offset is taken before the batch's own instances are added: after a first batch
            // of 3, the second starts at byte 240.
            b.InstanceOffset = instanceData.size() * sizeof(float);
            for (int i = 0; i < b.Count; ++i) {
                const DrawRequest& d = b.First[i];
                instanceData.insert(instanceData.end(), d.World.m, d.World.m + 16);
                instanceData.insert(instanceData.end(), {d.Tint.r, d.Tint.g, d.Tint.b, d.Tint.a});
            }
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // The whole storage is replaced for each scene, so draws already queued can go on reading the
    // old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
                 instanceData.data(), GL_STREAM_DRAW);
}

void GlBackend::BindTarget(RenderTexture& target, bool multisampled) {
    // The multisampled buffer holds just the picture, from 0, 0 and without bars, so it needs no
    // scissor; DrawScene adds the viewport offset when it resolves. EnsureMultisample must have
    // run first.
    if (multisampled) {
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glViewport(0, 0, target.width(), target.height());
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
    glViewport(target.ViewportX, target.ViewportY, target.width(), target.height());
    // On the screen the picture may be letterboxed: clears must stay inside it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(target.ViewportX, target.ViewportY, target.width(), target.height());
}

// The program must already be in use, since glUniform calls write to the current one. Uniforms
// stay with their program, so the stamp lets later batches of the same scene skip all this.
void GlBackend::SetFrameUniforms(GlProgram& p, const SceneFrame& f, const ShadowSetup& shadow) {
    if (p.FrameStamp == frameStamp) return;
    p.FrameStamp = frameStamp;
    auto loc = [&](EngineUniform u) { return p.Location(u); };
    glUniformMatrix4fv(loc(EngineUniform::ViewProj), 1, GL_FALSE, f.View.ViewProjection.m);
    glUniform3f(loc(EngineUniform::CameraPos), f.View.Position.x, f.View.Position.y, f.View.Position.z);
    glUniform4f(loc(EngineUniform::Time), f.Time, std::sin(f.Time), std::cos(f.Time), 0);
    // With the light off, its colour is black so it adds nothing, while the direction stays a
    // usable unit vector.
    Vector3 l = f.Light.Enabled ? f.Light.ToLight : Vector3::up();
    Color lc = f.Light.Enabled ? f.Light.Tint : Color::black();
    glUniform3f(loc(EngineUniform::LightDir), l.x, l.y, l.z);
    glUniform3f(loc(EngineUniform::LightColor), lc.r, lc.g, lc.b);
    const FrameEnvironment& e = f.Environment;
    glUniform3f(loc(EngineUniform::AmbientSky), e.AmbientSky.r, e.AmbientSky.g, e.AmbientSky.b);
    glUniform3f(loc(EngineUniform::AmbientGround), e.AmbientGround.r, e.AmbientGround.g, e.AmbientGround.b);
    glUniform3f(loc(EngineUniform::FogColor), e.FogColor.r, e.FogColor.g, e.FogColor.b);
    glUniform4f(loc(EngineUniform::FogParams), 0, e.FogStart, e.FogEnd, e.FogDensity);
    glUniform4f(loc(EngineUniform::ShadowFade), f.Light.ShadowBias, QualitySettings::shadowDistance(), 0, 0);
    glUniform1i(loc(EngineUniform::ShadowMap), kShadowUnit);
    if (shadow.Active) {
        glUniformMatrix4fv(loc(EngineUniform::ShadowMatrix), 1, GL_FALSE, shadow.Sampling.m);
        // The normal bias is counted in shadow-map texels and turned into world units here: 0.4
        // with texels of 0.05 gives 0.02.
        glUniform4f(loc(EngineUniform::ShadowParams), f.Light.ShadowStrength, 1.0f / shadow.Resolution, 0,
                    f.Light.ShadowNormalBias * shadow.TexelWorld);
    } else {
        // Zero strength is written explicitly, as the program would otherwise keep the values of
        // an earlier scene that had shadows.
        glUniform4f(loc(EngineUniform::ShadowParams), 0, 0, 0, 0);
    }
}

// Walks the uniforms the program has, not the material's properties, so a property the shader
// lacks is ignored and a missing one gets a default instead of the previous material's value. For
// _MainTex an effect's source picture wins over the object's own texture, and that over the
// material's.
void GlBackend::BindMaterial(GlProgram& p, const Material& m, const Texture2D* mainTexture,
                             const RenderTexture* effectSource) {
    static const int mainTexId = Shader::PropertyToID("_MainTex");
    for (const GlProgram::MaterialUniform& u : p.MaterialUniforms()) {
        const MaterialProperty* prop = m.Find(u.PropertyId);
        if (u.TextureUnit >= 0) {
            glActiveTexture(GL_TEXTURE0 + u.TextureUnit);
            if (effectSource && u.PropertyId == mainTexId) {
                glBindTexture(GL_TEXTURE_2D, effectSource->ColorTexture);
            } else if (mainTexture && u.PropertyId == mainTexId) {
                glBindTexture(GL_TEXTURE_2D, TextureFor(mainTexture));
            } else {
                glBindTexture(GL_TEXTURE_2D,
                              TextureFor(prop && prop->Texture ? prop->Texture.get() : nullptr));
            }
            continue;
        }
        Vector4 v = prop ? prop->Value : Vector4();
        int iv = prop ? prop->IntValue : 0;
        // Both forms are filled so the number arrives whichever type the shader declares: an Int
        // property of 3 reaches a float uniform as 3.0, and a float of 2.7 reaches an int uniform
        // as 2.
        if (prop && prop->Type == MaterialPropertyType::Int)
            v.x = static_cast<float>(iv);
        else if (prop)
            iv = static_cast<int>(v.x);
        switch (u.Type) {
            case GL_FLOAT:
                glUniform1f(u.Location, v.x);
                break;
            case GL_FLOAT_VEC2:
                glUniform2f(u.Location, v.x, v.y);
                break;
            case GL_FLOAT_VEC3:
                glUniform3f(u.Location, v.x, v.y, v.z);
                break;
            case GL_FLOAT_VEC4:
                glUniform4f(u.Location, v.x, v.y, v.z, v.w);
                break;
            case GL_INT:
            case GL_BOOL:
                glUniform1i(u.Location, iv);
                break;
            default:
                break;
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

// Sets blending, depth writes, culling and winding anew for every batch, so nothing carries over
// from the one before. It can leave depth writes off, which is why DrawScene turns them on again
// after the last batch.
void GlBackend::ApplyBlend(const BlendState& s, bool mirrored) {
    if (s.Src == BlendFactor::One && s.Dst == BlendFactor::Zero) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Alpha has its own factors, so coverage builds up whatever the colour blend: 0.5 drawn
        // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
        glBlendFuncSeparate(GlFactor(s.Src), GlFactor(s.Dst), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDepthMask(s.ZWrite ? GL_TRUE : GL_FALSE);
    if (s.Cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(s.Cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    // Mirroring turns clockwise faces counter-clockwise; without the switch, culling would remove
    // the wrong side.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
}

// Expects the program in use with its other uniforms set; shared by the forward and outline
// passes.
void GlBackend::DrawBatch(const Batch& b, GlProgram& p, const Mesh& mesh) {
    GpuMesh& gpu = MeshFor(mesh);
    // An index beyond the vertices could make the GPU read outside the buffer, so such a mesh is
    // not drawn or counted.
    if (!gpu.Valid) return;
    glBindVertexArray(gpu.Vao);
    // glVertexAttribPointer records the buffer bound at that moment, so the instance buffer has to
    // be bound first. The batch is picked by moving the pointers: at offset 240 the matrix is read
    // from bytes 240, 256, 272 and 288, and the tint from 304.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(8 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                              reinterpret_cast<void*>(b.InstanceOffset + c * 4 * sizeof(float)));
    }
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          reinterpret_cast<void*>(b.InstanceOffset + 16 * sizeof(float)));
    if (b.First->Bones) {
        const auto& bones = *b.First->Bones;
        glUniformMatrix4fv(p.Location(EngineUniform::Bones), static_cast<GLsizei>(bones.size()), GL_FALSE,
                           bones.front().m);
    }
    SubMesh sub = mesh.GetSubMesh(b.First->SubMesh);
    // The index position is given in bytes: a submesh starting at index 36 begins at byte 144.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.IndexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(sub.IndexStart) * sizeof(uint32_t)),
                            b.Count);
    ++stat.DrawCalls;
    // 36 indices drawn for 10 instances count as 120 triangles.
    stat.Triangles += static_cast<int>(sub.IndexCount / 3) * b.Count;
}

void GlBackend::DrawBatches(const SceneFrame& f, const std::vector<Batch>& batches,
                            const ShadowSetup& shadow) {
    for (const Batch& b : batches) {
        // The first request stands for the whole batch, as SameBatch has made sure that mesh,
        // material, texture and shadow setting agree.
        const DrawRequest& d = *b.First;
        const Material& m = *d.MaterialData;
        bool skinned = d.Bones != nullptr && !d.Bones->empty();
        unsigned soft = QualitySettings::softShadowTaps() > 4 ? 3u : 2u;
        // 0 is no shadow, 1 a hard one, 2 and 3 soft ones with fewer or more taps. Fog sits two
        // bits higher: a hard shadow (1) with fog code 2 gives 1 | 2 << 2 = 9.
        unsigned shadowCode = shadow.Active && d.ReceiveShadows ? (f.Light.SoftShadows ? soft : 1u) : 0u;
        unsigned fogCode = f.Environment.Fog ? 1u + static_cast<unsigned>(f.Environment.Fog_Mode) : 0u;
        GlProgram* p =
            ProgramFor(m.shader(), m.VariantBits(), Pass::Forward, skinned, shadowCode | fogCode << 2);
        // A batch without a usable program is left out and the rest of the scene still draws.
        if (!p) continue;
        glUseProgram(p->id());
        SetFrameUniforms(*p, f, shadow);
        BindMaterial(*p, m, d.MainTexture, nullptr);
        ApplyBlend(m.blendState(), b.Mirrored);
        DrawBatch(b, *p, *d.MeshData);
        ++stat.Batches;
        stat.Objects += b.Count;
    }
}

void GlBackend::DrawOutlines(const SceneFrame& f, const std::vector<Batch>& batches, int width, int height) {
    if (batches.empty()) return;
    glEnable(GL_STENCIL_TEST);
    // Cleared once for all outlines, so the silhouettes add up: a later outline also stays off
    // objects marked before it. The clear relies on the full stencil mask set in DrawScene.
    glClear(GL_STENCIL_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    // Outlines leave no depth, or they would hide transparent objects drawn after them.
    glDepthMask(GL_FALSE);
    size_t index = 0;
    for (const Batch& b : batches) {
        // The index moves on before the skip below, so batches and outlines stay paired even when
        // a program is missing.
        const OutlineDraw& o = f.Outlines[index++];
        bool skinned = b.First->Bones != nullptr;
        bool depthTested = o.Mode == OutlineMode::OutlineVisible;
        GlProgram* mask = ProgramFor(nullptr, 0, Pass::OutlineMask, skinned);
        GlProgram* hull = ProgramFor(nullptr, 0, Pass::Outline, skinned);
        if (!mask || !hull) continue;
        // The object's own silhouette marks the stencil; the pushed-out hull is drawn only outside it.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        // Without the depth test, an outline also shows through whatever stands in front of the
        // object.
        if (depthTested)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        // The mark is written only where the depth test passes, so in the depth-tested mode the
        // hidden parts of the object stay unmarked.
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glUseProgram(mask->id());
        glUniformMatrix4fv(mask->Location(EngineUniform::ViewProj), 1, GL_FALSE, f.View.ViewProjection.m);
        DrawBatch(b, *mask, *b.First->MeshData);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glUseProgram(hull->id());
        glUniformMatrix4fv(hull->Location(EngineUniform::ViewProj), 1, GL_FALSE, f.View.ViewProjection.m);
        glUniform4f(hull->Location(EngineUniform::OutlineColor), o.OutlineColor.r, o.OutlineColor.g,
                    o.OutlineColor.b, o.OutlineColor.a);
        glUniform1f(hull->Location(EngineUniform::OutlineWidth), o.Width);
        glUniform2f(hull->Location(EngineUniform::ViewportSize), float(width), float(height));
        if (o.OutlineColor.a < 1) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        DrawBatch(b, *hull, *b.First->MeshData);
    }
    // The transparent pass comes next and needs depth testing, which the last outline may have
    // turned off; culling and depth writes are set again by ApplyBlend.
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
