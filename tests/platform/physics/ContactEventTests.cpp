// ContactEventTests.cpp -- contact-begin events: once per touching pair with a moving solid.
#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace ph::test {
namespace {

using Kind = PhysicsEvent::Kind;

// The ids rise in this order on purpose. Events name the lower id first, so the floor comes before
// a crate in an expected pair, and kA before kB.
constexpr uint64_t kContactFloor = 1;
constexpr uint64_t kContactWall = 2;
constexpr uint64_t kA = 3;
constexpr uint64_t kB = 4;
constexpr float kContactDt = 1.0f / 60.0f;

// Does not sort its arguments: pass the lower id first or the comparison fails.
PhysicsEvent Begin(uint64_t a, uint64_t b) {
    return {Kind::ContactBegin, a, b};
}

// Keeps the original order, so tests still check the sequence of contacts while trigger events are
// ignored.
std::vector<PhysicsEvent> ContactsOnly(const std::vector<PhysicsEvent>& events) {
    std::vector<PhysicsEvent> out;
    std::copy_if(events.begin(), events.end(), std::back_inserter(out),
                 [](const PhysicsEvent& e) { return e.kind == Kind::ContactBegin; });
    return out;
}

// Half a side is 0.25, so a crate resting on the floor has its centre at y = 0.25.
ColliderDesc Crate(glm::vec3 at, BodyKind kind) {
    return BoxDesc(at, glm::vec3(0.25f), kind);
}

struct ContactCase {
    const char* name;
    std::function<void(PhysicsWorld&)> run;  // floor (top y = 0) and wall (face x = 2) exist
    std::vector<PhysicsEvent> expected;
};

TEST(ContactEvents, BeginOncePerTouchingPair) {
    const std::vector<ContactCase> cases = {
        {"a crate dropped on the floor begins once and rests without repeats",
         [](PhysicsWorld& w) {
             w.AddCollider(kA, Crate({0.0f, 1.0f, 0.0f}, BodyKind::Dynamic));
             // 240 steps are 4 seconds, which leaves a long rest after landing in which a repeated
             // event would show up.
             for (int i = 0; i < 240; ++i) {
                 w.Step(kContactDt);
             }
         },
         {Begin(kContactFloor, kA)}},
        {"a crate lifted off and dropped again begins again",
         [](PhysicsWorld& w) {
             w.AddCollider(kA, Crate({0.0f, 1.0f, 0.0f}, BodyKind::Dynamic));
             for (int i = 0; i < 90; ++i) {
                 w.Step(kContactDt);
             }
             // Puts the crate's underside back at y = 0.75, clear of the floor. The old pair has
             // to end there for the second landing to count as new.
             w.SetPose(kA, At({0.0f, 1.0f, 0.0f}));
             for (int i = 0; i < 90; ++i) {
                 w.Step(kContactDt);
             }
         },
         {Begin(kContactFloor, kA), Begin(kContactFloor, kA)}},
        {"a crate landing on another begins for each pair",
         [](PhysicsWorld& w) {
             // This crate starts with its underside exactly on the floor. The second one comes to
             // rest on top of it and never reaches the floor, hence no floor pair for kB.
             w.AddCollider(kA, Crate({0.0f, 0.25f, 0.0f}, BodyKind::Dynamic));
             w.AddCollider(kB, Crate({0.0f, 1.5f, 0.0f}, BodyKind::Dynamic));
             for (int i = 0; i < 120; ++i) {
                 w.Step(kContactDt);
             }
         },
         {Begin(kContactFloor, kA), Begin(kA, kB)}},
        {"kinematic against static reports nothing",
         [](PhysicsWorld& w) {
             w.AddCollider(kA, Crate({0.0f, 0.25f, 0.0f}, BodyKind::Kinematic));
             for (int i = 0; i < 60; ++i) {
                 // The crate slides along the floor and reaches the wall at i = 35, where 0.05 *
                 // 35 + 0.25 = 2. Neither pair is reported, since neither side is a dynamic body
                 // or a character.
                 w.MoveKinematic(kA, At({0.05f * i, 0.25f, 0.0f}));
                 w.Step(kContactDt);
             }
         },
         {}},
        {"a crate falling through a trigger gets no contact with it",
         [](PhysicsWorld& w) {
             // The trigger fills y = 0.5 to 1.5 and the crate starts above it with its underside
             // at 1.75, so it must pass right through on its way to the floor.
             w.AddCollider(kB, TriggerBox({0.0f, 1.0f, 0.0f}, glm::vec3(0.5f)));
             w.AddCollider(kA, Crate({0.0f, 2.0f, 0.0f}, BodyKind::Dynamic));
             for (int i = 0; i < 120; ++i) {
                 w.Step(kContactDt);
             }
         },
         {Begin(kContactFloor, kA)}},
        {"a character landing on the floor and walking into the wall begins each once",
         [](PhysicsWorld& w) {
             w.AddCharacter(kA, StandardCharacter({0.0f, 2.0f, 0.0f}));
             Walker hero{w, kA};
             for (int i = 0; i < 180; ++i) {
                 // The fall from centre height 2.0 to 0.9 takes about 28 frames, so the character
                 // lands before it starts to walk at frame 30. The order of the expected events
                 // depends on this.
                 hero.Frame({i < 30 ? 0.0f : 2.0f, 0.0f, 0.0f}, kContactDt);
                 w.Step(kContactDt);
             }
         },
         {Begin(kContactFloor, kA), Begin(kContactWall, kA)}},
        {"a character walking away from a wall and back begins again",
         [](PhysicsWorld& w) {
             // With a radius of 0.4 the character meets the wall at x = 1.6, only 0.1 from here.
             w.AddCharacter(kA, StandardCharacter({1.5f, StandingCentreY(0.0f), 0.0f}));
             Walker hero{w, kA};
             // Each leg lasts one second, or 2 m if nothing is in the way. The middle leg breaks
             // the wall contact and the last renews it, while the floor contact holds throughout
             // and is reported once.
             for (float vx : {2.0f, -2.0f, 2.0f}) {
                 for (int i = 0; i < 60; ++i) {
                     hero.Frame({vx, 0.0f, 0.0f}, kContactDt);
                     w.Step(kContactDt);
                 }
             }
         },
         {Begin(kContactFloor, kA), Begin(kContactWall, kA), Begin(kContactWall, kA)}},
        {"a crate dropped on a standing character begins with it",
         [](PhysicsWorld& w) {
             // The 0.02 gap equals the character's skin width. No MoveCharacter call follows, so
             // the floor contact has to come from Step alone.
             w.AddCharacter(kA, StandardCharacter({0.0f, StandingCentreY(0.0f) + 0.02f, 0.0f}));
             w.Step(kContactDt);
             w.AddCollider(kB, Crate({0.0f, 3.0f, 0.0f}, BodyKind::Dynamic));
             for (int i = 0; i < 60; ++i) {
                 w.Step(kContactDt);
             }
         },
         {Begin(kContactFloor, kA), Begin(kA, kB)}},
    };
    // Every case gets a new world and is drained once at the end, so the list holds all contacts
    // of the run in order.
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        world.AddCollider(kContactFloor, FloorDesc(0.0f));
        world.AddCollider(kContactWall, BoxDesc({2.25f, 2.0f, 0.0f}, {0.25f, 2.0f, 5.0f}));
        c.run(world);
        EXPECT_EQ(ContactsOnly(Drain(world)), c.expected);
    }
}

TEST(ContactEvents, DisablingAPartnerEndsTheContactSoItCanBeginAgain) {
    PhysicsWorld world;
    world.AddCollider(kContactFloor, FloorDesc(0.0f));
    world.AddCollider(kA, Crate({0.0f, 0.25f, 0.0f}, BodyKind::Dynamic));
    world.Step(kContactDt);
    // Draining also empties the queue, so the check at the end sees only what happened after this
    // point. Neither check filters by kind, so any other event would fail it.
    EXPECT_EQ(Drain(world), std::vector<PhysicsEvent>{Begin(kContactFloor, kA)});
    world.SetEnabled(kContactFloor, false);
    // There is no step between the two calls. The floor is back before the world next looks for
    // contacts, so a second begin can come only if disabling dropped the pair at once.
    world.SetEnabled(kContactFloor, true);
    world.Step(kContactDt);
    EXPECT_EQ(Drain(world), std::vector<PhysicsEvent>{Begin(kContactFloor, kA)});
}

}  // namespace
}  // namespace ph::test
