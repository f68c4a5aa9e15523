/*
 * Checks predicted body paths against the simulation itself. A copy of a world goes through
 * computeFuturePaths(), then the original is stepped by the plain update loop, and the drawn
 * points must match the recorded positions bit for bit, after these have been mapped into the
 * moving frame where there is one. The copy has to be taken first, because the loop moves the
 * original world. Further tests cover thinning, the limit on tracing bodies, cancelling, which
 * changes make a prediction stale, and the background worker that publishes results.
 */
#include "BodyBuilder.h"
#include "CircularPair.h"
#include "Camera.h"
#include "FuturePaths.h"
#include "FuturePathsWorker.h"
#include "ViewFrame.h"
#include "World.h"
#include "WorldText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// How long a test waits for the worker before it calls it hung.
constexpr auto kWorkerPatience = std::chrono::seconds(60);

// A star with a planet and its moon, and a comet that falls into the star.
void starPlanetMoon(World& world)
{
    addBody(world, Vector(0, 0, 0), Vector(), 1000, 1.0);
    addBody(world, Vector(8, 0, 0), Vector(0, 11.2, 0), 10, 0.3);
    // The moon starts 0.8 outside the planet and 3.5 faster (14.7 against 11.2), so it circles the
    // planet while both go round the star.
    addBody(world, Vector(8.8, 0, 0), Vector(0, 14.7, 0), 0.01, 0.05);
    // The velocity points straight at the star: three time units along (1, -2) from (-3, 6) lead
    // to the origin.
    addBody(world, Vector(-3, 6, 0), Vector(1, -2, 0), 0.1, 0.2);
}

// Twenty bodies on a turning ring that fall together and merge: enough for the
// gathered pair kernels, and several merges into bodies that trace and ones that
// do not.
void collapsingRing(World& world)
{
    for (int i = 0; i < 20; ++i) {
        // A twentieth of a full turn per body, so the ring closes: 20 * 0.314159 is about 2π.
        const double a = i * 0.314159;
        // The velocity is 2 along the ring plus 1 towards its centre, which makes the ring turn
        // and shrink at once. At i = 0 the body stands at (6, 0) and moves with (-1, 2).
        Body* body = addBody(world, Vector(6 * std::cos(a), 6 * std::sin(a), 0),
            Vector(-2 * std::sin(a) - std::cos(a), 2 * std::cos(a) - std::sin(a), 0), 5 + i % 3, 0.4);
        // Bodies 3, 7, 11, 15 and 19 do not trace, so 15 paths are expected. Index 19, which two
        // cases select, is among those without a path.
        body->drawTrace = i % 4 != 3;
    }
    // A view this small bounds the step, so a tracking camera, which frames the
    // whole world, changes the steps from the first update on.
    world.viewSize = 1.0;
}

// What one body did in the reference run. The index is the update number, with 0 for the start, so
// for a vanished body positions.size() is the first update it is missing after: positions for
// updates 0 to 6 give size 7. frameEndOf() and expectPathFollows() rely on this.
struct Trajectory {
    std::vector<Vector> positions; // after update 0, 1, ...
    std::vector<double> masses;
    bool vanished = false;
};

// The headless runner's loop, written out: the first frame, then updates each
// followed by the frame the view shows after it.
std::map<int, Trajectory> runnersLoop(World& world, long long updates)
{
    std::map<int, Trajectory> seen;
    // Appends only for bodies still in the list, so the vectors of a merged body stop growing at
    // its last update.
    auto record = [&] {
        for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next)
        {
            seen[bodyOf(node)->id].positions.push_back(bodyOf(node)->position);
            seen[bodyOf(node)->id].masses.push_back(bodyOf(node)->mass);
        }
    };
    // The frame has to be applied before the first update too: a tracking camera changes the view,
    // the view bounds the step, and a late start would give other positions from update 1 on.
    applyFrameToWorld(world);
    record();
    for (long long k = 1; k <= updates; ++k) {
        world.update();
        applyFrameToWorld(world);
        // Looks at each id seen so far, not at the list, since a merged body can no longer be
        // found there. Once set, the flag stays set.
        for (auto& [id, trajectory] : seen)
            trajectory.vanished = trajectory.vanished || world.getBody(id) == nullptr;
        record();
    }
    return seen;
}

// Stricter than ==: 0.0 and -0.0 differ, while two NaNs with the same bits are equal.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The first update a body of `frame` is gone after, or one past the last.
long long frameEndOf(const FrameBodies& frame, const std::map<int, Trajectory>& trajectories, long long updates)
{
    // With 300 updates and no loss the end is 301. If one of the two bodies has positions for
    // updates 0 to 119 only, it is 120. An id without a trajectory leaves the end as it is.
    long long end = updates + 1;
    for (int id : {frame.bodyId, frame.primaryId}) {
        const auto found = trajectories.find(id);
        if (found != trajectories.end() && found->second.vanished)
            end = std::min(end, static_cast<long long>(found->second.positions.size()));
    }
    return end;
}

// The trajectories as `frame` sees them, each position in the frame's axes at
// its own update, up to `end`.
void seeFromFrame(std::map<int, Trajectory>& trajectories, const FrameBodies& frame, long long end)
{
    const Trajectory& body = trajectories.at(frame.bodyId);
    // Only a rotating frame needs a second body. Otherwise the body stands in for it, so at() is
    // not asked for a primaryId that may have no trajectory, which would throw.
    const Trajectory& primary = trajectories.at(frame.frame == Frame::Rotating ? frame.primaryId : frame.bodyId);
    // All maps are built before any position is rewritten: body and primary refer into the same
    // trajectories the loop below changes in place, so mapping as we go would derive later poses
    // from positions already mapped.
    std::vector<PlaneMap> toFrame;
    for (long long u = 0; u < end; ++u)
        toFrame.push_back(mapFrom(poseOf(frame.frame, body.positions[u].x, body.positions[u].y, body.masses[u],
                                      primary.positions[u].x, primary.positions[u].y, primary.masses[u]),
            FramePose {}));
    for (auto& [id, trajectory] : trajectories) {
        // Positions from the frame's end on stay in world axes. No path is expected to reach them,
        // as its last update is at most end - 1.
        for (std::size_t u = 0; u < trajectory.positions.size() && u < toFrame.size(); ++u)
            trajectory.positions[u] = toFrame[u].apply(trajectory.positions[u]);
    }
}

// A failed ASSERT leaves only this helper, so the caller still goes on to the other paths.
void expectPathFollows(const FuturePath& path, const Trajectory& trajectory, long long updates, long long frameEnd)
{
    SCOPED_TRACE("body " + std::to_string(path.bodyId));
    const long long lastUpdate = static_cast<long long>(trajectory.positions.size()) - 1;
    // A path ends where its body merges, or before, where the frame's body does.
    EXPECT_EQ(path.merged, trajectory.vanished && lastUpdate + 1 < frameEnd);
    // For 300 updates and a body last seen at update 119, a frame that lasts gives 119 and merged.
    // A frame that ends at 80 gives 79 and not merged. The frame's own body, or one lost in the
    // same update, does not count as merged either, because lastUpdate + 1 then equals frameEnd.
    EXPECT_EQ(path.lastUpdate, std::min(trajectory.vanished ? lastUpdate : updates, frameEnd - 1));
    ASSERT_FALSE(path.points.empty());
    for (std::size_t i = 0; i < path.points.size(); ++i) {
        // Points lie a stride apart, except the last, which sits on the path's last update
        // wherever that falls. With stride 8 and last update 300 they are 0, 8, ..., 296 and then
        // 300.
        const long long update = i + 1 == path.points.size() ? path.lastUpdate : static_cast<long long>(i) * path.stride;
        // Keeps the index below inside the recorded positions, even if the path claims to run
        // longer than its body lived.
        ASSERT_LE(update, lastUpdate);
        const Vector& p = trajectory.positions[update];
        ASSERT_TRUE(sameBits(path.points[i].x, p.x) && sameBits(path.points[i].y, p.y))
            << "point " << i << " (update " << update << "): " << path.points[i].x << ", " << path.points[i].y
            << " against " << p.x << ", " << p.y;
    }
}

// One row of the parameter table. The name is more than a label: the test compares it to decide
// which outcome to expect. The budget is shared by all paths of the world.
struct PathCase {
    std::string name;
    void (*build)(World&);
    int trackMode;
    int selectIndex; // body to select, -1 for none
    long long updates;
    std::size_t pointBudget;
    Frame frame = Frame::Fixed;
};

// gtest finds this by argument-dependent lookup and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.name;
}

class FuturePathsEqualTheRunner : public testing::TestWithParam<PathCase> {};

} // namespace

TEST_P(FuturePathsEqualTheRunner, AtEveryDrawnPoint)
{
    const PathCase& c = GetParam();
    World world;
    c.build(world);
    world.trackMode = c.trackMode;
    if (c.selectIndex >= 0) {
        // The index counts along the body list and is not checked against its end, so it must be
        // below the number of bodies: 20 for the ring, 4 for the planet worlds.
        ListNode* node = world.bodies->getHead();
        for (int i = 0; i < c.selectIndex; ++i)
            node = node->next;
        world.selectedId = bodyOf(node)->id;
    }
    world.frame = c.frame;
    // Read before anything moves, because the frame's bodies may merge away during the reference
    // run.
    const FrameBodies frame = frameBodiesOf(world);
    if (c.frame != Frame::Fixed) {
        ASSERT_EQ(frame.frame, c.frame) << "the case was meant to move its frame";
    }
    const std::string before = worldText(world);
    const int segmentsBefore = world.traces->getElements();

    // From here to the checks on the world only the copy may change. The text and the segment
    // count taken above would show any write to the original.
    std::unique_ptr<World> copy = copyForFuture(world);
    const std::atomic<bool> cancel {false};
    const FuturePaths future = computeFuturePaths(*copy, c.updates, cancel, c.pointBudget);
    EXPECT_TRUE(future.complete);
    EXPECT_EQ(future.updates, c.updates);
    EXPECT_EQ(copy->traces->getElements(), 0) << "the copy records no traces";
    EXPECT_EQ(worldText(world), before) << "the world itself does not move";
    EXPECT_EQ(world.traces->getElements(), segmentsBefore);

    // Collected before runnersLoop(), which drops merged bodies from the list although their paths
    // are still expected.
    std::vector<int> tracing;
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next) {
        if (bodyOf(node)->drawTrace)
            tracing.push_back(bodyOf(node)->id);
    }
    const int selected = world.selectedId;
    EXPECT_TRUE(future.frame == frame);
    std::map<int, Trajectory> expected = runnersLoop(world, c.updates);
    const long long frameEnd = frameEndOf(frame, expected, c.updates);
    // In the fixed frame the recorded positions already are the expected ones, and its ids need
    // not have a trajectory to look up.
    if (frame.frame != Frame::Fixed)
        seeFromFrame(expected, frame, frameEnd);
    std::vector<int> pathIds;
    for (const FuturePath& path : future.paths)
        pathIds.push_back(path.bodyId);
    EXPECT_EQ(pathIds, tracing) << "one path per tracing body, in list order";
    std::size_t merged = 0;
    std::size_t points = 0;
    for (const FuturePath& path : future.paths) {
        ASSERT_EQ(expected.count(path.bodyId), 1u);
        expectPathFollows(path, expected.at(path.bodyId), c.updates, frameEnd);
        merged += path.merged;
        points += path.points.size();
    }
    // The extra point per path is the one at its last update, which may fall between strides. Four
    // paths on a budget of 2400 may hold 2404 points, unless the minimum per path adds up to more
    // than the budget.
    EXPECT_LE(points, std::max(c.pointBudget, kFuturePathMinimumPoints * future.paths.size()) + future.paths.size());
    // Guards the cases themselves: if a change to the physics kept the ring from merging, the
    // comparison above would still pass but no longer cover merges.
    if (c.build == collapsingRing && c.updates > 0) {
        EXPECT_GT(merged, 0u) << "the world was meant to merge";
        if (selected != 0 && c.trackMode == World::kTrackSelectedObject) {
            EXPECT_EQ(expected.at(selected).vanished, c.name == "RingSelectionGone")
                << "the camera was meant to follow the selection throughout, or lose it";
        }
        // Without a loss frameEnd is updates + 1, so the left side is true only if a body of the
        // frame vanished within the run.
        EXPECT_EQ(frameEnd <= c.updates, c.name == "RingCentredOnVanishing") << "the frame was meant to end, or not";
    }
}

namespace {

void starPlanetMoonLong(World& world)
{
    starPlanetMoon(world);
    // A view of 2 keeps the steps short, so thousands of updates stay in orbit.
    world.viewSize = 2.0;
}

} // namespace

// The lambda makes each name part of the test's name, so names must be unique and made of letters
// and digits. RingSelectionGone and RingCentredOnVanishing are also compared in the test body and
// must be renamed there as well.
INSTANTIATE_TEST_SUITE_P(FuturePaths, FuturePathsEqualTheRunner,
    testing::Values(
        PathCase {"RingFixedCamera", collapsingRing, World::kTrackFixedPoint, -1, 300, kFuturePointBudget},
        PathCase {"RingCenterOfMass", collapsingRing, World::kTrackCenterOfMass, -1, 300, kFuturePointBudget},
        PathCase {"RingSelectedBody", collapsingRing, World::kTrackSelectedObject, 4, 300, kFuturePointBudget},
        PathCase {"RingSelectionGone", collapsingRing, World::kTrackSelectedObject, 19, 300, kFuturePointBudget},
        PathCase {"PlanetFixedCamera", starPlanetMoon, World::kTrackFixedPoint, -1, 400, kFuturePointBudget},
        PathCase {"PlanetSelectedMoon", starPlanetMoon, World::kTrackSelectedObject, 2, 400, kFuturePointBudget},
        // Far more updates than the budget allows points: the paths thin out.
        PathCase {"ThinnedPaths", starPlanetMoonLong, World::kTrackCenterOfMass, -1, 6000, 4 * 600},
        PathCase {"NoUpdates", collapsingRing, World::kTrackFixedPoint, -1, 0, kFuturePointBudget},
        // Each point in the frame's axes as they stood at its own update.
        PathCase {"PlanetCentredOnPlanet", starPlanetMoon, World::kTrackFixedPoint, 1, 400, kFuturePointBudget,
            Frame::Centred},
        PathCase {"MoonRotatingWithPlanet", starPlanetMoon, World::kTrackFixedPoint, 2, 400, kFuturePointBudget,
            Frame::Rotating},
        PathCase {"ThinnedRotating", starPlanetMoonLong, World::kTrackFixedPoint, 1, 6000, 4 * 600, Frame::Rotating},
        // Past the merge of the frame's body the frame has no pose: every path ends.
        PathCase {"RingCentredOnVanishing", collapsingRing, World::kTrackFixedPoint, 19, 300, kFuturePointBudget,
            Frame::Centred}),
    [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

TEST(FuturePaths, ThinnedPathsKeepTheirBudget)
{
    World world;
    starPlanetMoonLong(world);
    std::unique_ptr<World> copy = copyForFuture(world);
    const std::atomic<bool> cancel {false};
    const FuturePaths future = computeFuturePaths(*copy, 20000, cancel, 4 * 600);
    ASSERT_EQ(future.paths.size(), 4u);
    for (const FuturePath& path : future.paths) {
        // A merged path may end after a few updates, so the bounds on its length would not apply.
        if (path.merged)
            continue;
        // 600 points are each path's share of the budget, plus its end point. The lower bound
        // leaves room for a stride coarser than needed: 20000 / 600 asks for at least 34, yet a
        // stride of 64 still gives 313 points and the end, 314.
        EXPECT_LE(path.points.size(), 601u);
        EXPECT_GE(path.points.size(), 300u) << "thinned evenly, not cut short";
        EXPECT_EQ(path.lastUpdate, 20000);
        EXPECT_GT(path.stride, 1);
    }
}

TEST(FuturePaths, ACircularPairStandsStillInItsFrames)
{
    // Over three turns: the turning frame holds both bodies where they are, a
    // frame centred on the heavy one holds it at its origin while the light
    // one loops about it at the pair's distance.
    struct Case {
        const char* name;
        Frame frame;
        bool centreOnHeavy;
        double heavyMoves, lightMoves; // largest distance from the path's first point
        double lightDistance;          // from the frame's origin, or -1 for any
    };
    // The light body's 2.0 is the diameter of its circle of radius 1.0, the farthest it can get
    // from its starting point. A distance of -1 turns the distance check off.
    const Case cases[] = {
        {"turning with the pair", Frame::Rotating, false, 0.0, 0.0, -1},
        {"centred on the heavy one", Frame::Centred, true, 0.0, 2.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Body* heavy = addCircularPair(world);
        world.frame = c.frame;
        if (c.centreOnHeavy)
            world.selectedId = heavy->id;
        std::unique_ptr<World> copy = copyForFuture(world);
        const std::atomic<bool> cancel {false};
        const FuturePaths future = computeFuturePaths(*copy, 300, cancel);
        ASSERT_EQ(future.frame.frame, c.frame);
        ASSERT_EQ(future.paths.size(), 2u);
        // Indexed like the paths, which come in list order: the heavy body first, then the light
        // one.
        const double moves[2] = {c.heavyMoves, c.lightMoves};
        for (int i = 0; i < 2; ++i) {
            const FuturePath& path = future.paths[i];
            ASSERT_EQ(path.lastUpdate, 300);
            double farthest = 0.0;
            for (const PathPoint& p : path.points) {
                farthest = std::max(farthest, std::hypot(p.x - path.points[0].x, p.y - path.points[0].y));
                if (i == 1 && c.lightDistance > 0) {
                    EXPECT_NEAR(std::hypot(p.x, p.y), c.lightDistance, 1e-3);
                }
            }
            EXPECT_NEAR(farthest, moves[i], 1e-4) << (i == 0 ? "heavy" : "light");
        }
        // Held to exact zero, not to a tolerance, because the heavy body is itself the origin of
        // this frame.
        if (c.centreOnHeavy) {
            EXPECT_EQ(future.paths[0].points.back().x, 0.0);
            EXPECT_EQ(future.paths[0].points.back().y, 0.0);
        }
    }
}

// Beyond kMostFuturePaths tracing bodies the paths would break the point
// budget: none are computed, and not an update is spent on them.
TEST(FuturePaths, TooManyTracingBodiesGetNoneAtOnce)
{
    // Both sides of the limit: exactly kMostFuturePaths bodies still get their paths, one more
    // gets none.
    for (const std::size_t tracing : {kMostFuturePaths, kMostFuturePaths + 1}) {
        SCOPED_TRACE(tracing);
        World world;
        for (std::size_t i = 0; i < tracing + 10; ++i) {
            Body* body = world.createBody(("b" + std::to_string(i)).c_str());
            body->position = Vector(10.0 * static_cast<double>(i), 0, 0);
            body->drawTrace = i < tracing;
        }
        // Kills a tracing body and adds another, so the count comes out the same only if dead
        // bodies are left out and late ones counted.
        world.getBody("b0")->alive = false;
        world.createBody("one more")->drawTrace = true;
        EXPECT_EQ(tracingBodies(world), tracing);
        std::unique_ptr<World> copy = copyForFuture(world);
        const std::atomic<bool> cancel {false};
        const bool tooMany = tracing > kMostFuturePaths;
        // A thousand updates are asked for only where none may run, so the unchanged elapsed time
        // below proves they were skipped. Zero updates keep the allowed case quick and its time
        // unchanged too.
        const FuturePaths future = computeFuturePaths(*copy, tooMany ? 1000 : 0, cancel);
        // Refusing is a finished answer, unlike a cancel, which leaves complete false.
        EXPECT_TRUE(future.complete);
        EXPECT_EQ(future.tooManyBodies, tooMany);
        EXPECT_EQ(future.paths.size(), tooMany ? 0u : tracing);
        EXPECT_EQ(copy->elapsedTime, world.elapsedTime);
    }
}

TEST(FuturePaths, CancelledBeforeTheFirstUpdate)
{
    World world;
    collapsingRing(world);
    std::unique_ptr<World> copy = copyForFuture(world);
    // Set before the call, so the copy's clock must not advance at all.
    const std::atomic<bool> cancel {true};
    const FuturePaths future = computeFuturePaths(*copy, 1000, cancel);
    EXPECT_FALSE(future.complete);
    EXPECT_EQ(copy->elapsedTime, world.elapsedTime);
}

TEST(FuturePaths, InputsChangeWithWhatTheClockReads)
{
    struct Case {
        const char* name;
        void (*change)(World&);
        bool changes;
    };
    // The last field says whether the change must count. Even 1e-12 on a velocity does, so there
    // is no tolerance. The selection counts only while the camera or the frame depends on it.
    const Case cases[] = {
        {"nothing", [](World&) {}, false},
        {"a velocity", [](World& w) { bodyOf(w.bodies->getHead())->velocity.y += 1e-12; }, true},
        {"a mass", [](World& w) { bodyOf(w.bodies->getHead())->mass = 7; }, true},
        {"a trace flag", [](World& w) { bodyOf(w.bodies->getHead())->drawTrace = false; }, true},
        {"the view size", [](World& w) { w.viewSize *= 1.1; }, true},
        {"the tracking mode", [](World& w) { w.trackMode = World::kTrackCenterOfMass; }, true},
        {"G", [](World& w) { w.gravityConstant = 2; }, true},
        {"a new body", [](World& w) { w.createBody(); }, true},
        {"the selection, camera fixed", [](World& w) { w.selectedId = 101; }, false},
        {"the view centre, camera fixed", [](World& w) { w.viewX = 5; }, false},
        {"the frame", [](World& w) { w.frame = Frame::Rotating; }, true},
        {"the selection, frame centred", [](World& w) { w.selectedId = 101; }, true},
        {"the selection, camera on it",
            [](World& w) {
                w.trackMode = World::kTrackSelectedObject;
                w.selectedId = 101;
            },
            true},
        {"a NaN position that stays", [](World& w) { bodyOf(w.bodies->getHead())->position.x = NAN; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        starPlanetMoon(world);
        // Differs from the 101 the cases set, so that selecting is a real change.
        world.selectedId = 100;
        // Set before the first snapshot, so that the selection alone differs between the two.
        // Otherwise the switch of mode would make them unequal by itself. The cases are found by
        // name, so a new name has to be changed here too.
        if (std::string(c.name) == "the selection, camera on it")
            world.trackMode = World::kTrackSelectedObject;
        if (std::string(c.name) == "the selection, frame centred")
            world.frame = Frame::Centred;
        const FutureInputs before(world, 300);
        c.change(world);
        const FutureInputs after(world, 300);
        EXPECT_EQ(before != after, c.changes);
        // Also holds for the NaN case, which a comparison of doubles with == would fail, as NaN is
        // not equal to itself. A world with a NaN would then seem changed at every look.
        EXPECT_EQ(FutureInputs(world, 300), after) << "the same world gives the same inputs";
        EXPECT_NE(FutureInputs(world, 301), after) << "the number of updates counts";
    }
}

TEST(FuturePathsWorker, FiftyRapidRequestsPublishOnlyTheNewest)
{
    // Declared before the worker and so destroyed after it, which keeps the counter alive for as
    // long as the callback can run.
    std::atomic<int> published {0};
    FuturePathsWorker worker([&] { ++published; });
    World world;
    collapsingRing(world);
    Body* first = bodyOf(world.bodies->getHead());
    for (int i = 0; i < 50; ++i) {
        // A new velocity each time makes every request differ from the one before, so each must be
        // accepted.
        first->velocity.x = 0.01 * i;
        EXPECT_TRUE(worker.request(world, 200));
    }
    EXPECT_FALSE(worker.request(world, 200)) << "the same inputs again start nothing";
    // Polls up to a deadline, so a hung worker fails the assertion below instead of blocking the
    // whole run.
    const auto deadline = std::chrono::steady_clock::now() + kWorkerPatience;
    while (!worker.idle() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(worker.idle());

    const FuturePathsWorker::Published latest = worker.latest();
    ASSERT_NE(latest.paths, nullptr);
    EXPECT_TRUE(latest.current);
    // The exact number depends on timing: a quick worker may finish some of the earlier requests
    // before the next one replaces them. What is certain is one publication at least and one per
    // request at most.
    EXPECT_GE(published.load(), 1);
    EXPECT_LE(published.load(), 50);

    // The world still holds the last request's velocity, so computing it here directly gives what
    // the worker must have published.
    std::unique_ptr<World> copy = copyForFuture(world);
    const std::atomic<bool> cancel {false};
    const FuturePaths expected = computeFuturePaths(*copy, 200, cancel);
    ASSERT_EQ(latest.paths->paths.size(), expected.paths.size());
    for (std::size_t i = 0; i < expected.paths.size(); ++i) {
        const FuturePath& a = latest.paths->paths[i];
        const FuturePath& b = expected.paths[i];
        // Equal sizes first, or the memcmp below could read past the shorter path.
        ASSERT_EQ(a.points.size(), b.points.size());
        EXPECT_EQ(std::memcmp(a.points.data(), b.points.data(), a.points.size() * sizeof(PathPoint)), 0);
    }

    // A change makes the published paths old until the new ones arrive (these
    // would take minutes).
    first->velocity.x = -1;
    worker.request(world, 100000);
    EXPECT_FALSE(worker.latest().current);
    EXPECT_EQ(worker.latest().paths, latest.paths) << "the old paths stay until then";
    worker.cancel();
    EXPECT_EQ(worker.latest().paths, nullptr) << "a cancel forgets the old paths";
    // The same request right after itself would start nothing, so a cancel must also forget the
    // inputs. This computation is left running for the worker's destructor to stop.
    EXPECT_TRUE(worker.request(world, 100000)) << "after a cancel the same inputs compute again";
}

TEST(FuturePathsWorker, TeardownCancelsALongComputation)
{
    World world;
    collapsingRing(world);
    for (int i = 0; i < 200; ++i)
        addBody(world, Vector(100 + i, 50, 0), Vector(0, 1, 0), 1, 0.1);
    const auto start = std::chrono::steady_clock::now();
    {
        // The inner scope ends the worker before the clock is read, so the measured time includes
        // its destructor.
        FuturePathsWorker worker;
        worker.request(world, 100000);
        // Gives the worker time to get into the computation, so that the destructor has to
        // interrupt running work and not just drop a waiting request.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(worker.idle());
    }
    // 100000 updates of 220 bodies would take minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}
