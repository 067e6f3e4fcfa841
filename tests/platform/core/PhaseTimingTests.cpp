// PhaseTimingTests.cpp -- the engine's per-phase frame timing: off by default, and when on each
// phase's time lands in its own slot.
#include <chrono>
#include <thread>

#include "CoreFixture.h"

namespace ph::test {
namespace {

using std::chrono::milliseconds;

// Spends a known time in one phase of the frame.
class SlowTick : public Component {
public:
    void Update(float) override { std::this_thread::sleep_for(milliseconds(3)); }
    static void Describe(TypeBuilder<SlowTick>&) {}
};

class SlowLate : public EngineSystem {
public:
    void LateUpdate(float) override { std::this_thread::sleep_for(milliseconds(3)); }
};

class PhaseTimingTest : public CoreTest {};

TEST_F(PhaseTimingTest, PhasesAreNotTimedUnlessAskedFor) {
    Boot();
    engine->CreateObject("slow")->AddComponent<SlowTick>();
    Frames(2);
    EXPECT_EQ(engine->LastPhaseTimes().total, 0.0);
    EXPECT_EQ(engine->LastPhaseTimes().update, 0.0);
}

TEST_F(PhaseTimingTest, EachPhasesTimeIsCountedInItsOwnSlot) {
    Boot();
    engine->AddSystem(std::make_unique<SlowLate>());
    engine->CreateObject("slow")->AddComponent<SlowTick>();
    engine->SetPhaseTiming(true);
    Frames(2);
    const FramePhaseTimes& t = engine->LastPhaseTimes();
    EXPECT_GE(t.update, 0.003);
    EXPECT_GE(t.late, 0.003);
    EXPECT_NEAR(t.total, t.input + t.physics + t.update + t.late + t.end, 1e-9);
    engine->SetPhaseTiming(false);
    Frames(1);
    EXPECT_GE(engine->LastPhaseTimes().update, 0.003) << "the last timed frame stays readable";
}

}  // namespace
}  // namespace ph::test
