#include "Timeline.h"

#include "BodyBuilder.h"
#include "Camera.h"
#include "Clock.h"
#include "World.h"
#include "WorldSeen.h"
#include "WorldState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

namespace {

/// Eight bodies falling together on a slow spin: they pass close after about
/// 40 updates and merge, one pair after another, down to two by update 110.
void buildCluster(World& world)
{
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        const double r = 4 + 0.3 * i;
        addBody(world, Vector(r * std::cos(a), r * std::sin(a), 0), Vector(-0.3 * std::sin(a), 0.3 * std::cos(a), 0),
                1.0 + 0.1 * i, 0.4);
    }
}

/// Keyframes every 8 updates whatever the size of the world, so a short run
/// of a few bodies has many.
constexpr TimelineLimits kEveryFewUpdates{std::size_t{256} << 20, 8, 0};

/// What the user does to a world just before tick `tick` of a run.
using Script = std::function<void(World& world, int tick)>;

struct RunCase {
    const char* name;
    int trackMode;
    double speed;
    int maxTraceSegments;
    long long updates;
    Script script;
};

void prepare(World& world, const RunCase& run)
{
    buildCluster(world);
    world.trackMode = run.trackMode;
    world.selectedId = 103;
    world.simSpeed = run.speed;
    world.maxTraceSegments = run.maxTraceSegments;
    // The window's view draws once before the first tick.
    applyFrameToWorld(world);
}

int updatesAtSpeed(double speed)
{
    return speed > 0 ? static_cast<int>(std::ceil(speed)) : 0;
}

/// The world after each update straight from the start, ticking as the
/// window does (the runner's loop, at the world's speed): every moment up to
/// `updates`. Within a tick, an update is not followed by the frame yet; those
/// moments come from a second world that makes a tick's updates one by one
/// and then its frame, which must give what the tick gave.
std::vector<Seen> straightRun(const RunCase& run, long long updates)
{
    World ticked;
    World stepped;
    prepare(ticked, run);
    prepare(stepped, run);
    std::vector<Seen> seen{Seen(ticked)};
    for (int tick = 0; static_cast<long long>(seen.size()) <= updates; ++tick) {
        for (World* world : {&ticked, &stepped})
            if (run.script)
                run.script(*world, tick);
        for (int i = 1; i < updatesAtSpeed(stepped.simSpeed); ++i) {
            stepped.update();
            seen.emplace_back(stepped);
        }
        if (updatesAtSpeed(stepped.simSpeed) > 0)
            stepped.update();
        applyFrameToWorld(stepped);
        clockTick(ticked, ticked.simSpeed);
        if (updatesAtSpeed(ticked.simSpeed) > 0)
            seen.emplace_back(ticked);
        expectSeen(stepped, Seen(ticked));
    }
    seen.resize(static_cast<std::size_t>(updates + 1), seen.front());
    return seen;
}

/// A timeline of `run`: the world, its recorder and the ticks made.
struct Recorded {
    World world;
    WorldRecorder recorder{world};
    Timeline timeline;
    int ticks = 0;

    explicit Recorded(const RunCase& run) : timeline(world, recorder, kEveryFewUpdates)
    {
        prepare(world, run);
        timeline.begin();
    }

    void runTo(const RunCase& run, long long moment)
    {
        while (timeline.moment() < moment) {
            if (run.script)
                run.script(world, ticks);
            timeline.tick(world.simSpeed);
            ++ticks;
        }
    }
};

const std::vector<RunCase>& runCases()
{
    static const std::vector<RunCase> cases{
        {"fixed camera", World::kTrackFixedPoint, 1.0, 1000000, 110, nullptr},
        {"tracking the centre of mass", World::kTrackCenterOfMass, 1.0, 1000000, 110, nullptr},
        {"tracking the selected body, three updates a tick", World::kTrackSelectedObject, 3.0, 1000000, 110, nullptr},
        {"speed 2.5, trace lines at their bound", World::kTrackFixedPoint, 2.5, 150, 110, nullptr},
        {"the user zooms, tracks and changes the speed while it runs", World::kTrackFixedPoint, 1.0, 1000000, 110,
         [](World& world, int tick) {
             if (tick == 4)
                 world.viewSize *= 0.5;
             if (tick == 9)
                 world.simSpeed = 2.0;
             if (tick == 12) {
                 // A tick without updates still frames the camera it now tracks.
                 world.simSpeed = 0.0;
                 world.trackMode = World::kTrackCenterOfMass;
             }
             if (tick == 13)
                 world.simSpeed = 3.0;
             if (tick == 20) {
                 world.trackMode = World::kTrackSelectedObject;
                 world.selectedId = 104;
             }
             if (tick == 26)
                 world.selectedId = 101;
         }},
    };
    return cases;
}

} // namespace

TEST(TimelineTest, EveryMomentComesBackAsTheStraightRunLeftIt)
{
    for (const RunCase& run : runCases()) {
        SCOPED_TRACE(run.name);
        Recorded recorded(run);
        recorded.runTo(run, run.updates);
        Timeline& timeline = recorded.timeline;
        ASSERT_EQ(timeline.first(), 0);
        EXPECT_GT(timeline.keyframes(), 3u);

        const std::vector<Seen> reference = straightRun(run, timeline.last());
        // Every moment, in an order that goes back and forth across keyframes.
        std::vector<long long> moments(static_cast<std::size_t>(timeline.last() + 1));
        std::iota(moments.begin(), moments.end(), 0);
        std::shuffle(moments.begin(), moments.end(), std::mt19937(7));
        for (long long moment : moments) {
            SCOPED_TRACE(moment);
            ASSERT_TRUE(timeline.goTo(moment));
            EXPECT_EQ(timeline.moment(), moment);
            expectSeen(recorded.world, reference[static_cast<std::size_t>(moment)]);
        }
    }
}

TEST(TimelineTest, StepBackThenForwardGivesTheSameBits)
{
    const RunCase& run = runCases()[2];
    Recorded recorded(run);
    recorded.runTo(run, 60);
    Timeline& timeline = recorded.timeline;
    const Seen atEnd(recorded.world);
    const long long end = timeline.last();

    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(timeline.stepBack());
    EXPECT_EQ(timeline.moment(), end - 20);
    const std::vector<Seen> reference = straightRun(run, end);
    expectSeen(recorded.world, reference[static_cast<std::size_t>(end - 20)]);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(timeline.stepForward());
    expectSeen(recorded.world, atEnd);

    // At the end a step forward makes one new update, as a tick of speed 1.
    ASSERT_TRUE(timeline.stepForward());
    EXPECT_EQ(timeline.last(), end + 1);
    World twin;
    prepare(twin, run);
    for (long long done = 0; done < end; done += 3)
        clockTick(twin, 3.0);
    clockTick(twin, 1.0);
    expectSeen(recorded.world, Seen(twin));

    ASSERT_TRUE(timeline.goTo(0));
    EXPECT_FALSE(timeline.stepBack());
    expectSeen(recorded.world, reference[0]);
}

TEST(TimelineTest, StartingAgainFromAPastMomentRunsOnAsTheFirstRunDid)
{
    const RunCase& run = runCases()[1];
    Recorded recorded(run);
    Timeline& timeline = recorded.timeline;
    std::vector<Seen> firstRun{Seen(recorded.world)};
    while (timeline.last() < 100) {
        timeline.tick(1.0);
        firstRun.emplace_back(recorded.world);
    }

    ASSERT_TRUE(timeline.goTo(37));
    for (long long moment = 38; moment <= 100; ++moment) {
        timeline.tick(1.0);
        // What was recorded after the moment started from is replaced.
        EXPECT_EQ(timeline.last(), moment);
        expectSeen(recorded.world, firstRun[static_cast<std::size_t>(moment)]);
    }
    for (long long moment : {0LL, 36LL, 37LL, 38LL, 77LL}) {
        ASSERT_TRUE(timeline.goTo(moment));
        expectSeen(recorded.world, firstRun[static_cast<std::size_t>(moment)]);
    }
}

TEST(TimelineTest, StartingAgainWithinATickBeginsTheNewTicksThere)
{
    // Three updates a tick: moment 37 lies after the first update of a tick,
    // before its frame. The run taken up there ticks from 37 on.
    const RunCase& run = runCases()[2];
    Recorded recorded(run);
    recorded.runTo(run, 90);
    Timeline& timeline = recorded.timeline;
    ASSERT_TRUE(timeline.goTo(37));
    const std::vector<Seen> reference = straightRun(run, 37);

    World twin;
    prepare(twin, run);
    for (int tick = 0; tick < 12; ++tick)
        clockTick(twin, 3.0);
    twin.update();
    std::vector<Seen> taken{Seen(twin)};
    for (int tick = 0; tick < 10; ++tick) {
        timeline.tick(3.0);
        clockTick(twin, 3.0);
        taken.emplace_back(twin);
        expectSeen(recorded.world, taken.back());
    }
    EXPECT_EQ(timeline.last(), 67);
    for (long long moment : {67LL, 40LL, 37LL, 36LL, 12LL}) {
        SCOPED_TRACE(moment);
        ASSERT_TRUE(timeline.goTo(moment));
        if (moment >= 37 && (moment - 37) % 3 == 0)
            expectSeen(recorded.world, taken[static_cast<std::size_t>((moment - 37) / 3)]);
        else if (moment < 37)
            expectSeen(recorded.world, reference[static_cast<std::size_t>(moment)]);
    }
    // Between the new ticks: one update after the tick that ended at 37 + 3.
    ASSERT_TRUE(timeline.goTo(41));
    World between;
    prepare(between, run);
    for (int tick = 0; tick < 12; ++tick)
        clockTick(between, 3.0);
    between.update();
    clockTick(between, 3.0);
    between.update();
    expectSeen(recorded.world, Seen(between));
}

TEST(TimelineTest, ChoicesMadeWhileStoppedStayAsMomentsComeBack)
{
    const RunCase& run = runCases()[0];
    Recorded recorded(run);
    recorded.runTo(run, 60);
    Timeline& timeline = recorded.timeline;
    World& world = recorded.world;

    // The user zooms in and selects another body at the end of the run.
    world.viewSize = 3.5;
    world.gridWidth = 0.5;
    world.selectedId = 102;
    ASSERT_TRUE(timeline.goTo(30));
    ASSERT_TRUE(timeline.stepBack());
    EXPECT_EQ(world.viewSize, 3.5);
    EXPECT_EQ(world.selectedId, 102);

    // The bodies are those of the run, whose camera was the wider one.
    World reference;
    prepare(reference, run);
    for (int i = 0; i < 29; ++i)
        clockTick(reference, 1.0);
    reference.viewSize = 3.5;
    reference.gridWidth = 0.5;
    expectSeen(world, Seen(reference));

    // Started from here, the run goes on under the user's camera.
    timeline.tick(1.0);
    reference.selectedId = 102;
    clockTick(reference, 1.0);
    expectSeen(world, Seen(reference));
    EXPECT_EQ(timeline.last(), 30);
}

TEST(TimelineTest, MomentsOutsideTheTimelineAreRefused)
{
    World world;
    buildCluster(world);
    WorldRecorder recorder(world);
    Timeline timeline(world, recorder, kEveryFewUpdates);
    EXPECT_FALSE(timeline.goTo(0));
    EXPECT_FALSE(timeline.stepForward());
    // Without a timeline a tick is only a tick.
    EXPECT_EQ(timeline.tick(2.0), 2);

    timeline.begin();
    for (int i = 0; i < 10; ++i)
        timeline.tick(1.0);
    const Seen atEnd(world);
    for (long long moment : {-1LL, 11LL, 1LL << 40})
        EXPECT_FALSE(timeline.goTo(moment));
    expectSeen(world, atEnd);
    EXPECT_EQ(timeline.moment(), 10);

    // Beginning again forgets the moments before.
    timeline.begin();
    EXPECT_EQ(timeline.last(), 0);
    EXPECT_FALSE(timeline.goTo(5));
    EXPECT_FALSE(timeline.stepBack());
}

namespace {

/// A star and `planets` planets on orbits that stay clear of each other.
void buildOrbits(World& world, int planets, bool traces)
{
    addBody(world, Vector(), Vector(), 1000.0, 1.0)->drawTrace = traces;
    for (int i = 1; i <= planets; ++i) {
        const double r = 6.0 + 1.5 * i;
        Body* planet = addBody(world, Vector(r, 0, 0), Vector(0, std::sqrt(1000.0 / r), 0), 0.01, 0.1);
        planet->drawTrace = traces;
    }
}

/// A run through a timeline under a budget beside the same run straight,
/// every moment of which is kept to compare with.
struct BudgetRun {
    World world;
    World twin;
    WorldRecorder recorder{world};
    Timeline timeline;
    std::vector<Seen> straightRun;
    std::size_t mostHeld = 0;

    BudgetRun(const std::function<void(World&)>& build, std::size_t budget, int updates)
        : timeline(world, recorder, {budget, 8, 0})
    {
        build(world);
        build(twin);
        straightRun.emplace_back(twin);
        timeline.begin();
        for (int i = 0; i < updates; ++i) {
            timeline.tick(1.0);
            clockTick(twin, 1.0);
            straightRun.emplace_back(twin);
            mostHeld = std::max(mostHeld, timeline.heldBytes());
        }
    }

    void expectMomentComesBack(long long moment)
    {
        SCOPED_TRACE(moment);
        ASSERT_TRUE(timeline.goTo(moment));
        expectSeen(world, straightRun[static_cast<std::size_t>(moment)]);
    }
};

} // namespace

TEST(TimelineTest, KeyframesThinOutWithinTheBudgetAndEveryMomentStillComesBack)
{
    // Twelve bodies without trace lines: the keyframes' copies of the bodies
    // fill the budget, and the spacing doubles while the moments all stay.
    constexpr std::size_t kBudget = 160 * 1024;
    BudgetRun run([](World& world) { buildOrbits(world, 11, false); }, kBudget, 3000);
    EXPECT_LE(run.mostHeld, kBudget);
    EXPECT_GE(run.timeline.spacing(), 16 * 8);
    EXPECT_EQ(run.timeline.first(), 0);

    for (long long moment = 3000; moment >= 0; moment -= 97) {
        run.expectMomentComesBack(moment);
        // Brought back from the keyframe before it, never from further.
        EXPECT_LE(run.timeline.replayedUpdates(), 2 * run.timeline.spacing());
    }

    // Stepping back from a moment replays a short stretch, not the way from
    // the keyframe again.
    run.expectMomentComesBack(2990);
    const long long longest = run.timeline.replayedUpdates();
    for (long long moment = 2989; moment > 2980; --moment) {
        ASSERT_TRUE(run.timeline.stepBack());
        expectSeen(run.world, run.straightRun[static_cast<std::size_t>(moment)]);
        EXPECT_LE(run.timeline.replayedUpdates(), longest / 8) << moment;
    }
}

TEST(TimelineTest, WhenTraceLinesFillTheBudgetTheOldestMomentsGo)
{
    // Every body traces and the lines are at their bound: each moment holds
    // pieces no later one needs, which only letting go of the oldest moments frees.
    constexpr std::size_t kBudget = 64 * 1024;
    BudgetRun run(
        [](World& world) {
            buildOrbits(world, 2, true);
            world.maxTraceSegments = 90;
        },
        kBudget, 2000);
    Timeline& timeline = run.timeline;
    EXPECT_LE(run.mostHeld, kBudget);
    EXPECT_GT(timeline.first(), 0);
    EXPECT_GE(timeline.last() - timeline.first(), 2 * timeline.spacing());
    EXPECT_FALSE(timeline.goTo(timeline.first() - 1));

    for (long long moment = timeline.last(); moment >= timeline.first(); moment -= 13)
        run.expectMomentComesBack(moment);
}

TEST(TimelineTest, AWorldTouchedAtAPastMomentRunsOnFromThereAndKeepsThePast)
{
    // The panel rounds the colour of a body it shows: no edit, but another
    // world at this moment.
    const RunCase& run = runCases()[0];
    Recorded recorded(run);
    recorded.runTo(run, 60);
    Timeline& timeline = recorded.timeline;
    World& world = recorded.world;
    const std::vector<Seen> reference = straightRun(run, 60);
    const auto roundColour = [](World& w) { bodyOf(w.bodies->getHead())->colorR = 26.0f / 255.0f; };

    ASSERT_TRUE(timeline.goTo(30));
    roundColour(world);
    timeline.touched();
    // Until a run goes on from it, the moments come back as recorded.
    ASSERT_TRUE(timeline.goTo(31));
    expectSeen(world, reference[31]);
    ASSERT_TRUE(timeline.goTo(30));
    expectSeen(world, reference[30]);

    roundColour(world);
    timeline.touched();
    const std::uint64_t before = timeline.revision();
    World twin;
    prepare(twin, run);
    for (int i = 0; i < 30; ++i)
        clockTick(twin, 1.0);
    roundColour(twin);
    std::vector<Seen> touchedRun{Seen(twin)};
    for (int i = 0; i < 20; ++i) {
        timeline.tick(1.0);
        clockTick(twin, 1.0);
        touchedRun.emplace_back(twin);
    }
    EXPECT_NE(timeline.revision(), before);
    EXPECT_EQ(timeline.last(), 50);

    // However thin the keyframes, the touched moment stays one of them.
    const std::size_t keyframes = timeline.keyframes();
    timeline.setBudget(timeline.heldBytes() - 1);
    ASSERT_LT(timeline.keyframes(), keyframes);
    ASSERT_EQ(timeline.first(), 0);
    for (long long moment : {45LL, 30LL, 29LL, 0LL, 38LL}) {
        SCOPED_TRACE(moment);
        ASSERT_TRUE(timeline.goTo(moment));
        expectSeen(world, moment < 30 ? reference[static_cast<std::size_t>(moment)]
                                      : touchedRun[static_cast<std::size_t>(moment - 30)]);
    }
}

TEST(TimelineTest, ABudgetBelowTheMomentsTheUserTouchedLetsTheOldestGo)
{
    // Every tick starts from a touched world, so every keyframe is one that
    // thinning keeps: only letting go of the oldest moments can free memory.
    const RunCase& run = runCases()[0];
    Recorded recorded(run);
    Timeline& timeline = recorded.timeline;
    for (int i = 0; i < 12; ++i) {
        timeline.touched();
        timeline.tick(1.0);
    }
    const std::size_t keyframes = timeline.keyframes();
    ASSERT_GE(keyframes, 12u);

    timeline.setBudget(timeline.heldBytes() / 2);
    EXPECT_LE(timeline.heldBytes(), timeline.budget());
    EXPECT_LT(timeline.keyframes(), keyframes);
    EXPECT_GT(timeline.first(), 0);
    EXPECT_TRUE(timeline.goTo(timeline.first()));
    EXPECT_FALSE(timeline.goTo(timeline.first() - 1));
}
