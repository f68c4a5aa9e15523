#include "WorldState.h"

#include "BodyBuilder.h"
#include "World.h"
#include "WorldSeen.h"
#include "WorldText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

/// A star with two planets, one of which leaves no trace.
void buildSystem(World& world)
{
    addBody(world, Vector(), Vector(), 100.0, 1.0);
    addBody(world, Vector(5, 0, 0), Vector(0, 4.4, 0), 1.0, 0.2);
    Body* quiet = addBody(world, Vector(-8, 0, 0), Vector(0, -3.5, 0), 0.5, 0.1);
    quiet->drawTrace = false;
    world.setName(quiet, "Quiet");
}

void run(World& world, int updates)
{
    for (int i = 0; i < updates; ++i)
        world.update();
}

} // namespace

TEST(WorldStateTest, PuttingBackAStateGivesTheWorldBackBitForBitAndItRunsOnAlike)
{
    World world;
    buildSystem(world);
    run(world, 30);
    WorldRecorder recorder(world);
    const auto start = recorder.capture();
    const Seen atStart(world);

    run(world, 40);
    world.gravityConstant = 2.0;
    world.units = Units::KmSecondKg;
    world.createBody("Late");
    recorder.capture();

    recorder.putBack(start);
    expectSeen(world, atStart);

    // The same world run twice from that state gives the same bits.
    World twin;
    buildSystem(twin);
    run(twin, 70);
    const Seen continued(twin);
    recorder.putBack(start);
    run(world, 40);
    EXPECT_EQ(worldText(world), continued.text);
    EXPECT_TRUE(samePieces(tracePieces(world), continued.traces));
}

TEST(WorldStateTest, ACaptureSharesWhatDidNotChange)
{
    World world;
    buildSystem(world);
    WorldRecorder recorder(world);
    const auto first = recorder.capture();
    EXPECT_EQ(recorder.capture(), first) << "nothing changed: the same state";

    world.getBody("Quiet")->mass = 0.75;
    const auto second = recorder.capture();
    ASSERT_NE(second, first);
    ASSERT_EQ(second->bodies.size(), 3u);
    EXPECT_EQ(second->bodies[0], first->bodies[0]);
    EXPECT_EQ(second->bodies[1], first->bodies[1]);
    EXPECT_NE(second->bodies[2], first->bodies[2]);
    EXPECT_EQ(second->traces, first->traces);
    EXPECT_FALSE(second->sameAs(*first));
    EXPECT_LT(sharedBytes({first.get(), second.get()}), sharedBytes({first.get()}) + 2 * sizeof(Body));

    // A change and its reversal are no change at all.
    world.getBody("Quiet")->mass = 0.5;
    EXPECT_TRUE(recorder.capture()->sameAs(*first));
}

TEST(WorldStateTest, TheCameraAndTheSelectionAreNotPartOfTheWorld)
{
    World world;
    buildSystem(world);
    WorldRecorder recorder(world);
    const auto before = recorder.capture();
    world.viewX = 3;
    world.viewSize = 7;
    world.gridWidth = 0.5;
    world.trackMode = World::kTrackCenterOfMass;
    world.selectedId = 101;
    EXPECT_EQ(recorder.capture(), before);

    world.gravityConstant = 3;
    recorder.capture();
    recorder.putBack(before);
    EXPECT_EQ(world.gravityConstant, 1.0);
    EXPECT_EQ(world.viewX, 3.0);
    EXPECT_EQ(world.viewSize, 7.0);
    EXPECT_EQ(world.gridWidth, 0.5);
    EXPECT_EQ(world.trackMode, World::kTrackCenterOfMass);
    EXPECT_EQ(world.selectedId, 101);
}

// The trace lines between captures: grown, with the oldest dropped at the
// bound, cleared; put back forwards and backwards in every order.
TEST(WorldStateTest, TraceLinesComeBackAsTheyWereThroughRunsTheBoundAndClearing)
{
    struct Step {
        const char* what;
        void (*change)(World&);
    };
    const Step steps[] = {
        {"a run", [](World& w) { run(w, 25); }},
        {"a run past the bound", [](World& w) { run(w, 60); }},
        {"a short run at the bound", [](World& w) { run(w, 5); }},
        {"clearing", [](World& w) {
             delete w.traces;
             w.traces = new LinkedList;
         }},
        {"a run after clearing", [](World& w) { run(w, 10); }},
        {"a run past the bound again", [](World& w) { run(w, 70); }},
    };

    World world;
    buildSystem(world);
    world.maxTraceSegments = 100; // two tracing bodies: 50 updates fill it
    WorldRecorder recorder(world);
    std::vector<std::shared_ptr<const WorldState>> states{recorder.capture()};
    std::vector<Seen> seen{Seen(world)};
    for (const Step& step : steps) {
        step.change(world);
        states.push_back(recorder.capture());
        seen.emplace_back(world);
    }

    // Backwards one by one (as undo goes), forwards (as redo goes), then jumps.
    std::vector<std::size_t> order;
    for (std::size_t i = states.size(); i-- > 0;)
        order.push_back(i);
    for (std::size_t i = 1; i < states.size(); ++i)
        order.push_back(i);
    for (std::size_t i : {std::size_t{0}, std::size_t{4}, std::size_t{1}, std::size_t{5}, std::size_t{2}})
        order.push_back(i);
    for (std::size_t i : order) {
        SCOPED_TRACE(i == 0 ? "the start" : steps[i - 1].what);
        recorder.putBack(states[i]);
        expectSeen(world, seen[i]);
    }

    // A capture after putting back continues the same line.
    recorder.putBack(states[1]);
    run(world, 5);
    const auto later = recorder.capture();
    const Seen afterMore(world);
    recorder.putBack(states[0]);
    recorder.putBack(later);
    expectSeen(world, afterMore);
}

// Captured every few updates, with the pieces followed after each update, a
// run fills one chunk; a second run from a state before its end draws other
// pieces under the same numbers. Neither may show the other's.
TEST(WorldStateTest, TwoRunsFromOneStateKeepTheirOwnTraceLines)
{
    World world;
    buildSystem(world);
    WorldRecorder recorder(world);
    const auto runOften = [&](int captures, std::vector<std::shared_ptr<const WorldState>>& states,
                              std::vector<Seen>& seen) {
        for (int i = 0; i < captures; ++i) {
            for (int u = 0; u < 3; ++u) {
                world.update();
                recorder.followTraces();
            }
            states.push_back(recorder.capture());
            seen.emplace_back(world);
        }
    };
    std::vector<std::shared_ptr<const WorldState>> first{recorder.capture()};
    std::vector<Seen> firstSeen{Seen(world)};
    runOften(10, first, firstSeen);

    // The second run turns off at the fourth capture of the first.
    recorder.putBack(first[4]);
    bodyOf(world.bodies->getTail())->velocity.x += 0.5;
    std::vector<std::shared_ptr<const WorldState>> second{recorder.capture()};
    std::vector<Seen> secondSeen{Seen(world)};
    runOften(10, second, secondSeen);
    ASSERT_NE(secondSeen.back().text, firstSeen.back().text);

    for (std::size_t i : {10, 3, 7, 4, 9, 0, 10}) {
        SCOPED_TRACE(i);
        recorder.putBack(first[i]);
        expectSeen(world, firstSeen[i]);
        recorder.putBack(second[i]);
        expectSeen(world, secondSeen[i]);
    }
    // And on from a state of the first run again: its line goes on.
    recorder.putBack(first[10]);
    run(world, 4);
    const Seen further(world);
    const auto last = recorder.capture();
    recorder.putBack(second[5]);
    recorder.putBack(last);
    expectSeen(world, further);
}

TEST(WorldStateTest, AStateWithoutTracesKeepsItsBodiesAndLeavesNoTraceLines)
{
    World world;
    buildSystem(world);
    run(world, 10);
    WorldRecorder recorder(world);
    const auto state = recorder.capture();
    const std::string text = worldText(world);
    const auto bare = withoutTraces(*state);
    EXPECT_EQ(sharedTracePieces({bare.get()}), 0u);
    EXPECT_EQ(sharedTracePieces({state.get(), state.get()}), 20u);

    run(world, 10);
    recorder.capture();
    recorder.putBack(bare);
    EXPECT_EQ(worldText(world), text);
    EXPECT_EQ(world.traces->getElements(), 0);
}
