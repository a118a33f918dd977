// GPU copies of what the scene uses: programs, meshes, textures, off-screen pictures, the multisample
// and shadow-map buffers.
#include "engine/render/GlBackend.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GlShaderPrelude.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

namespace {

// One mesh vertex as uploaded: 48 bytes, with the parts at 0, 12, 24, 32 and 36. Bone data is kept
// apart in a second buffer, so meshes without a skeleton do not pay for it.
struct PackedVertex {
    float Position[3];
    float Normal[3];
    float Uv[2];
    uint8_t Color[4];
    float Smooth[3];
};

}  // namespace

// Finds or builds the program for a shader, its keyword bits, a pass and the engine's own variant.
// Forward and Effect read the shader's definition and need a non-null shader; the other passes
// take null. The result is null when the program did not build, so callers must check it.
GlProgram* GlBackend::ProgramFor(const Shader* shader, unsigned variant, Pass pass, bool skinned,
                                 unsigned engineVariant) {
    // Programs that belong to no shader are filed under the backend's own address, which cannot
    // equal that of a live shader.
    const void* owner = shader ? static_cast<const void*>(shader) : static_cast<const void*>(this);
    unsigned long version = shader ? shader->version() : 0;
    // The shadow and outline passes share one program whatever the material's shader.
    if (pass == Pass::Shadow || pass == Pass::Outline || pass == Pass::OutlineMask || pass == Pass::Overlay) {
        owner = this;
        version = 0;
        variant = 0;
        engineVariant = 0;
    }
    // Keyword bits fill the low 24 bits and the engine variant sits above them, which is why the
    // keyword loop below stops at 24. The shader's version is part of the key, so a changed shader
    // gets a new program instead of the old one.
    ProgramKey key{owner, version, variant | engineVariant << 24, static_cast<int>(pass), skinned};
    auto it = programs.find(key);
    if (it != programs.end()) return it->second.get();

    std::vector<std::string> defines;
    if (skinned) defines.push_back("TIPSY_SKINNED 1");
    if (shader) {
        const auto& words = shader->definition().Keywords;
        // Bit i switches on keyword i: variant 5 (binary 101) defines the first and the third.
        for (size_t i = 0; i < words.size() && i < 24; ++i)
            if (variant & (1u << i)) defines.push_back(words[i] + " 1");
    }
    static const int taps[] = {0, 1, 4, 9};
    // The low two bits of engineVariant pick the shadow reads and the next two the fog mode. For
    // example 6 (binary 0110) gives taps[2] = 4 reads and fog mode 1.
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
            // Effect and Plain take no defines, so keywords and engine variants do not change the
            // text of these two kinds of program.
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
    // A failed build is stored as null too, so a broken shader is compiled and logged once per
    // key, not again on each draw.
    programs.emplace(key, std::move(program));
    return raw;
}

// Returns the GPU copy of a mesh, uploading it again when its version has moved on. The entry
// comes back even when the mesh was refused, so Valid must be checked before drawing. LastFrame
// records when the copy was last asked for.
GlBackend::GpuMesh& GlBackend::MeshFor(const Mesh& mesh) {
    GpuMesh& gpu = meshes[mesh.id()];
    if (gpu.Version != mesh.version()) Upload(gpu, mesh);
    gpu.LastFrame = frameNumber;
    return gpu;
}

// Checks the mesh, packs its separate arrays into one interleaved buffer and records the layout in
// the vertex array. GL names are created once and refilled on later uploads.
void GlBackend::Upload(GpuMesh& gpu, const Mesh& mesh) {
    if (!gpu.Vao) {
        glGenVertexArrays(1, &gpu.Vao);
        glGenBuffers(1, &gpu.Vertices);
        glGenBuffers(1, &gpu.Indices);
    }
    size_t n = mesh.Vertices.size();
    // The version is stored before the check, so a refused mesh is not examined again until it
    // changes.
    gpu.Version = mesh.version();
    // With 4 vertices the highest index allowed is 3. An empty triangle list passes.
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
        // Normals, uvs, colours and smooth normals may be missing or shorter than the vertex list.
        // The gaps become an up normal, uv (0, 0), opaque white and the plain normal.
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
    // The locations passed here must match the a_ attributes in the surface vertex prelude of
    // GlShaderPrelude. Each call also ties the attribute to the vertex buffer bound above, so this
    // has to run before the bone buffer is bound.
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
    // Bone data is uploaded only when there is exactly one entry per vertex; a list of another
    // length is ignored.
    if (mesh.BoneWeights.size() == n && n > 0) {
        if (!gpu.Bones) glGenBuffers(1, &gpu.Bones);
        // Eight floats per vertex: four bone indices, then four weights. That is the stride of 32
        // bytes and the weight offset of 16 used below.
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
    // Locations 8 to 11 hold the four columns of the model matrix and 12 the tint. A divisor of 1
    // moves them on once per instance instead of once per vertex. Their pointers are not set here
    // and have to be in place before a draw.
    for (GLuint loc = 8; loc <= 12; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    // The index buffer binding is part of the vertex array's state, so it is made while the array
    // is still bound, and the array is unbound before anything else can replace it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.Indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Triangles.size() * sizeof(uint32_t)),
                 mesh.Triangles.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

// Returns the GL name for a texture, uploading it first if its version changed; null stands for
// plain white. An upload binds the texture on the active unit but a cached hit binds nothing, so
// callers bind the result themselves.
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
    // Filter and Wrap are read only during an upload, so a change to either takes effect once
    // version() differs as well.
    bool linear = texture->Filter == FilterMode::Bilinear;
    // Point-filtered textures (the plain white one most materials use) skip mipmaps: one texel per sample.
    if (linear) glGenerateMipmap(GL_TEXTURE_2D);
    // The minifying filter must agree with the mipmap choice above: GL's default expects mipmaps,
    // and a texture without them would count as incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    GLint wrap = texture->Wrap == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gpu.Version = texture->version();
    return gpu.Texture;
}

// Gives a picture a colour texture that later passes can sample, plus a depth and stencil buffer
// that they cannot. The contents start undefined, and the new framebuffer is left bound.
void GlBackend::CreateTarget(RenderTexture& t) {
    glGenFramebuffers(1, &t.Framebuffer);
    glGenTextures(1, &t.ColorTexture);
    glGenRenderbuffers(1, &t.DepthStencil);
    glBindTexture(GL_TEXTURE_2D, t.ColorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There is only one mip level, so the filter must not ask for more. Clamping keeps an effect
    // that reads beyond the edge from picking up the opposite side.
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
    // Zeroed names make a second call harmless, and GetTemporary recognises a deleted picture by
    // its zero Framebuffer.
    t.Framebuffer = t.ColorTexture = t.DepthStencil = 0;
}

// Lends out a picture of exactly this size, reusing a free one if there is one. A reused picture
// still holds what was last drawn into it, so the borrower must cover or clear it.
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
    // Only free pictures whose GL objects were just deleted leave the list; those still lent out
    // stay, whatever their size.
    std::erase_if(temporaries, [](const RenderTexture& t) { return !t.inUse && t.Framebuffer == 0; });
    RenderTexture& t = temporaries.emplace_back(width, height);
    CreateTarget(t);
    t.inUse = true;
    return t;
}

// Only marks the picture as free and keeps its GL objects for the next request. The borrower must
// stop using it here, since another GetTemporary may hand it out or delete it.
void GlBackend::ReleaseTemporary(RenderTexture& texture) {
    texture.inUse = false;
}

// Makes the multisampled framebuffer fit the size and sample count, and returns at once when it
// already does. It binds msaaFbo only when it rebuilds, so callers should not count on the
// binding.
void GlBackend::EnsureMultisample(int width, int height, int samples) {
    if (msaaFbo && msaaWidth == width && msaaHeight == height && msaaSamples == samples) return;
    if (!msaaFbo) {
        glGenFramebuffers(1, &msaaFbo);
        glGenRenderbuffers(1, &msaaColor);
        glGenRenderbuffers(1, &msaaDepth);
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for more samples than the GPU offers is a GL error. Colour and depth use the same
    // count, as a complete framebuffer requires.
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
    // The requested count is stored, not the reduced one. If 8 is asked for and the GPU allows 4,
    // storing 4 would fail the test at the top and rebuild the buffers on each call.
    msaaSamples = samples;
}

// Keeps one square depth texture for the shadow map and gives it new storage only when the
// resolution changes. DrawShadows calls this before it binds shadowFbo.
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
    // Comparison mode is what a sampler2DShadow needs: a read returns 1 where the given depth is
    // at most the stored one, meaning lit. With linear filtering the results of neighbouring
    // texels are blended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    // The framebuffer has depth only, so drawing and reading colour are switched off. Both
    // settings belong to the framebuffer object and last beyond this call.
    glDrawBuffers(0, nullptr);
    glReadBuffer(GL_NONE);
    shadowResolution = resolution;
}

}  // namespace engine
