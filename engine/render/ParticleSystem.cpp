/*
 * Simulates particles on the CPU and submits one camera-facing quad for each. Play and Update feed
 * Emit, which appends particles; Update also ages, moves and removes them, and Collect and bounds
 * read what is left. Stopping ends emission only, so Update keeps moving live particles
 * afterwards.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

TIPSY_COMPONENT(engine::ParticleSystem);

void ParticleSystem::Describe(FieldTable<ParticleSystem>& t) {
    t.Include<Renderer>();
    t.Field("PlayOnAwake", &ParticleSystem::PlayOnAwake);
    t.Field("Looping", &ParticleSystem::Looping);
    t.Field("Duration", &ParticleSystem::Duration);
    t.Field("BurstCount", &ParticleSystem::BurstCount);
    t.Field("EmissionRate", &ParticleSystem::EmissionRate);
    t.Field("StartLifetime", &ParticleSystem::StartLifetime);
    t.Field("StartSpeed", &ParticleSystem::StartSpeed);
    t.Field("StartSize", &ParticleSystem::StartSize);
    t.Field("StartColor", &ParticleSystem::StartColor);
    t.Field("ColorOverLifetime", &ParticleSystem::ColorOverLifetime);
    t.Field("EndSizeFactor", &ParticleSystem::EndSizeFactor);
    t.Field("Gravity", &ParticleSystem::Gravity);
    t.Field("ConeAngle", &ParticleSystem::ConeAngle);
    t.Field("MaxParticles", &ParticleSystem::MaxParticles);
    t.Field("Texture", &ParticleSystem::Texture);
}

void ParticleSystem::Awake() {
    CastShadows = false;
    if (Materials.empty()) Materials.push_back(SpriteRenderer::DefaultMaterial());
    // Mixing in the instance id gives systems with equal settings different sequences. This must
    // come before Play, whose burst already draws random numbers.
    rng ^= static_cast<std::uint32_t>(GetInstanceID()) * 2654435761u;
    if (PlayOnAwake) Play();
}

float ParticleSystem::Next(float lo, float hi) {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    // The low 24 bits become a fraction from 0 to 1, both ends included: for 2 to 5, zero gives 2
    // and 0xFFFFFF gives 5.
    return lo + (hi - lo) * static_cast<float>(rng & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Restarts the clock but keeps particles still in flight, so a new burst joins them.
void ParticleSystem::Play() {
    playing = true;
    playTime = 0;
    emitDebt = 0;
    Emit(BurstCount);
}

void ParticleSystem::Stop() {
    playing = false;
}

void ParticleSystem::Clear() {
    particles.clear();
}

void ParticleSystem::Emit(int count) {
    Vector3 origin = transform()->position();
    Quaternion rot = transform()->rotation();
    // Particles beyond MaxParticles are dropped, not queued: with 250 alive and a limit of 256, a
    // burst of 20 adds 6.
    for (int i = 0; i < count && static_cast<int>(particles.size()) < MaxParticles; ++i) {
        // A direction inside the cone around +Y, uniform over the cap's area.
        float cosMax = std::cos(Mathf::Clamp(ConeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
        // Area on a sphere grows evenly with the cosine, so drawing the cosine uniformly avoids
        // crowding at the axis. An angle of 35 gives about 0.82 to 1; 180 gives -1 to 1, the whole
        // sphere.
        float c = Next(cosMax, 1), a = Next(0, 2 * Mathf::PI);
        // Rounding could push the difference just below zero, where the square root would be NaN.
        float s = std::sqrt(std::max(0.0f, 1 - c * c));
        Vector3 dir = rot * Vector3(s * std::cos(a), c, s * std::sin(a));
        Particle p;
        p.Position = origin;
        p.Velocity = dir * Next(StartSpeed.x, StartSpeed.y);
        // The floor keeps Collect's division by Lifetime away from zero.
        p.Lifetime = std::max(0.01f, Next(StartLifetime.x, StartLifetime.y));
        p.Size = Next(StartSize.x, StartSize.y);
        particles.push_back(p);
    }
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime();
    for (Particle& p : particles) {
        p.Age += dt;
        p.Velocity.y -= Gravity * dt;
        p.Position += p.Velocity * dt;
    }
    // Removal precedes emission, so expired particles free room under MaxParticles for this
    // frame's new ones.
    std::erase_if(particles, [](const Particle& p) { return p.Age >= p.Lifetime; });
    if (!playing) return;
    playTime += dt;
    if (EmissionRate > 0) {
        emitDebt += EmissionRate * dt;
        // The fraction carries over so low rates still emit: at 30 per second and 0.02 s steps,
        // the debt is 0.6, then 1.2, which emits one and keeps 0.2.
        int n = static_cast<int>(emitDebt);
        emitDebt -= n;
        Emit(n);
    }
    if (playTime >= Duration) {
        if (Looping) {
            playTime = 0;
            Emit(BurstCount);
        } else {
            playing = false;
        }
    }
}

Bounds ParticleSystem::bounds() const {
    // Starting from a point at the emitter gives an empty system valid bounds too.
    Bounds b(transform()->position(), Vector3::zero());
    for (const Particle& p : particles) {
        b.Encapsulate(p.Position + Vector3(p.Size, p.Size, p.Size));
        b.Encapsulate(p.Position - Vector3(p.Size, p.Size, p.Size));
    }
    return b;
}

void ParticleSystem::Collect(const RenderView& view, std::vector<DrawRequest>& out) const {
    static MeshPtr quad = Primitives::Quad({1, 1});
    if (particles.empty()) return;
    for (const Particle& p : particles) {
        float life = p.Age / p.Lifetime;
        // Size runs linearly from full to EndSizeFactor: 0.3 with a factor of 0 is 0.15 at half
        // life.
        float size = p.Size * Mathf::Lerp(1, EndSizeFactor, life);
        // Facing the camera: the quad takes the camera's rotation.
        Matrix4x4 world = Matrix4x4::TRS(p.Position, view.Rotation, Vector3(size, size, size));
        // Remembers where this particle's requests begin, so the loop below leaves those of
        // earlier particles and other renderers untouched.
        size_t first = out.size();
        CollectMesh(quad.get(), world, Bounds(p.Position, Vector3(size, size, size)), nullptr, out);
        for (size_t i = first; i < out.size(); ++i) {
            out[i].Tint = StartColor * ColorOverLifetime.Evaluate(life);
            out[i].MainTexture = Texture ? Texture.get() : Texture2D::White().get();
            out[i].CastShadows = false;
        }
    }
}

}  // namespace engine
