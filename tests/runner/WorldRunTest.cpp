// The runner's loop: the same updates as a plain loop of World::update() with
// the view's frames between them, the rows it hands out, and how it stops.
#include "WorldRun.h"

#include "Camera.h"
#include "ProgressBar.h"
#include "World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A star, a planet and a moon that falls onto the planet within a few dozen
// updates: orbits, then a merge.
void fillSystem(World& world)
{
    Body* star = world.createBody();
    star->mass = 100;
    star->radius = 1;
    Body* planet = world.createBody();
    planet->mass = 1;
    planet->radius = 0.3;
    planet->position = Vector(6, 0, 0);
    planet->velocity = Vector(0, std::sqrt(100.0 / 6), 0);
    Body* moon = world.createBody();
    moon->mass = 0.01;
    moon->radius = 0.1;
    moon->position = Vector(6.8, 0, 0);
    moon->velocity = Vector(0, std::sqrt(100.0 / 6) - 0.5, 0);
}

void expectSameBits(double a, double b, const char* what)
{
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << what << ": " << a << " vs " << b;
}

void expectSameWorld(const World& a, const World& b)
{
    ASSERT_EQ(a.bodies->getElements(), b.bodies->getElements());
    expectSameBits(a.elapsedTime, b.elapsedTime, "elapsed time");
    expectSameBits(a.viewSize, b.viewSize, "view size");
    expectSameBits(a.viewX, b.viewX, "view x");
    expectSameBits(a.gridWidth, b.gridWidth, "grid width");
    for (ListNode *p = a.bodies->getHead(), *q = b.bodies->getHead(); p && q; p = p->next, q = q->next) {
        EXPECT_STREQ(bodyOf(p)->name, bodyOf(q)->name);
        expectSameBits(bodyOf(p)->position.x, bodyOf(q)->position.x, "x");
        expectSameBits(bodyOf(p)->position.y, bodyOf(q)->position.y, "y");
        expectSameBits(bodyOf(p)->velocity.x, bodyOf(q)->velocity.x, "vx");
        expectSameBits(bodyOf(p)->velocity.y, bodyOf(q)->velocity.y, "vy");
        expectSameBits(bodyOf(p)->mass, bodyOf(q)->mass, "mass");
        expectSameBits(bodyOf(p)->radius, bodyOf(q)->radius, "radius");
    }
}

struct Rows {
    std::vector<Measurements> rows;
    RowSink sink = [this](const Measurements& m) {
        rows.push_back(m);
        return true;
    };
};

RunLimits updates(long long n, long long every = 1)
{
    RunLimits limits;
    limits.updates = n;
    limits.every = every;
    return limits;
}

const volatile std::sig_atomic_t kGo = 0;

TEST(WorldRun, MakesTheUpdatesOfThePlainLoopWithFramesBetween)
{
    // Fixed camera, and a tracking one whose view size sets the time step;
    // the view's frame of reference, a way of drawing, changes nothing.
    for (int track : {World::kTrackFixedPoint, World::kTrackCenterOfMass})
    for (Frame frame : {Frame::Fixed, Frame::Rotating}) {
        World run, plain;
        fillSystem(run);
        fillSystem(plain);
        run.trackMode = plain.trackMode = track;
        run.frame = frame;
        run.selectedId = plain.selectedId = bodyOf(run.bodies->getTail())->id;
        run.gridWidth = plain.gridWidth = 1e-3;

        ProgressBar quiet(false);
        const RunResult result = runWorld(run, updates(60), nullptr, quiet, kGo);
        EXPECT_EQ(result.end, RunEnd::Finished);
        EXPECT_EQ(result.updatesDone, 60);

        applyFrameToWorld(plain);
        for (int i = 0; i < 60; ++i) {
            plain.update();
            applyFrameToWorld(plain);
        }
        SCOPED_TRACE(track * 10 + static_cast<int>(frame));
        EXPECT_EQ(run.bodies->getElements(), 2) << "the moon should have merged";
        expectSameWorld(run, plain);
        // The frames raised the grid to its floor, as the view does; a
        // tracking camera that zooms in again leaves it where it was.
        EXPECT_GE(run.gridWidth, run.viewSize / 100);
        if (track == 0) {
            EXPECT_EQ(run.gridWidth, 0.2);
        }
    }
}

TEST(WorldRun, RowsAtTheStartEveryKUpdatesAndTheEnd)
{
    World world;
    fillSystem(world);
    Rows table;
    ProgressBar quiet(false);
    const RunResult result = runWorld(world, updates(25, 10), &table.sink, quiet, kGo);
    EXPECT_EQ(result.updatesDone, 25);
    std::vector<long long> at;
    for (const Measurements& m : table.rows)
        at.push_back(m.update);
    EXPECT_EQ(at, (std::vector<long long>{0, 10, 20, 25}));
    EXPECT_EQ(table.rows.front().relativeEnergyError, 0);
    EXPECT_EQ(table.rows.front().bodies, 3);
    EXPECT_EQ(table.rows.front().time, 0);
    expectSameBits(table.rows.back().time, world.elapsedTime, "last row's time");
    expectSameBits(table.rows.back().energy, world.getEnergy(), "last row's energy");
    EXPECT_EQ(table.rows.back().merges, 3 - world.bodies->getElements());

    // A last update on a row's count gives no second row for it.
    World again;
    fillSystem(again);
    Rows exact;
    runWorld(again, updates(20, 10), &exact.sink, quiet, kGo);
    EXPECT_EQ(exact.rows.size(), 3u);
}

TEST(WorldRun, UntilStopsAtTheFirstUpdateThatReachesTheTime)
{
    World world;
    fillSystem(world);
    RunLimits limits;
    limits.byTime = true;
    limits.untilTime = 1.0;
    ProgressBar quiet(false);
    const RunResult result = runWorld(world, limits, nullptr, quiet, kGo);
    EXPECT_EQ(result.end, RunEnd::Finished);
    EXPECT_GE(world.elapsedTime, 1.0);
    EXPECT_LT(world.elapsedTime - world.timeStep, 1.0);

    World none;
    limits.untilTime = 0.0;
    EXPECT_EQ(runWorld(none, limits, nullptr, quiet, kGo).updatesDone, 0);
}

TEST(WorldRun, TimeThatStandsStillEndsAnUntilRun)
{
    // A view size of 0 makes every step 0: the time would never come.
    World world;
    fillSystem(world);
    world.viewSize = 0;
    RunLimits limits;
    limits.byTime = true;
    limits.untilTime = 5.0;
    ProgressBar quiet(false);
    const RunResult result = runWorld(world, limits, nullptr, quiet, kGo);
    EXPECT_EQ(result.end, RunEnd::TimeStands);
    EXPECT_EQ(result.updatesDone, 1);
}

TEST(WorldRun, AStopEndsTheRunBetweenUpdates)
{
    World world;
    fillSystem(world);
    volatile std::sig_atomic_t stop = 0;
    std::vector<long long> at;
    RowSink sink = [&](const Measurements& m) {
        at.push_back(m.update);
        if (m.update == 6)
            stop = 2;
        return true;
    };
    ProgressBar quiet(false);
    const RunResult result = runWorld(world, updates(1000, 3), &sink, quiet, stop);
    EXPECT_EQ(result.end, RunEnd::Interrupted);
    EXPECT_EQ(result.updatesDone, 6);
    EXPECT_EQ(at, (std::vector<long long>{0, 3, 6}));
}

TEST(WorldRun, ARefusedRowEndsTheRun)
{
    World world;
    fillSystem(world);
    int calls = 0;
    RowSink sink = [&](const Measurements&) { return ++calls < 3; };
    ProgressBar quiet(false);
    const RunResult result = runWorld(world, updates(100), &sink, quiet, kGo);
    EXPECT_EQ(result.end, RunEnd::RowsFailed);
    EXPECT_EQ(result.updatesDone, 2);
}

} // namespace
