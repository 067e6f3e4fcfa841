// ParticleEmitter.h -- a burst of small camera-facing quads: confetti, sparks, smoke, water drops.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ph {

// One particle of a burst, in world space.
struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    Color colour = Color::White();
    float age = 0;   // seconds since the burst
    float life = 1;  // seconds it lives
};

// Emits `count` particles at once from its object's world position (Burst, or by itself when
// the object is enabled with `burstOnEnable`), each flying off along `direction` within a cone of
// `spread` degrees at `speed` m/s (give or take `speedJitter`, a fraction), pulled down by
// `gravity` m/s^2 (negative: rising, as smoke), slowed by `drag` (fraction of the speed lost per
// second), and living `lifetime` s (give or take `lifetimeJitter`, a fraction). Each takes one of
// `colors` (white when empty); its size goes from `size` to `endSize` metres and, with `fade`, its
// opacity to 0 over its life. Particles come to rest on the plane y = `floorY` when it is set
// (`hasFloor`). `round` draws soft discs, otherwise squares; `additive` adds its light (sparks,
// glitter, flashes). Particles move on game time in the emitter's ticks, and the renderer draws
// one emitter's live particles with one draw call. The choices a burst makes come from its own
// generator seeded by `seed`, never from the game's random numbers, so a burst changes no other
// outcome of a seeded run. With `destroyWhenDone` the object removes itself once a burst has died.
class ParticleEmitter : public Component {
public:
    int32_t count = 24;
    std::vector<Color> colors;
    Vec3 direction{0, 1, 0};
    float spread = 45;
    float speed = 2;
    float speedJitter = 0.3f;
    float gravity = 9.81f;
    float drag = 0;
    float lifetime = 1;
    float lifetimeJitter = 0.25f;
    float size = 0.05f;
    float endSize = 0.05f;
    bool fade = true;
    bool round = true;
    bool additive = false;
    bool hasFloor = false;
    float floorY = 0;
    bool burstOnEnable = false;
    bool destroyWhenDone = false;
    int32_t seed = 1;

    static constexpr int kMaxParticles = 512;

    // Adds `count` new particles (up to kMaxParticles live) at the object's position now.
    void Burst();
    // Moves the live particles on by dt seconds and drops the ones whose life is over.
    void Simulate(float dt);
    int Alive() const { return int(m_particles.size()); }
    std::span<const Particle> Particles() const { return m_particles; }
    // The size and opacity factor of a particle now (what the renderer draws).
    float SizeOf(const Particle& p) const;
    float OpacityOf(const Particle& p) const;

    void OnEnable() override;
    void Update(float dt) override;

    static void Describe(TypeBuilder<ParticleEmitter>& t);

private:
    float Next01();  // the burst's own generator, [0, 1)

    std::vector<Particle> m_particles;
    uint32_t m_state = 0;
    bool m_burst = false;  // a burst has been made (destroyWhenDone waits for one)
};

}  // namespace ph
