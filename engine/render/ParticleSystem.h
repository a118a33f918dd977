// A small particle system: bursts (and an optional steady rate) of camera-facing sprites that fly out,
// fall under gravity, shrink and change colour over their life. Particles live in world space, so moving
// the emitter leaves the flying ones behind. Simulated in Update on scaled time.
#pragma once

#include <cstdint>

#include "engine/core/Gradient.h"
#include "engine/render/MaterialJson.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
public:
    bool PlayOnAwake = false;
    bool Looping = false;
    float Duration = 1.0f;                 // seconds of emission per play
    int BurstCount = 20;                   // particles emitted at once when a play starts
    float EmissionRate = 0;                // particles per second while playing
    Vector2 StartLifetime = {0.6f, 1.2f};  // seconds, min and max
    Vector2 StartSpeed = {2, 5};           // world units per second, min and max
    Vector2 StartSize = {0.15f, 0.35f};    // world units, min and max
    engine::Color StartColor = engine::Color::white();
    Gradient ColorOverLifetime;  // multiplies StartColor
    float EndSizeFactor = 0;     // size at the end of life, as a fraction of the start size
    float Gravity = 6;           // world units per second squared, downwards
    float ConeAngle = 35;        // degrees around the emitter's +Y; 180 emits in every direction
    int MaxParticles = 256;
    TexturePtr Texture = Texture2D::Disc();

    static void Describe(FieldTable<ParticleSystem>& t);

    void Play();
    void Stop();  // no new particles; the flying ones finish their life
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing; }
    int particleCount() const { return static_cast<int>(particles.size()); }

    Bounds bounds() const override;
    void Collect(const RenderView& view, std::vector<DrawRequest>& out) const override;
    bool Outlinable() const override { return false; }
    void Awake() override;
    void Update() override;

private:
    struct Particle {
        Vector3 Position, Velocity;
        float Age = 0, Lifetime = 1, Size = 1;
    };
    float Next(float lo, float hi);
    std::vector<Particle> particles;
    bool playing = false;
    float playTime = 0;
    float emitDebt = 0;
    std::uint32_t rng = 0x9E3779B9u;  // the game's shared random sequence is left alone
};

}  // namespace engine
