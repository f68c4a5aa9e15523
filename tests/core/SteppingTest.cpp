#include "BodyBuilder.h"
#include "World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Step lengths quoted from the physics, reached through a few roundings.
constexpr double kStepRounding = 1e-15;
// A single moving body advances by sums of equal terms; allow their rounding.
constexpr double kDriftRounding = 1e-15;
// RK4 at 63 steps per orbit keeps the separation to about 1e-5 and the energy
// to about 2e-6 over one orbit; a wrong stage formula drifts by 3e-3 and 3e-4.
constexpr double kOrbitSeparation = 1e-4;
constexpr double kOrbitEnergy = 1e-5;
// Where a circular orbit returns after one period: the last update may overshoot
// the period by up to one step of 0.2, at speed 0.5.
constexpr double kOrbitReturn = 0.1;
// The most timeStepBodies() calls one update may make: attempts with 2, 4,
// ..., kMaxRefinement short steps, each plus its one long step.
constexpr long long kMaxStepsPerUpdate = 2056;

Body* head(const World& world)
{
    return bodyOf(world.bodies->getHead());
}

HistorySegment* segmentAt(const World& world, int index)
{
    ListNode* node = world.traces->getHead();
    for (int i = 0; i < index; ++i)
        node = node->next;
    return segmentOf(node);
}

} // namespace

TEST(Stepping, EmptyWorldOnlyAdvancesTheClock)
{
    World world;
    world.update();
    world.update();
    EXPECT_DOUBLE_EQ(world.timeStep, 0.2);
    EXPECT_DOUBLE_EQ(world.elapsedTime, 0.4);
    EXPECT_EQ(world.traces->getElements(), 0);
}

TEST(Stepping, SingleBodyMovesAndLeavesATrace)
{
    World world;
    Body* body = addBody(world, Vector(), Vector(1, 0, 0));
    body->colorG = 0.5f;
    world.update();
    EXPECT_NEAR(body->position.x, 0.2, kDriftRounding);
    EXPECT_EQ(body->position.y, 0);
    EXPECT_EQ(body->velocity.x, 1);
    EXPECT_DOUBLE_EQ(world.elapsedTime, 0.2);
    // Between updates the body is ready for the next one.
    EXPECT_EQ(body->lastPosition.x, body->position.x);
    EXPECT_TRUE(body->acceleration.isZero());
    EXPECT_TRUE(body->worldForce.isZero());

    ASSERT_EQ(world.traces->getElements(), 1);
    const HistorySegment* segment = segmentAt(world, 0);
    EXPECT_EQ(segment->start.x, 0);
    EXPECT_EQ(segment->end.x, body->position.x);
    EXPECT_EQ(segment->colorR, 1.0f);
    EXPECT_EQ(segment->colorG, 0.5f);
    EXPECT_EQ(segment->colorB, 0.0f);
}

TEST(Stepping, StepFollowsClosestEncounterAndZoom)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double viewSize;
        double gravity;
        double distance;
        double closingSpeed;
        double step;
    };
    const Case cases[] = {
        {"at rest, limited by the view", 20, 1, 2, 0, 0.2},
        {"at rest, zoomed in", 1, 1, 2, 0, 0.01},
        {"closing fast", 20, 1, 1, 10, 0.01},
        {"close and heavy", 20, 1, 0.5, 0, 0.00625},
        {"no gravity, equal velocities", 20, 0, 0.5, 0, 0.2},
        {"view of size zero", 0, 1, 2, 0, 0},
        // An infinite view leaves only the pair to bound the step.
        {"infinite view", inf, 1, 2, 0, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.viewSize = c.viewSize;
        world.gravityConstant = c.gravity;
        addBody(world, Vector(), Vector(c.closingSpeed, 0, 0), 1, 0);
        addBody(world, Vector(c.distance, 0, 0), Vector(), 1, 0);
        world.update();
        EXPECT_NEAR(world.timeStep, c.step, kStepRounding);
    }
}

TEST(Stepping, GravityPullsPairsTogether)
{
    World world;
    Body* a = addBody(world, Vector(0, 0, 0), Vector(), 2);
    Body* b = addBody(world, Vector(2, 0, 0), Vector(), 3);
    world.gravityBodies();
    EXPECT_DOUBLE_EQ(a->worldForce.x, 1.5);
    EXPECT_DOUBLE_EQ(b->worldForce.x, -1.5);
    EXPECT_EQ(a->worldForce.y, 0);
    // Forces add to what is there; callers clear first.
    world.gravityBodies();
    EXPECT_DOUBLE_EQ(a->worldForce.x, 3);
}

TEST(Stepping, CoincidentBodiesExertNoForce)
{
    struct Case {
        const char* name;
        double distance;
        double mass;
        bool pulls;
    };
    // Coincident pairs get masses whose force would overflow: still no NaN.
    const Case cases[] = {
        {"same place", 0, 1e300, false},
        {"closer than the guard", 1e-7, 1e300, false},
        {"at the guard", 1e-6, 1e300, false},
        {"beyond the guard", 4e-6, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Body* a = addBody(world, Vector(), Vector(), c.mass);
        Body* b = addBody(world, Vector(c.distance, 0, 0), Vector(), c.mass);
        world.gravityBodies();
        EXPECT_EQ(a->worldForce.x > 0, c.pulls);
        EXPECT_EQ(b->worldForce.x < 0, c.pulls);
        if (!c.pulls) {
            EXPECT_EQ(a->worldForce.x, 0);
            EXPECT_EQ(b->worldForce.x, 0);
            EXPECT_EQ(a->worldForce.y, 0);
        }
    }
}

TEST(Stepping, LightBodyFeelsGravity)
{
    World world;
    world.createBody()->position = Vector(0, 0, 0);
    Body* light = addBody(world, Vector(10, 0, 0), Vector(), 1e-7, 0);
    world.getAllAccelerations();
    // Pulled towards the heavy body by G m / r^2 = 0.01.
    EXPECT_DOUBLE_EQ(light->acceleration.x, -0.01);
    EXPECT_TRUE(light->worldForce.isZero());
    world.update();
    EXPECT_LT(light->velocity.x, 0);
}

TEST(Stepping, TracesPerUpdate)
{
    World world;
    Body* tracing = addBody(world, Vector(0, 0, 0));
    Body* silent = addBody(world, Vector(50, 0, 0));
    silent->drawTrace = false;
    world.gravityConstant = 0;
    for (int i = 0; i < 3; ++i)
        world.update();
    // A stationary body still records a zero-length segment each update.
    ASSERT_EQ(world.traces->getElements(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(segmentAt(world, i)->start.x, tracing->position.x);
        EXPECT_EQ(segmentAt(world, i)->end.x, tracing->position.x);
    }
}

TEST(Stepping, TraceBoundDropsOldestSegments)
{
    struct Case {
        const char* name;
        int bound;
        int firstKeptTag; // tags of the 4 old segments are 0..3
    };
    const Case cases[] = {
        {"three over", 4, 3},
        {"room to spare", 10, 0},
        {"none kept", 0, -1},
        {"negative bound", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.gravityConstant = 0;
        world.maxTraceSegments = c.bound;
        for (int tag = 0; tag < 4; ++tag) {
            HistorySegment* old = new HistorySegment;
            old->start = Vector(tag, 0, 0);
            world.traces->addNode(new ListNode(old));
        }
        for (int i = 0; i < 3; ++i)
            addBody(world, Vector(100 * (i + 1), 7, 0));
        world.update();
        EXPECT_EQ(world.traces->getElements(), std::clamp(c.bound, 0, 7));
        if (c.firstKeptTag >= 0) {
            EXPECT_EQ(segmentAt(world, 0)->start.x, c.firstKeptTag);
        }
    }
}

TEST(Stepping, ContactInTrialStepSkipsRungeKutta)
{
    World world;
    Body* a = addBody(world, Vector(0, 0, 0));
    addBody(world, Vector(1.5, 0, 0));
    world.timeStep = 0.01;
    EXPECT_TRUE(world.timeStepBodies());
    EXPECT_EQ(world.bodies->getElements(), 1);
    EXPECT_EQ(head(world), a);
    EXPECT_FALSE(a->eulerAcceleration.isZero());
    EXPECT_TRUE(a->rkAcceleration1.isZero());
}

TEST(Stepping, ConstantForceIsIntegratedExactly)
{
    // RK4 is exact for a constant acceleration; force is never cleared by a step.
    World world;
    Body* body = addBody(world, Vector(1, 0, 0), Vector(0, 1, 0), 2);
    body->applyForce(Vector(4, 0, 0));
    world.timeStep = 0.5;
    EXPECT_FALSE(world.timeStepBodies());
    EXPECT_DOUBLE_EQ(body->position.x, 1 + 0.5 * 2 * 0.25);
    EXPECT_DOUBLE_EQ(body->position.y, 0.5);
    EXPECT_DOUBLE_EQ(body->velocity.x, 1);
    EXPECT_DOUBLE_EQ(body->velocity.y, 1);
}

TEST(Stepping, CircularOrbitKeepsEnergyAndReturns)
{
    // Two unit masses 2 apart each circle their centre of mass at speed 0.5,
    // with period 4 pi.
    World world;
    Body* a = addBody(world, Vector(-1, 0, 0), Vector(0, -0.5, 0), 1, 0.1);
    Body* b = addBody(world, Vector(1, 0, 0), Vector(0, 0.5, 0), 1, 0.1);
    const double energy = world.getEnergy();
    const double period = 4 * M_PI;
    while (world.elapsedTime < period) {
        world.update();
        ASSERT_NEAR((a->position - b->position).magnitude(), 2, kOrbitSeparation);
    }
    EXPECT_NEAR(world.getEnergy() / energy, 1, kOrbitEnergy);
    EXPECT_TRUE(world.getMomentum().isZero());
    EXPECT_NEAR(b->position.x, 1, kOrbitReturn);
    EXPECT_NEAR(b->position.y, 0, kOrbitReturn);
    EXPECT_EQ(world.bodies->getElements(), 2);
}

TEST(Stepping, CoincidentPointBodiesStandStill)
{
    World world;
    Body* a = addBody(world, Vector(3, 3, 0), Vector(), 1, 0);
    addBody(world, Vector(3, 3, 0), Vector(), 1, 0);
    world.update();
    world.update();
    EXPECT_EQ(world.timeStep, 0);
    EXPECT_EQ(world.elapsedTime, 0);
    EXPECT_EQ(world.bodies->getElements(), 2);
    EXPECT_EQ(a->position.x, 3);
    EXPECT_FALSE(std::isnan(a->velocity.x));
}

TEST(Stepping, RejectedStepAdvancesClockByTheTimeTaken)
{
    // Point masses far apart under a wide view: the chosen step is far longer
    // than their fall takes, so the energy check refines it.
    auto build = [](World& world) {
        world.viewSize = 1e6;
        addBody(world, Vector(0, 0, 0), Vector(), 1, 0);
        addBody(world, Vector(100, 0, 0), Vector(), 1, 0);
    };
    World world;
    build(world);
    world.update();
    const double full = world.timeStep;
    const double advanced = world.advancedTime;
    ASSERT_LT(advanced, full);

    // The advance is T / 2^(k(k+1)/2) after k rejections.
    bool matches = false;
    for (int k = 1; k <= 10 && !matches; ++k)
        matches = advanced == World::advanceAfterRejections(full, k);
    EXPECT_TRUE(matches) << "advanced " << advanced << " of " << full;
    EXPECT_EQ(world.elapsedTime, advanced);

    // The motion is one plain step of that length from the starting state.
    World reference;
    build(reference);
    reference.timeStep = advanced;
    reference.updateBodies();
    reference.timeStepBodies();
    for (ListNode *n = world.bodies->getHead(), *r = reference.bodies->getHead(); n || r; n = n->next, r = r->next) {
        ASSERT_TRUE(n && r);
        const Body* got = bodyOf(n);
        const Body* want = bodyOf(r);
        EXPECT_EQ(got->position.x, want->position.x);
        EXPECT_EQ(got->position.y, want->position.y);
        EXPECT_EQ(got->velocity.x, want->velocity.x);
        EXPECT_EQ(got->id, want->id);
    }
}

TEST(Stepping, AcceptedStepKeepsBodyObjects)
{
    World world;
    Body* a = addBody(world, Vector(), Vector(1, 0, 0));
    world.update();
    EXPECT_EQ(head(world), a);
    EXPECT_EQ(world.advancedTime, world.timeStep);
}

TEST(Stepping, RefinementIsBounded)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double timeStep;
        bool reachesCap; // every attempt is rejected until the cap accepts one
    };
    const Case cases[] = {
        {"step of 1e16", 1e16, true},
        {"step of 1e300", 1e300, false},
        {"infinite step", inf, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        addBody(world, Vector(0, 0, 0), Vector(), 1, 0);
        addBody(world, Vector(1, 0, 0), Vector(0, 0.1, 0), 1, 0);
        world.timeStep = c.timeStep;
        world.updateBodies();
        world.adaptiveStepBodies(2);
        if (c.reachesCap) {
            EXPECT_EQ(world.timeStepCount, kMaxStepsPerUpdate);
            // Nine rejections: T / 2^(9 * 10 / 2).
            EXPECT_EQ(world.advancedTime, World::advanceAfterRejections(c.timeStep, 9));
            EXPECT_EQ(world.advancedTime, c.timeStep / std::ldexp(1.0, 45));
        } else {
            EXPECT_LE(world.timeStepCount, kMaxStepsPerUpdate);
        }
        EXPECT_EQ(world.timeStep, c.timeStep);
    }
}

TEST(Stepping, EnergyAfterUpdateIsTheEnergyOfTheWorldLeft)
{
    // An orbit, a step the energy check refines, a merge and an empty world:
    // the energy the update keeps is getEnergy() of its result, bit for bit.
    auto orbit = [](World& w) {
        addBody(w, Vector(0, 0, 0), Vector(), 100, 1);
        addBody(w, Vector(5, 0, 0), Vector(0, std::sqrt(20.0), 0), 0.1, 0.2);
    };
    auto refined = [](World& w) {
        w.viewSize = 1e6;
        addBody(w, Vector(0, 0, 0), Vector(), 1, 0);
        addBody(w, Vector(100, 0, 0), Vector(), 1, 0);
    };
    auto merging = [](World& w) {
        addBody(w, Vector(0, 0, 0), Vector(1, 0, 0), 1, 1);
        addBody(w, Vector(2.5, 0, 0), Vector(-1, 0, 0), 3, 1);
        addBody(w, Vector(0, 40, 0), Vector(), 2, 1);
    };
    auto empty = [](World&) {};
    for (const auto& build : {+orbit, +refined, +merging, +empty}) {
        World world;
        build(world);
        for (int i = 0; i < 5; ++i) {
            world.update();
            const double expected = world.getEnergy();
            EXPECT_EQ(std::memcmp(&world.energyAfterUpdate, &expected, sizeof expected), 0)
                << world.energyAfterUpdate << " vs " << expected << " after update " << i;
        }
    }
}
