// TriggerEventTests.cpp -- trigger enter and exit: once per overlap, however it starts or ends.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace ph::test {
namespace {

using Kind = PhysicsEvent::Kind;

constexpr uint64_t kZone = 1;   // static trigger box around the origin, half size 1
constexpr uint64_t kMover = 2;  // whatever enters it
// Needed only where two bodies share the zone, to check that each gets its own exit.
constexpr uint64_t kOther = 3;
constexpr float kTriggerDt = 1.0f / 60.0f;

const glm::vec3 kInside{0.0f, 0.0f, 0.0f};
// With a half size of 0.25 a body here ends at x = -4.75, well clear of the zone's face at -1.
// Negating the vector gives the matching point on the far side.
const glm::vec3 kOutside{-5.0f, 0.0f, 0.0f};

// Expected events name the zone first and the object inside it second, also when that object is
// itself a trigger. Swapping the ids would make the comparison fail.
PhysicsEvent Enter(uint64_t a, uint64_t b) {
    return {Kind::TriggerEnter, a, b};
}
PhysicsEvent Exit(uint64_t a, uint64_t b) {
    return {Kind::TriggerExit, a, b};
}

// Small enough to fit completely inside the zone, so a body at the origin overlaps it without
// reaching its faces.
ColliderDesc SmallBox(glm::vec3 at, BodyKind kind) {
    return BoxDesc(at, glm::vec3(0.25f), kind);
}

// Moves a kinematic body in a straight line over `steps` steps, stepping the world each time.
void Glide(PhysicsWorld& world, uint64_t id, glm::vec3 from, glm::vec3 to, int steps) {
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        world.MoveKinematic(id, At(from + (to - from) * t));
        world.Step(kTriggerDt);
    }
}

void Steps(PhysicsWorld& world, int count) {
    for (int i = 0; i < count; ++i) {
        world.Step(kTriggerDt);
    }
}

// One row of the table: setup prepares the world, act causes the events, and the full list that
// act queues must equal expected.
struct TriggerCase {
    const char* name;
    std::function<void(PhysicsWorld&)>
        setup;  // runs with the zone in place; its events are dropped
    // Starts after one step and with an empty queue, so PendingEventCount inside it counts only
    // what act itself has caused.
    std::function<void(PhysicsWorld&)> act;
    std::vector<PhysicsEvent> expected;  // events queued by act, in order
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<TriggerCase>& Cases() {
    static const std::vector<TriggerCase> cases = {
        {"a kinematic body gliding in enters once",
         [](PhysicsWorld& w) { w.AddCollider(kMover, SmallBox(kOutside, BodyKind::Kinematic)); },
         [](PhysicsWorld& w) { Glide(w, kMover, kOutside, kInside, 30); },
         {Enter(kZone, kMover)}},
        {"a kinematic body gliding out exits once",
         [](PhysicsWorld& w) { w.AddCollider(kMover, SmallBox(kInside, BodyKind::Kinematic)); },
         [](PhysicsWorld& w) { Glide(w, kMover, kInside, kOutside, 30); },
         {Exit(kZone, kMover)}},
        {"gliding right through gives enter then exit",
         [](PhysicsWorld& w) { w.AddCollider(kMover, SmallBox(kOutside, BodyKind::Kinematic)); },
         [](PhysicsWorld& w) { Glide(w, kMover, kOutside, -kOutside, 60); },
         {Enter(kZone, kMover), Exit(kZone, kMover)}},
        {"teleporting in enters at once and not again on later steps",
         [](PhysicsWorld& w) { w.AddCollider(kMover, SmallBox(kOutside, BodyKind::Kinematic)); },
         [](PhysicsWorld& w) {
             w.SetPose(kMover, At(kInside));
             // Checked before any step, because the final list alone could not tell an event
             // queued by the teleport from one queued by the next step.
             EXPECT_EQ(w.PendingEventCount(), 1u) << "enter is queued by the teleport itself";
             Steps(w, 10);
         },
         {Enter(kZone, kMover)}},
        {"teleporting out exits at once",
         [](PhysicsWorld& w) { w.AddCollider(kMover, SmallBox(kInside, BodyKind::Kinematic)); },
         [](PhysicsWorld& w) {
             w.SetPose(kMover, At(kOutside));
             EXPECT_EQ(w.PendingEventCount(), 1u) << "exit is queued by the teleport itself";
             Steps(w, 10);
         },
         {Exit(kZone, kMover)}},
        {"teleporting a dynamic body in and letting it rest inside enters once",
         [](PhysicsWorld& w) {
             // The slab's top is at y = -1, level with the bottom of the zone, so the box comes to
             // rest with its centre at -0.75, still inside. The slab also reaches under the
             // starting point, but the single setup step is too short for the box to land there.
             w.AddCollider(10, BoxDesc({0.0f, -1.5f, 0.0f}, {5.0f, 0.5f, 5.0f}));
             w.AddCollider(kMover, SmallBox(kOutside, BodyKind::Dynamic));
         },
         [](PhysicsWorld& w) {
             // The enter comes from the teleport and the contact follows once the box has fallen
             // 0.75 m, which fixes the order of the two expected events.
             w.SetPose(kMover, At(kInside));
             Steps(w, 120);
         },
         {Enter(kZone, kMover), PhysicsEvent{Kind::ContactBegin, kMover, 10}}},
        {"disabling the body inside exits",
         [](PhysicsWorld& w) { w.AddCollider(kMover, SmallBox(kInside, BodyKind::Kinematic)); },
         [](PhysicsWorld& w) {
             w.SetEnabled(kMover, false);
             EXPECT_EQ(w.PendingEventCount(), 1u) << "exit is queued by the disable itself";
             Steps(w, 5);
         },
         {Exit(kZone, kMover)}},
        {"disabling the trigger exits for the body inside",
         [](PhysicsWorld& w) { w.AddCollider(kMover, SmallBox(kInside, BodyKind::Kinematic)); },
         [](PhysicsWorld& w) {
             w.SetEnabled(kZone, false);
             EXPECT_EQ(w.PendingEventCount(), 1u) << "exit is queued by the disable itself";
             Steps(w, 5);
         },
         {Exit(kZone, kMover)}},
        {"enabling a body that sits inside enters",
         [](PhysicsWorld& w) {
             ColliderDesc desc = SmallBox(kInside, BodyKind::Kinematic);
             // Disabled before the add, so the steps in setup must not record an overlap that
             // would swallow the later enter.
             desc.enabled = false;
             w.AddCollider(kMover, desc);
             Steps(w, 5);
         },
         [](PhysicsWorld& w) {
             w.SetEnabled(kMover, true);
             EXPECT_EQ(w.PendingEventCount(), 1u) << "enter is queued by the enable itself";
             Steps(w, 5);
         },
         {Enter(kZone, kMover)}},
        {"disable then enable inside gives exit then enter",
         [](PhysicsWorld& w) { w.AddCollider(kMover, SmallBox(kInside, BodyKind::Kinematic)); },
         [](PhysicsWorld& w) {
             w.SetEnabled(kMover, false);
             // The steps in between give the world a chance to report the exit a second time or to
             // bring the overlap back while the body is disabled.
             Steps(w, 3);
             w.SetEnabled(kMover, true);
             Steps(w, 3);
         },
         {Exit(kZone, kMover), Enter(kZone, kMover)}},
        {"removing the body inside exits before it is gone",
         [](PhysicsWorld& w) { w.AddCollider(kMover, SmallBox(kInside, BodyKind::Kinematic)); },
         [](PhysicsWorld& w) {
             w.Remove(kMover);
             EXPECT_EQ(w.PendingEventCount(), 1u) << "exit is queued by the removal itself";
             // The exit still names the id although the object is already gone, so whoever reads
             // the event must not expect to find it in the world.
             EXPECT_FALSE(w.Contains(kMover));
             Steps(w, 5);
         },
         {Exit(kZone, kMover)}},
        {"an id removed inside and added again outside does not exit twice",
         [](PhysicsWorld& w) { w.AddCollider(kMover, SmallBox(kInside, BodyKind::Kinematic)); },
         [](PhysicsWorld& w) {
             w.Remove(kMover);
             // The same id now belongs to a new body outside the zone. If the old overlap had been
             // kept under that id, the next step would see it end and report a second exit.
             w.AddCollider(kMover, SmallBox(kOutside, BodyKind::Kinematic));
             Steps(w, 5);
         },
         {Exit(kZone, kMover)}},
        {"removing the trigger exits for every body inside",
         [](PhysicsWorld& w) {
             w.AddCollider(kMover, SmallBox(kInside, BodyKind::Kinematic));
             // This box spans x from 0.35 to 0.85: inside the zone but clear of the first box,
             // which ends at 0.25, so no contact event joins the list.
             w.AddCollider(kOther, SmallBox({0.6f, 0.0f, 0.0f}, BodyKind::Dynamic));
             // Without gravity the dynamic box stays where it is, so both bodies are still inside
             // when the zone is removed.
             w.SetGravity(glm::vec3(0.0f));
         },
         [](PhysicsWorld& w) {
             w.Remove(kZone);
             EXPECT_EQ(w.PendingEventCount(), 2u) << "exits are queued by the removal itself";
             Steps(w, 5);
         },
         {Exit(kZone, kMover), Exit(kZone, kOther)}},
        {"a moving trigger entering a static trigger is reported",
         [](PhysicsWorld& w) {
             // A kinematic trigger is reported against the static zone, whereas the static trigger
             // in a later row is not. The body kind decides this, not the trigger flag.
             w.AddCollider(kMover, TriggerBox(kOutside, glm::vec3(0.25f), BodyKind::Kinematic));
         },
         [](PhysicsWorld& w) { Glide(w, kMover, kOutside, kInside, 30); },
         {Enter(kZone, kMover)}},
        {"a static solid inside a static trigger reports nothing",
         [](PhysicsWorld& w) { w.AddCollider(kMover, SmallBox(kOutside, BodyKind::Static)); },
         [](PhysicsWorld& w) {
             // Teleporting, switching off and on, and removing each cause an event for a kinematic
             // body, so all of them are tried here to show that a pair of static objects stays
             // silent.
             w.SetPose(kMover, At(kInside));
             Steps(w, 10);
             w.SetEnabled(kMover, false);
             w.SetEnabled(kMover, true);
             w.Remove(kMover);
         },
         {}},
        {"a static trigger inside a static trigger reports nothing",
         [](PhysicsWorld& w) { w.AddCollider(kMover, TriggerBox(kInside, glm::vec3(0.25f))); },
         [](PhysicsWorld& w) { Steps(w, 10); },
         {}},
        {"a body staying inside over many steps enters only once",
         [](PhysicsWorld& w) { w.AddCollider(kMover, SmallBox(kOutside, BodyKind::Kinematic)); },
         [](PhysicsWorld& w) {
             Glide(w, kMover, kOutside, kInside, 20);
             // The zone reaches 1.0 from its centre. The body swings up to 0.5 from it and, when
             // turned by 45 degrees, its corner reaches 0.25 * 1.414 = 0.354 further, so at 0.854
             // it never leaves.
             for (int i = 0; i < 300; ++i) {  // wander about inside the zone
                 const float x = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
                 w.MoveKinematic(kMover,
                                 BodyPose{{x, 0.0f, 0.0f}, AboutZ(static_cast<float>(i) * 3.0f)});
                 w.Step(kTriggerDt);
             }
         },
         {Enter(kZone, kMover)}},
        {"a body turned static inside a static trigger exits",
         [](PhysicsWorld& w) { w.AddCollider(kMover, SmallBox(kInside, BodyKind::Kinematic)); },
         [](PhysicsWorld& w) {
             // Two static objects are not reported as overlapping, so losing its kinematic kind
             // ends the overlap although the body has not moved.
             w.SetBodyKind(kMover, BodyKind::Static);
             Steps(w, 5);
         },
         {Exit(kZone, kMover)}},
        {"a solid turned into a trigger while inside another trigger keeps one overlap",
         [](PhysicsWorld& w) { w.AddCollider(kMover, SmallBox(kInside, BodyKind::Kinematic)); },
         [](PhysicsWorld& w) {
             // The overlap has to survive the change: neither an exit for the old solid nor an
             // enter for the new trigger may be queued.
             w.SetTrigger(kMover, true);
             Steps(w, 5);
         },
         {}},
        {"a walking character enters",
         [](PhysicsWorld& w) {
             w.AddCollider(10, FloorDesc(-1.0f));
             w.AddCharacter(kMover, StandardCharacter({-5.0f, StandingCentreY(-1.0f), 0.0f}));
         },
         [](PhysicsWorld& w) {
             Walker walker{w, kMover};
             // 150 frames at 2 m/s and 1/60 s cover 5 m. The character's front, 0.4 m ahead of its
             // centre, meets the zone's face after 3.6 m, at about frame 108.
             for (int i = 0; i < 150; ++i) {  // from x = -5 to the zone's centre
                 // The character is moved first and the world stepped afterwards, as in Glide, so
                 // each step sees the new position.
                 walker.Frame({2.0f, 0.0f, 0.0f}, kTriggerDt);
                 w.Step(kTriggerDt);
             }
         },
         {Enter(kZone, kMover)}},
        {"a character teleported in enters and disabled there exits",
         [](PhysicsWorld& w) { w.AddCharacter(kMover, StandardCharacter(kOutside)); },
         [](PhysicsWorld& w) {
             w.SetPose(kMover, At(kInside));
             Steps(w, 3);
             w.SetEnabled(kMover, false);
             Steps(w, 3);
         },
         {Enter(kZone, kMover), Exit(kZone, kMover)}},
        {"a disabled character teleported in reports nothing",
         [](PhysicsWorld& w) {
             CharacterDesc desc = StandardCharacter(kOutside);
             // The teleport must still move the disabled character, but with no overlap and
             // therefore no enter.
             desc.enabled = false;
             w.AddCharacter(kMover, desc);
         },
         [](PhysicsWorld& w) {
             w.SetPose(kMover, At(kInside));
             Steps(w, 3);
         },
         {}},
    };
    return cases;
}

// Each row gets a world of its own, with the zone added before setup runs. One step and a drain
// then settle the starting state, so an enter caused by placing a body inside is dropped.
TEST(TriggerEvents, EachWayOfEnteringOrLeavingReportsOnce) {
    for (const TriggerCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        ASSERT_TRUE(world.AddCollider(kZone, TriggerBox(kInside, glm::vec3(1.0f))));
        c.setup(world);
        world.Step(kTriggerDt);
        Drain(world);
        c.act(world);
        // Whole lists are compared, so a repeated, missing, reordered or unrelated event, such as
        // an unexpected contact, fails the row.
        EXPECT_EQ(Drain(world), c.expected);
    }
}

TEST(TriggerEvents, AddingABodyInsideATriggerEntersAtOnce) {
    PhysicsWorld world;
    world.AddCollider(kZone, TriggerBox(kInside, glm::vec3(1.0f)));
    world.AddCollider(kMover, SmallBox(kInside, BodyKind::Kinematic));
    // Read before any step: adding the body must queue the enter by itself, and the step that
    // follows must not repeat it.
    EXPECT_EQ(Drain(world), std::vector<PhysicsEvent>{Enter(kZone, kMover)});
    world.Step(kTriggerDt);
    EXPECT_TRUE(Drain(world).empty());
}

TEST(TriggerEvents, AZeroStepRefreshesOverlapsWithoutMovingAnything) {
    PhysicsWorld world;
    world.AddCollider(kZone, TriggerBox(kInside, glm::vec3(1.0f)));
    world.AddCollider(10, FloorDesc(-1.0f));
    world.AddCollider(kMover, SmallBox({0.0f, 3.0f, 0.0f}, BodyKind::Dynamic));
    world.Step(0.0f);
    // Exact equality, since a zero step must not apply even a trace of gravity.
    EXPECT_EQ(world.GetPose(kMover)->positionM, glm::vec3(0.0f, 3.0f, 0.0f));
    EXPECT_TRUE(Drain(world).empty());
    // 90 steps are 1.5 s. The box falls 3.75 m to rest at y = -0.75, which takes about 0.9 s at
    // Earth gravity, and it passes the zone's top before it reaches the floor, hence enter before
    // contact.
    for (int i = 0; i < 90; ++i) {  // falls into the zone and lands on the floor inside it
        world.Step(kTriggerDt);
    }
    EXPECT_EQ(Drain(world),
              (std::vector<PhysicsEvent>{Enter(kZone, kMover), {Kind::ContactBegin, kMover, 10}}));
    world.Step(0.0f);
    // A negative step must not move the body back out or drop its overlap; like the zero step, it
    // leaves the queue empty.
    world.Step(-1.0f);
    EXPECT_TRUE(Drain(world).empty()) << "still inside: no exit";
}

TEST(TriggerEvents, DrainingReusesTheCallersBuffer) {
    PhysicsWorld world;
    world.AddCollider(kZone, TriggerBox(kInside, glm::vec3(1.0f)));
    // The leftover entries use ids that are not in this world. Draining has to replace them, so a
    // caller can pass the same vector each frame without clearing it.
    std::vector<PhysicsEvent> events{Exit(7, 8), Exit(7, 9)};
    world.AddCollider(kMover, SmallBox(kInside, BodyKind::Kinematic));
    world.DrainEvents(events);
    EXPECT_EQ(events, std::vector<PhysicsEvent>{Enter(kZone, kMover)});
    // Draining also empties the world's own queue, so each event is handed out once.
    EXPECT_EQ(world.PendingEventCount(), 0u);
}

}  // namespace
}  // namespace ph::test
