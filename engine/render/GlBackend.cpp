#include "engine/render/GlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/render/GlShaderPrelude.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

namespace {

constexpr int kShadowUnit = 15;
constexpr int kInstanceFloats = 20;  // a model matrix and a tint
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);

struct OverlayVertex {
    float X, Y, U, V;
    uint8_t Rgba[4];
    float Shape[4];
    float Edge[3];
};

struct PackedVertex {
    float Position[3];
    float Normal[3];
    float Uv[2];
    uint8_t Color[4];
    float Smooth[3];
};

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
    return GL_ONE;
}

float Determinant3(const Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
           m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

bool SameBatch(const DrawRequest& a, const DrawRequest& b, bool shadowPass) {
    if (a.Bones || b.Bones) return false;
    if (a.MeshData != b.MeshData || a.SubMesh != b.SubMesh) return false;
    if (shadowPass) return true;
    return a.MaterialData == b.MaterialData && a.MainTexture == b.MainTexture &&
           a.ReceiveShadows == b.ReceiveShadows;
}

void LogOnce(const std::string& text) {
    static std::set<std::string> said;
    if (said.insert(text).second) Log::Error(text);
}

}  // namespace

GlBackend::GlBackend() {
    gles = !epoxy_is_desktop_gl();
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayBuffer);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
    // x, y, u, v, the colour as four bytes, the shape (centre, half size) and its edge.
    const GLsizei stride = sizeof(OverlayVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, X)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, U)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, Rgba)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, Shape)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, Edge)));
    glBindVertexArray(0);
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
    screen.w = std::max(width, 1);
    screen.h = std::max(height, 1);
    drawableWidth = dw;
    drawableHeight = dh;
    viewportSet = true;
}

void GlBackend::BeginFrame(int width, int height) {
    ++frameNumber;
    stat = {};
    if (!viewportSet) {
        screen.w = width;
        screen.h = height;
        drawableWidth = width;
        drawableHeight = height;
    }
    bool bars = screen.ViewportX != 0 || screen.ViewportY != 0 || screen.w != drawableWidth ||
                screen.h != drawableHeight;
    if (bars) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, drawableWidth, drawableHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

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

// ---- resources ----

GlProgram* GlBackend::ProgramFor(const Shader* shader, unsigned variant, Pass pass, bool skinned,
                                 unsigned engineVariant) {
    const void* owner = shader ? static_cast<const void*>(shader) : static_cast<const void*>(this);
    unsigned long version = shader ? shader->version() : 0;
    // The shadow and outline passes share one program whatever the material's shader.
    if (pass == Pass::Shadow || pass == Pass::Outline || pass == Pass::OutlineMask || pass == Pass::Overlay) {
        owner = this;
        version = 0;
        variant = 0;
        engineVariant = 0;
    }
    ProgramKey key{owner, version, variant | engineVariant << 24, static_cast<int>(pass), skinned};
    auto it = programs.find(key);
    if (it != programs.end()) return it->second.get();

    std::vector<std::string> defines;
    if (skinned) defines.push_back("TIPSY_SKINNED 1");
    if (shader) {
        const auto& words = shader->definition().Keywords;
        for (size_t i = 0; i < words.size() && i < 24; ++i)
            if (variant & (1u << i)) defines.push_back(words[i] + " 1");
    }
    static const int taps[] = {0, 1, 4, 4};
    defines.push_back("TIPSY_SHADOW_TAPS " + std::to_string(taps[engineVariant & 3]));
    defines.push_back("TIPSY_FOG " + std::to_string((engineVariant >> 2) & 3));
    using S = GlShaderPrelude::Stage;
    std::string vs, fs, label;
    switch (pass) {
        case Pass::Forward:
            vs = GlShaderPrelude::Surface(S::Vertex, shader->definition().Vertex, defines, gles);
            fs = GlShaderPrelude::Surface(S::Fragment, shader->definition().Fragment, defines, gles);
            label = shader->name();
            break;
        case Pass::Shadow:
        case Pass::OutlineMask:
            vs = GlShaderPrelude::Surface(S::Vertex, GlShaderPrelude::ShadowVertex(), defines, gles);
            fs = GlShaderPrelude::Surface(S::Fragment, GlShaderPrelude::ShadowFragment(), defines, gles);
            label = "the shadow caster pass";
            break;
        case Pass::Outline:
            vs = GlShaderPrelude::Surface(S::Vertex, GlShaderPrelude::OutlineVertex(), defines, gles);
            fs = GlShaderPrelude::Surface(S::Fragment, GlShaderPrelude::OutlineFragment(), defines, gles);
            label = "the outline pass";
            break;
        case Pass::Effect:
            vs = GlShaderPrelude::Effect(S::Vertex, "", gles);
            fs = GlShaderPrelude::Effect(S::Fragment, shader->definition().Fragment, gles);
            label = shader->name();
            break;
        case Pass::Overlay:
            vs = GlShaderPrelude::Plain(GlShaderPrelude::OverlayVertex(), gles);
            fs = GlShaderPrelude::Plain(GlShaderPrelude::OverlayFragment(), gles);
            label = "the overlay pass";
            break;
    }
    std::string error;
    auto program = GlProgram::Build(vs, fs, error);
    if (!program) Log::Error("Shader \"" + label + "\" does not compile: " + error);
    GlProgram* raw = program.get();
    programs.emplace(key, std::move(program));
    return raw;
}

GlBackend::GpuMesh& GlBackend::MeshFor(const Mesh& mesh) {
    GpuMesh& gpu = meshes[mesh.id()];
    if (gpu.Version != mesh.version()) Upload(gpu, mesh);
    gpu.LastFrame = frameNumber;
    return gpu;
}

void GlBackend::Upload(GpuMesh& gpu, const Mesh& mesh) {
    if (!gpu.Vao) {
        glGenVertexArrays(1, &gpu.Vao);
        glGenBuffers(1, &gpu.Vertices);
        glGenBuffers(1, &gpu.Indices);
    }
    size_t n = mesh.Vertices.size();
    gpu.Version = mesh.version();
    gpu.Valid = std::all_of(mesh.Triangles.begin(), mesh.Triangles.end(), [n](uint32_t i) { return i < n; });
    for (const SubMesh& sub : mesh.SubMeshes)
        gpu.Valid = gpu.Valid && size_t(sub.IndexStart) + sub.IndexCount <= mesh.Triangles.size();
    if (!gpu.Valid) {
        // Reading past the vertices can take the whole GL driver down; such a mesh is not drawn at all.
        LogOnce("Mesh \"" + mesh.Name + "\": a triangle or sub-mesh refers past its " + std::to_string(n) +
                " vertices; it is not drawn");
        return;
    }
    const auto& smooth = mesh.SmoothNormals();
    std::vector<PackedVertex> packed(n);
    for (size_t i = 0; i < n; ++i) {
        PackedVertex& v = packed[i];
        Vector3 p = mesh.Vertices[i];
        Vector3 nrm = i < mesh.Normals.size() ? mesh.Normals[i] : Vector3::up();
        Vector2 uv = i < mesh.Uv.size() ? mesh.Uv[i] : Vector2();
        Color32 c = i < mesh.Colors.size() ? mesh.Colors[i] : Color32(255, 255, 255, 255);
        Vector3 s = i < smooth.size() ? smooth[i] : nrm;
        v = {{p.x, p.y, p.z}, {nrm.x, nrm.y, nrm.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}, {s.x, s.y, s.z}};
    }
    glBindVertexArray(gpu.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.Vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)),
                 packed.data(), GL_STATIC_DRAW);
    auto attr = [](GLuint loc, GLint size, GLenum type, bool norm, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, size, type, norm ? GL_TRUE : GL_FALSE, sizeof(PackedVertex),
                              reinterpret_cast<void*>(offset));
    };
    attr(0, 3, GL_FLOAT, false, offsetof(PackedVertex, Position));
    attr(1, 3, GL_FLOAT, false, offsetof(PackedVertex, Normal));
    attr(2, 2, GL_FLOAT, false, offsetof(PackedVertex, Uv));
    attr(3, 4, GL_UNSIGNED_BYTE, true, offsetof(PackedVertex, Color));
    attr(6, 3, GL_FLOAT, false, offsetof(PackedVertex, Smooth));
    if (mesh.BoneWeights.size() == n && n > 0) {
        if (!gpu.Bones) glGenBuffers(1, &gpu.Bones);
        std::vector<float> bones(n * 8);
        for (size_t i = 0; i < n; ++i) {
            for (int k = 0; k < 4; ++k) {
                // Bones past the palette's end read as the first bone rather than outside the uniform array.
                int bone = mesh.BoneWeights[i].BoneIndex[k];
                if (bone < 0 || bone >= SkinnedMeshRenderer::MaxBones) bone = 0;
                bones[i * 8 + k] = static_cast<float>(bone);
                bones[i * 8 + 4 + k] = mesh.BoneWeights[i].Weight[k];
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, gpu.Bones);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bones.size() * sizeof(float)), bones.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(16));
    }
    for (GLuint loc = 8; loc <= 12; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.Indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Triangles.size() * sizeof(uint32_t)),
                 mesh.Triangles.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

GLuint GlBackend::TextureFor(const Texture2D* texture) {
    if (!texture) texture = Texture2D::White().get();
    GpuTexture& gpu = textures[texture->id()];
    gpu.LastFrame = frameNumber;
    if (gpu.Version == texture->version()) return gpu.Texture;
    if (!gpu.Texture) glGenTextures(1, &gpu.Texture);
    glBindTexture(GL_TEXTURE_2D, gpu.Texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->Pixels().data());
    bool linear = texture->Filter == FilterMode::Bilinear;
    // Point-filtered textures (the plain white one most materials use) skip mipmaps: one texel per sample.
    if (linear) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    GLint wrap = texture->Wrap == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gpu.Version = texture->version();
    return gpu.Texture;
}

void GlBackend::CreateTarget(RenderTexture& t) {
    glGenFramebuffers(1, &t.Framebuffer);
    glGenTextures(1, &t.ColorTexture);
    glGenRenderbuffers(1, &t.DepthStencil);
    glBindTexture(GL_TEXTURE_2D, t.ColorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.DepthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width(), t.height());
    glBindFramebuffer(GL_FRAMEBUFFER, t.Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.ColorTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.DepthStencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        LogOnce("GlBackend: an off-screen picture of " + std::to_string(t.width()) + "x" +
                std::to_string(t.height()) + " cannot be drawn into on this GPU");
}

void GlBackend::DeleteTarget(RenderTexture& t) {
    if (t.Framebuffer) glDeleteFramebuffers(1, &t.Framebuffer);
    if (t.ColorTexture) glDeleteTextures(1, &t.ColorTexture);
    if (t.DepthStencil) glDeleteRenderbuffers(1, &t.DepthStencil);
    t.Framebuffer = t.ColorTexture = t.DepthStencil = 0;
}

RenderTexture& GlBackend::GetTemporary(int width, int height) {
    for (RenderTexture& t : temporaries) {
        if (!t.inUse && t.width() == width && t.height() == height) {
            t.inUse = true;
            return t;
        }
    }
    // Pictures of an old size are not coming back after a resize.
    for (RenderTexture& t : temporaries)
        if (!t.inUse && (t.width() != width || t.height() != height)) DeleteTarget(t);
    std::erase_if(temporaries, [](const RenderTexture& t) { return !t.inUse && t.Framebuffer == 0; });
    RenderTexture& t = temporaries.emplace_back(width, height);
    CreateTarget(t);
    t.inUse = true;
    return t;
}

void GlBackend::ReleaseTemporary(RenderTexture& texture) {
    texture.inUse = false;
}

void GlBackend::EnsureMultisample(int width, int height, int samples) {
    if (msaaFbo && msaaWidth == width && msaaHeight == height && msaaSamples == samples) return;
    if (!msaaFbo) {
        glGenFramebuffers(1, &msaaFbo);
        glGenRenderbuffers(1, &msaaColor);
        glGenRenderbuffers(1, &msaaDepth);
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int s = std::min(samples, static_cast<int>(maxSamples));
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
    msaaWidth = width;
    msaaHeight = height;
    msaaSamples = samples;
}

void GlBackend::EnsureShadowMap(int resolution) {
    if (shadowFbo && shadowResolution == resolution) return;
    if (!shadowFbo) {
        glGenFramebuffers(1, &shadowFbo);
        glGenTextures(1, &shadowTexture);
    }
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    glDrawBuffers(0, nullptr);
    glReadBuffer(GL_NONE);
    shadowResolution = resolution;
}

// ---- the scene pass ----

std::vector<GlBackend::Batch> GlBackend::MakeBatches(const std::vector<DrawRequest>& draws, bool shadowPass) {
    std::vector<Batch> out;
    for (const DrawRequest& d : draws) {
        bool mirrored = !d.Bones && Determinant3(d.World) < 0;
        if (!out.empty()) {
            Batch& last = out.back();
            const DrawRequest& prev = last.First[last.Count - 1];
            if (last.Mirrored == mirrored && SameBatch(prev, d, shadowPass)) {
                ++last.Count;
                continue;
            }
        }
        out.push_back({&d, 1, 0, mirrored});
    }
    return out;
}

void GlBackend::UploadInstances(const SceneFrame&, std::vector<Batch>* lists[], int count) {
    instanceData.clear();
    for (int l = 0; l < count; ++l) {
        for (Batch& b : *lists[l]) {
            b.InstanceOffset = instanceData.size() * sizeof(float);
            for (int i = 0; i < b.Count; ++i) {
                const DrawRequest& d = b.First[i];
                instanceData.insert(instanceData.end(), d.World.m, d.World.m + 16);
                instanceData.insert(instanceData.end(), {d.Tint.r, d.Tint.g, d.Tint.b, d.Tint.a});
            }
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
                 instanceData.data(), GL_STREAM_DRAW);
}

void GlBackend::BindTarget(RenderTexture& target, bool multisampled) {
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

GlBackend::ShadowSetup GlBackend::PlanShadows(const SceneFrame& frame) const {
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
    s.Resolution = static_cast<int>(QualitySettings::shadowResolution());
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

void GlBackend::SetFrameUniforms(GlProgram& p, const SceneFrame& f, const ShadowSetup& shadow) {
    if (p.FrameStamp == frameStamp) return;
    p.FrameStamp = frameStamp;
    auto loc = [&](EngineUniform u) { return p.Location(u); };
    glUniformMatrix4fv(loc(EngineUniform::ViewProj), 1, GL_FALSE, f.View.ViewProjection.m);
    glUniform3f(loc(EngineUniform::CameraPos), f.View.Position.x, f.View.Position.y, f.View.Position.z);
    glUniform4f(loc(EngineUniform::Time), f.Time, std::sin(f.Time), std::cos(f.Time), 0);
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
        glUniform4f(loc(EngineUniform::ShadowParams), f.Light.ShadowStrength, 1.0f / shadow.Resolution, 0,
                    f.Light.ShadowNormalBias * shadow.TexelWorld);
    } else {
        glUniform4f(loc(EngineUniform::ShadowParams), 0, 0, 0, 0);
    }
}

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

void GlBackend::ApplyBlend(const BlendState& s, bool mirrored) {
    if (s.Src == BlendFactor::One && s.Dst == BlendFactor::Zero) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GlFactor(s.Src), GlFactor(s.Dst), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDepthMask(s.ZWrite ? GL_TRUE : GL_FALSE);
    if (s.Cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(s.Cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    glFrontFace(mirrored ? GL_CCW : GL_CW);
}

void GlBackend::DrawBatch(const Batch& b, GlProgram& p, const Mesh& mesh) {
    GpuMesh& gpu = MeshFor(mesh);
    if (!gpu.Valid) return;
    glBindVertexArray(gpu.Vao);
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
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.IndexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(sub.IndexStart) * sizeof(uint32_t)),
                            b.Count);
    ++stat.DrawCalls;
    stat.Triangles += static_cast<int>(sub.IndexCount / 3) * b.Count;
}

void GlBackend::DrawBatches(const SceneFrame& f, const std::vector<Batch>& batches,
                            const ShadowSetup& shadow) {
    for (const Batch& b : batches) {
        const DrawRequest& d = *b.First;
        const Material& m = *d.MaterialData;
        bool skinned = d.Bones != nullptr && !d.Bones->empty();
        unsigned shadowCode = shadow.Active && d.ReceiveShadows ? (f.Light.SoftShadows ? 2u : 1u) : 0u;
        unsigned fogCode = f.Environment.Fog ? 1u + static_cast<unsigned>(f.Environment.Fog_Mode) : 0u;
        GlProgram* p =
            ProgramFor(m.shader(), m.VariantBits(), Pass::Forward, skinned, shadowCode | fogCode << 2);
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
    glClear(GL_STENCIL_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    size_t index = 0;
    for (const Batch& b : batches) {
        const OutlineDraw& o = f.Outlines[index++];
        bool skinned = b.First->Bones != nullptr;
        bool depthTested = o.Mode == OutlineMode::OutlineVisible;
        GlProgram* mask = ProgramFor(nullptr, 0, Pass::OutlineMask, skinned);
        GlProgram* hull = ProgramFor(nullptr, 0, Pass::Outline, skinned);
        if (!mask || !hull) continue;
        // The object's own silhouette marks the stencil; the pushed-out hull is drawn only outside it.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        if (depthTested)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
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
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
}

void GlBackend::DrawScene(const SceneFrame& frame, RenderTexture& target) {
    ++frameStamp;
    std::vector<Batch> shadowBatches, opaque, transparent, outlines;
    ShadowSetup shadow = PlanShadows(frame);
    if (shadow.Active) shadowBatches = MakeBatches(frame.ShadowCasters, true);
    opaque = MakeBatches(frame.Opaque, false);
    transparent = MakeBatches(frame.Transparent, false);
    for (const OutlineDraw& o : frame.Outlines) outlines.push_back({&o.Draw, 1, 0, false});
    std::vector<Batch>* lists[] = {&shadowBatches, &opaque, &transparent, &outlines};
    UploadInstances(frame, lists, 4);

    if (shadow.Active) DrawShadows(frame, shadowBatches, shadow);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadow.Active ? shadowTexture : 0);
    glActiveTexture(GL_TEXTURE0);

    int samples = QualitySettings::antiAliasing();
    bool multisampled = samples > 0;
    if (multisampled) EnsureMultisample(target.width(), target.height(), samples);
    BindTarget(target, multisampled);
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

    DrawBatches(frame, opaque, shadow);
    DrawOutlines(frame, outlines, target.width(), target.height());
    DrawBatches(frame, transparent, shadow);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);

    if (multisampled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.Framebuffer);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, target.width(), target.height(), target.ViewportX, target.ViewportY,
                          target.ViewportX + target.width(), target.ViewportY + target.height(),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
    }
}

// ---- pictures ----

void GlBackend::Blit(const RenderTexture& source, RenderTexture& destination, const Material* material) {
    if (source.isScreen()) {
        LogOnce("Graphics::Blit: the screen cannot be read as a source picture");
        return;
    }
    static const Material copy("Hidden/Blit");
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
    BindMaterial(*p, *material, nullptr, &source);
    glUniform4f(p->Location(EngineUniform::MainTexTexelSize), 1.0f / source.width(), 1.0f / source.height(),
                float(source.width()), float(source.height()));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    ++stat.DrawCalls;
}

void GlBackend::DrawOverlay(const OverlayBatch& batch, RenderTexture& target) {
    GlProgram* p = ProgramFor(nullptr, 0, Pass::Overlay, false);
    if (!p || batch.Quads().empty()) return;
    using V = OverlayVertex;
    std::vector<V> verts;
    verts.reserve(batch.Quads().size() * 6);
    for (const OverlayQuad& q : batch.Quads()) {
        Color32 c(q.Tint);
        Vector2 centre = q.Shape.center();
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
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(p->id());
    glUniform2f(p->Location(EngineUniform::ScreenSize), float(target.width()), float(target.height()));
    glUniform1i(p->Location(EngineUniform::Texture), 0);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(V)), verts.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    const auto& quads = batch.Quads();
    for (size_t start = 0; start < quads.size();) {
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

bool GlBackend::ReadScreen(Screenshot& out) {
    out = Screenshot(screen.width(), screen.height());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(screen.ViewportX, screen.ViewportY, screen.width(), screen.height(), GL_RGBA,
                 GL_UNSIGNED_BYTE, out.Pixels().data());
    // Blending leaves the stored alpha arbitrary; the picture on screen is opaque.
    for (Color32& c : out.Pixels()) c.a = 255;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
