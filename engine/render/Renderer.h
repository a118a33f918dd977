// Base of everything drawn in the world (mesh, skinned mesh, sprite and particle renderers): the materials
// it draws with, shadow flags and its world-space bounds. sharedMaterial() reads the material as it is
// shared; material() first gives this renderer its own copy, so changes stay on this renderer.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Renderer;
class Scene;

// What a camera sees, as renderers need it to place camera-facing geometry.
struct RenderView {
    Vector3 Position;
    Quaternion Rotation;
    Matrix4x4 View, Projection, ViewProjection;
};

// One mesh (or sub-mesh) to draw with one material at one placement.
struct DrawRequest {
    const Mesh* MeshData = nullptr;
    int SubMesh = 0;
    const Material* MaterialData = nullptr;
    Matrix4x4 World;
    Color Tint = Color::white();
    // Replaces the material's "_MainTex" (sprites and particles share one material across textures).
    const Texture2D* MainTexture = nullptr;
    // Skinned draws: bone matrices already in world space; World is then the identity.
    const std::vector<Matrix4x4>* Bones = nullptr;
    Bounds WorldBounds;
    bool CastShadows = true;
    bool ReceiveShadows = true;
    int SortingOrder = 0;
    const Renderer* Owner = nullptr;
};

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    // Designer-set: one material per sub-mesh (a material file path or an inline material in templates).
    std::vector<MaterialPtr> Materials;
    bool CastShadows = true;
    bool ReceiveShadows = true;
    // Among transparent objects of one render queue, a higher order draws later (on top) whatever the
    // distance; equal orders draw back to front.
    int SortingOrder = 0;

    static void Describe(FieldTable<Renderer>& t);

    Material* sharedMaterial() const { return Materials.empty() ? nullptr : Materials.front().get(); }
    void setSharedMaterial(MaterialPtr m);
    // This renderer's own copy of its first material, made on first use.
    Material* material();
    void setMaterial(MaterialPtr m) { setSharedMaterial(std::move(m)); }
    // Own copies of all materials, made on first use.
    std::vector<Material*> materials();

    // The world-space box around what this renderer draws.
    virtual Bounds bounds() const = 0;
    // Appends what this renderer draws for the view.
    virtual void Collect(const RenderView& view, std::vector<DrawRequest>& out) const = 0;
    // Whether an Outline on this object or a parent draws around this renderer (particles are left out).
    virtual bool Outlinable() const { return true; }

    // Enabled renderers of a scene (in the order they were enabled).
    static std::vector<Renderer*> EnabledIn(const Scene* scene);

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Adds one request per material for the mesh at the placement.
    void CollectMesh(const Mesh* mesh, const Matrix4x4& world, const Bounds& worldBounds,
                     const std::vector<Matrix4x4>* bones, std::vector<DrawRequest>& out) const;
    static Bounds TransformBounds(const Bounds& local, const Matrix4x4& world);

private:
    std::vector<bool> ownsMaterial;
};

}  // namespace engine
