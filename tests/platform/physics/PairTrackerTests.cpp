// PairTrackerTests.cpp -- the pair set behind trigger and contact events: diffs and drops.
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/physics/PairTracker.h"

namespace ph {
namespace {

using Kind = PhysicsEvent::Kind;

TEST(PairTracker, ReplaceReportsOnlyTheDifference) {
    PairTracker tracker(Kind::TriggerEnter, Kind::TriggerExit);
    std::vector<PhysicsEvent> events;
    // The list is unsorted and holds the pair 1-2 twice, once in each order. It must be reported
    // once, with the lower id first and the events in sorted order.
    std::vector<IdPair> current{IdPair::Of(2, 1), IdPair::Of(1, 3), IdPair::Of(1, 2)};
    tracker.Replace(current, events);
    EXPECT_EQ(events,
              (std::vector<PhysicsEvent>{{Kind::TriggerEnter, 1, 2}, {Kind::TriggerEnter, 1, 3}}));
    events.clear();
    // Compared with the previous set, 1-2 is gone and 4-5 is new. The pair 1-3 stays, although
    // written the other way round, and so causes no event.
    current = {IdPair::Of(3, 1), IdPair::Of(4, 5)};
    tracker.Replace(current, events);
    EXPECT_EQ(events,
              (std::vector<PhysicsEvent>{{Kind::TriggerExit, 1, 2}, {Kind::TriggerEnter, 4, 5}}));
    EXPECT_EQ(tracker.Size(), 2u);
}

TEST(PairTracker, ReplaceForLeavesOtherIdsAlone) {
    PairTracker tracker(Kind::TriggerEnter, Kind::TriggerExit);
    std::vector<PhysicsEvent> events;
    std::vector<IdPair> all{IdPair::Of(1, 2), IdPair::Of(1, 3), IdPair::Of(4, 5)};
    tracker.Replace(all, events);
    events.clear();
    // This is the complete new set for id 1, so the missing 1-2 ends. The pair 4-5 is missing too
    // but does not involve id 1, so it must survive.
    std::vector<IdPair> forOne{IdPair::Of(1, 3), IdPair::Of(1, 6)};
    tracker.ReplaceFor(1, forOne, events);
    EXPECT_EQ(events,
              (std::vector<PhysicsEvent>{{Kind::TriggerExit, 1, 2}, {Kind::TriggerEnter, 1, 6}}));
    EXPECT_TRUE(tracker.Contains(IdPair::Of(4, 5)));
    EXPECT_TRUE(tracker.Contains(IdPair::Of(1, 3)));
    EXPECT_FALSE(tracker.Contains(IdPair::Of(1, 2)));
}

TEST(PairTracker, DropAllEndsPairsOfOneIdAndAContactTrackerStaysSilent) {
    PairTracker triggers(Kind::TriggerEnter, Kind::TriggerExit);
    // With nullopt as the end kind, this tracker forgets pairs without reporting it.
    PairTracker contacts(Kind::ContactBegin, std::nullopt);
    std::vector<PhysicsEvent> events;
    std::vector<IdPair> a{IdPair::Of(1, 2), IdPair::Of(2, 3), IdPair::Of(3, 4)};
    std::vector<IdPair> b = a;
    triggers.Replace(a, events);
    contacts.Replace(b, events);
    // Discards the events from filling the trackers, so that only those from DropAll are compared.
    events.clear();
    triggers.DropAll(2, events);
    // Both trackers write to the same list, so any event from this one would appear as an extra
    // entry. Dropping id 2 removes 1-2 and 2-3 from each and leaves 3-4, which the sizes confirm.
    contacts.DropAll(2, events);
    EXPECT_EQ(events,
              (std::vector<PhysicsEvent>{{Kind::TriggerExit, 1, 2}, {Kind::TriggerExit, 2, 3}}));
    EXPECT_EQ(triggers.Size(), 1u);
    EXPECT_EQ(contacts.Size(), 1u);
}

}  // namespace
}  // namespace ph
