// ParticleEmitterTests.cpp -- a burst lives and dies as set: its count, its lifetimes, its fall
// and its floor, the same burst from the same seed, the cap, and an emitter that removes itself.
#include "platform/graphics/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "PresentFixture.h"
#include "platform/core/Random.h"

namespace ph::test {
namespace {

class ParticleEmitterTest : public PresentTest {
protected:
    // A scene with one emitter object at (1, 2, 3), its fields from `fields` (JSON members).
    ParticleEmitter& Emitter(const std::string& fields) {
        // The comma is added only when there are fields, so that an empty string still gives valid
        // JSON. Each call boots a new engine, so a reference from an earlier call must not be used
        // afterwards.
        Boot(R"({"objects": [{"name": "Fx", "position": [1, 2, 3], "components": [
              {"type": "ParticleEmitter")" +
             (fields.empty() ? "" : ", " + fields) + "}]}]}");
        auto* e = Object("Fx").GetComponent<ParticleEmitter>();
        EXPECT_NE(e, nullptr);
        // Something valid to return when the component is missing. The failure is already recorded
        // by then, and the test can go on without a null reference.
        static ParticleEmitter none;
        return e ? *e : none;
    }
    void Run(float seconds, float dt = 1.0f / 60) {
        // The small slack keeps rounding in the sum from adding a step: 0.2 s is 12 steps of 1/60,
        // even if the twelfth sum falls just short of 0.2. This steps the whole engine, unlike the
        // tests that call Simulate on the emitter alone.
        for (float t = 0; t < seconds - 1e-4f; t += dt) engine->Step(dt);
    }
};

TEST_F(ParticleEmitterTest, ABurstLivesAsLongAsItsLifetimeSaysThenItIsGone) {
    const struct {
        const char* what;
        int count;
        float lifetime, jitter;
    } cases[] = {
        {"exact lifetimes", 30, 0.5f, 0.0f},
        {"lifetimes within a quarter either way", 40, 1.0f, 0.25f},
        {"one long-lived particle", 1, 2.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleEmitter& e = Emitter("\"count\": " + std::to_string(c.count) +
                                     ", \"lifetime\": " + std::to_string(c.lifetime) +
                                     ", \"lifetimeJitter\": " + std::to_string(c.jitter));
        EXPECT_EQ(e.Alive(), 0) << "nothing before a burst";
        e.Burst();
        EXPECT_EQ(e.Alive(), c.count);
        // With a lifetime of 1 and a jitter of 0.25 each life must fall between 0.75 and 1.25 s.
        for (const Particle& p : e.Particles()) {
            EXPECT_GE(p.life, c.lifetime * (1 - c.jitter) - 1e-4f);
            EXPECT_LE(p.life, c.lifetime * (1 + c.jitter) + 1e-4f);
            EXPECT_EQ(p.position, Vec3(1, 2, 3)) << "every particle starts at the emitter";
        }
        // Stops 0.05 s before the shortest possible life, at 0.70 s in the second case. The next
        // run adds 2 x 0.25 + 0.1 = 0.6 s and ends at 1.30 s, past the longest life of 1.25.
        Run(c.lifetime * (1 - c.jitter) - 0.05f);
        EXPECT_EQ(e.Alive(), c.count) << "all still alive just before the shortest life";
        Run(2 * c.jitter * c.lifetime + 0.1f);
        EXPECT_EQ(e.Alive(), 0) << "all gone after the longest life";
        // Ends this engine before the next case boots its own. The emitter goes with it, so e must
        // not be used after this line.
        engine.reset();
    }
}

TEST_F(ParticleEmitterTest, ParticlesFlyOutInTheirConeFallAndComeToRestOnTheFloor) {
    ParticleEmitter& e = Emitter(R"("count": 50, "direction": [0, 1, 0], "spread": 30,
        "speed": 4, "speedJitter": 0, "gravity": 10, "lifetime": 5, "lifetimeJitter": 0,
        "hasFloor": true, "floorY": 0.5)");
    e.Burst();
    for (const Particle& p : e.Particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 4.0f, 1e-4f);
        // Speed is 4 without jitter and the cone points straight up, so y / 4 is the cosine of the
        // lean. The clamp guards against rounding just above 1, for which acos gives no number.
        const float lean = glm::degrees(std::acos(std::clamp(p.velocity.y / 4.0f, -1.0f, 1.0f)));
        EXPECT_LE(lean, 30.0f + 1e-3f) << "inside the cone";
    }
    // Straight up at 4 m/s under 10 m/s^2: the highest point is 0.8 m up, at 0.4 s.
    e.Simulate(0.4f);
    const float top = std::max_element(e.Particles().begin(), e.Particles().end(),
                                       [](const Particle& a, const Particle& b) {
                                           return a.position.y < b.position.y;
                                       })
                          ->position.y;
    // 4 x 0.4 - 0.5 x 10 x 0.4 x 0.4 = 0.8 m above the start at y 2. The single 0.4 s step must
    // come out right as a whole. The highest particle is taken because leaning ones rise less; the
    // tolerance leaves room for a lean of about 14 degrees.
    EXPECT_NEAR(top, 2.0f + 0.8f, 0.05f);
    for (int i = 0; i < 200; ++i) e.Simulate(0.01f);  // 2 s more: long past landing
    for (const Particle& p : e.Particles()) {
        EXPECT_FLOAT_EQ(p.position.y, 0.5f) << "resting on the floor";
        EXPECT_EQ(p.velocity, Vec3(0));
    }
    // Only 2.4 of the 5 seconds have passed, so touching the floor must not have removed any
    // particle.
    EXPECT_EQ(e.Alive(), 50) << "landed particles live out their lives";
}

TEST_F(ParticleEmitterTest, SizeAndOpacityFollowTheParticlesAge) {
    ParticleEmitter& e = Emitter(R"("count": 1, "lifetime": 2, "lifetimeJitter": 0,
        "size": 0.1, "endSize": 0.5, "gravity": 0, "speed": 0)");
    e.Burst();
    // Used only before Simulate. Afterwards the particle is fetched anew, as the list may have
    // changed in the meantime.
    const Particle& p = e.Particles()[0];
    EXPECT_FLOAT_EQ(e.SizeOf(p), 0.1f);
    EXPECT_FLOAT_EQ(e.OpacityOf(p), 1.0f);
    e.Simulate(1.0f);
    // One of two seconds is half the life: 0.1 + 0.5 x (0.5 - 0.1) = 0.3. Opacity does not fall
    // evenly like the size grows, as only a quarter of it is gone by then.
    EXPECT_NEAR(e.SizeOf(e.Particles()[0]), 0.3f, 1e-5f);
    EXPECT_NEAR(e.OpacityOf(e.Particles()[0]), 0.75f, 1e-5f);
    e.fade = false;
    EXPECT_FLOAT_EQ(e.OpacityOf(e.Particles()[0]), 1.0f);
}

TEST_F(ParticleEmitterTest, TheSameSeedMakesTheSameBurstAndTheGamesRandomNumbersAreLeftAlone) {
    auto burst = [this](int seed, std::vector<Vec3>& velocities, int& nextRandom) {
        ParticleEmitter& e = Emitter("\"count\": 20, \"seed\": " + std::to_string(seed));
        // The engine's source is set to the same state before every burst, so the number drawn
        // after it can be compared between runs.
        engine->random().Seed(7);
        e.Burst();
        velocities.clear();
        for (const Particle& p : e.Particles()) velocities.push_back(p.velocity);
        nextRandom = engine->random().Int(0, 1 << 30);
        // The velocities have been copied out by now, so the engine can go and the next burst
        // starts from a new one.
        engine.reset();
    };
    std::vector<Vec3> a, b, c;
    int ra = 0, rb = 0, rc = 0;
    burst(5, a, ra);
    burst(5, b, rb);
    burst(6, c, rc);
    // Compared exactly, without a tolerance: the same seed has to give the same numbers in the
    // same order.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(ra, rb);
    EXPECT_EQ(ra, rc) << "a burst draws nothing from the engine's random source";
}

TEST_F(ParticleEmitterTest, BurstsAddUpToTheCapAndEnablingCanBurst) {
    // Two bursts ask for 600 particles together, and the long lifetime makes sure that none has
    // died when they are counted.
    ParticleEmitter& e = Emitter(R"("count": 300, "lifetime": 10)");
    e.Burst();
    e.Burst();
    EXPECT_EQ(e.Alive(), ParticleEmitter::kMaxParticles);
    engine.reset();
    // The object starts inactive so that the first frame in Boot does not enable the emitter.
    // Switching it on is then the only cause of a burst, and its 12 particles are there at once,
    // without another step.
    Boot(R"({"objects": [{"name": "Fx", "active": false, "components": [
          {"type": "ParticleEmitter", "count": 12, "burstOnEnable": true}]}]})");
    Object("Fx").SetActive(true);
    EXPECT_EQ(Object("Fx").GetComponent<ParticleEmitter>()->Alive(), 12);
}

TEST_F(ParticleEmitterTest, AnEmitterThatRemovesItselfGoesOnlyAfterItsBurstHasDied) {
    ParticleEmitter& e = Emitter(R"("count": 5, "lifetime": 0.3, "lifetimeJitter": 0,
        "destroyWhenDone": true)");
    // Longer than the 0.3 s lifetime, with no particles alive the whole time. Having none must not
    // be taken for being done before a first burst.
    Run(0.5f);
    EXPECT_NE(engine->Find("Fx"), nullptr) << "no burst yet: it waits";
    e.Burst();
    Run(0.2f);
    EXPECT_NE(engine->Find("Fx"), nullptr);
    // 0.4 s since the burst, past the 0.3 s life. The emitter is gone after this, so the check
    // asks the engine by name and leaves e alone.
    Run(0.2f);
    EXPECT_EQ(engine->Find("Fx"), nullptr) << "removed once the particles died";
}

}  // namespace
}  // namespace ph::test
