// ParticleEmitter.cpp -- bursts of particles: emission in a cone, motion, lifetime.
#include "platform/graphics/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace ph {

// Burst adds particles with randomised direction, speed, life and colour, and each Update moves
// and ages them through Simulate, which also removes the expired ones. SizeOf and OpacityOf derive
// the look from age over life, so nothing visual is stored per frame. All random choices draw on
// one generator state, so their order decides what a given seed produces.
void ParticleEmitter::Describe(TypeBuilder<ParticleEmitter>& t) {
    using P = ParticleEmitter;
    t.Field("count", &P::count);
    t.Field("colors", &P::colors);
    t.Field("direction", &P::direction);
    t.Field("spread", &P::spread);
    t.Field("speed", &P::speed);
    t.Field("speedJitter", &P::speedJitter);
    t.Field("gravity", &P::gravity);
    t.Field("drag", &P::drag);
    t.Field("lifetime", &P::lifetime);
    t.Field("lifetimeJitter", &P::lifetimeJitter);
    t.Field("size", &P::size);
    t.Field("endSize", &P::endSize);
    t.Field("fade", &P::fade);
    t.Field("round", &P::round);
    t.Field("additive", &P::additive);
    t.Field("hasFloor", &P::hasFloor);
    t.Field("floorY", &P::floorY);
    t.Field("burstOnEnable", &P::burstOnEnable);
    t.Field("destroyWhenDone", &P::destroyWhenDone);
    t.Field("seed", &P::seed);
    t.Property<int32_t>("Alive", [](P& p) { return int32_t(p.Alive()); });
    t.Operation("Burst", &P::Burst);
}

float ParticleEmitter::Next01() {
    // Zero means not yet seeded, and the shifts below could never leave it. Seeding at the first
    // draw lets `seed` be set after construction; changing it later has no effect.
    if (m_state == 0) m_state = uint32_t(seed) * 2654435761u + 0x9E3779B9u;
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    // The top 24 bits fit a float exactly, so the result never rounds up to 1.
    return float(m_state >> 8) / float(1u << 24);
}

void ParticleEmitter::Burst() {
    GameObject* go = gameObject();
    const Vec3 origin = go ? go->Position() : Vec3(0);
    const float len = glm::length(direction);
    // A direction of almost no length falls back to straight up instead of dividing by zero.
    const Vec3 axis = len > 1e-6f ? direction / len : Vec3(0, 1, 0);
    // Two directions across the axis, to lean each particle off it.
    const Vec3 helper = std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    // The helper is never near-parallel to the axis, so the cross product keeps a usable length:
    // axis (0,1,0) takes helper (1,0,0) and gives (0,0,-1).
    const Vec3 across1 = glm::normalize(glm::cross(axis, helper));
    const Vec3 across2 = glm::cross(axis, across1);
    const float cone = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    // With 500 alive and a count of 24, only 12 are added; a negative count adds none.
    const int n = std::clamp(count, 0, kMaxParticles - Alive());
    for (int i = 0; i < n; ++i) {
        // Uniform over the cone's cap: cos of the lean between 1 and cos(cone).
        const float cosLean = 1.0f - Next01() * (1.0f - std::cos(cone));
        const float sinLean = std::sqrt(std::max(0.0f, 1.0f - cosLean * cosLean));
        const float turn = 6.2831853f * Next01();
        const Vec3 dir =
            axis * cosLean + (across1 * std::cos(turn) + across2 * std::sin(turn)) * sinLean;
        Particle p;
        p.position = origin;
        // The bracket spans -1 to 1: speed 2 with jitter 0.3 gives 1.4 to 2.6.
        p.velocity = dir * speed * (1.0f + speedJitter * (2.0f * Next01() - 1.0f));
        // The minimum keeps the later age / life from dividing by zero.
        p.life = std::max(0.01f, lifetime * (1.0f + lifetimeJitter * (2.0f * Next01() - 1.0f)));
        if (!colors.empty())
            p.colour = colors[std::min(colors.size() - 1, size_t(Next01() * float(colors.size())))];
        m_particles.push_back(p);
    }
    m_burst = true;
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0) return;
    // Clamped so that a long frame with strong drag stops a particle rather than reversing it.
    const float keep = std::clamp(1.0f - drag * dt, 0.0f, 1.0f);
    for (Particle& p : m_particles) {
        p.age += dt;
        // Exact under constant gravity whatever the frame time; drag slows the flight after.
        p.position += p.velocity * dt + Vec3(0, -0.5f * gravity * dt * dt, 0);
        // Must follow the position step, which needs the velocity from the start of the frame.
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        if (hasFloor && p.position.y < floorY) {
            p.position.y = floorY;
            p.velocity = Vec3(0);  // confetti and drops settle where they land
        }
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.life; });
}

float ParticleEmitter::SizeOf(const Particle& p) const {
    const float u = std::clamp(p.age / p.life, 0.0f, 1.0f);
    return size + (endSize - size) * u;
}

float ParticleEmitter::OpacityOf(const Particle& p) const {
    if (!fade) return 1.0f;
    const float u = std::clamp(p.age / p.life, 0.0f, 1.0f);
    // At half its life a particle still has opacity 0.75.
    return 1.0f - u * u;  // holds most of its life, then fades out
}

void ParticleEmitter::OnEnable() {
    if (burstOnEnable) Burst();
}

void ParticleEmitter::Update(float dt) {
    Simulate(dt);
    // Without m_burst, an emitter still waiting for its first burst would be destroyed at its
    // first tick.
    if (destroyWhenDone && m_burst && m_particles.empty())
        if (GameObject* go = gameObject()) Engine::Get().Destroy(*go);
}

}  // namespace ph
