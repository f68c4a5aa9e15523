// The timeline's figures: what a bring-back costs, what the keyframes hold and
// what recording adds to a tick of the clock.
//
//   bench_timeline [bring-back|figure-eight|recording]   (all three when none)
//   bench_timeline ticks BODIES TICKS plain|recorded
//
// bring-back:   a 10,000-update run of the 1000-body example (08), then 20
//               moments chosen at random brought back: processor time of each,
//               and the memory the timeline holds against its budget.
// figure-eight: 100,000 updates of the figure-eight (03): memory held, and the
//               processor time of a Step Back from the end, then of ten more.
// recording:    two copies of an orbiting world of 10 and of 1000 bodies, one
//               ticked by clockTick and one through the timeline, alternately,
//               so both see the same machine: each one's processor time per
//               tick, and what recording adds in percent.
// ticks:        only one of the two, for counting instructions, which a busy
//               machine does not disturb:
//   valgrind --tool=callgrind --callgrind-out-file=/dev/null bench_timeline ticks 10 5000 plain
//
// Every update stays on the calling thread, so its processor time is the whole
// of the work whatever the other programs on the machine are doing.
#include "Camera.h"
#include "Clock.h"
#include "OrbitingWorld.h"
#include "PairThreads.h"
#include "Timeline.h"
#include "World.h"
#include "WorldState.h"
#include "WorldText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <string>

namespace {

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double megabytes(std::size_t bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

bool readExample(World& world, const char* name)
{
    std::ifstream file(std::string(ORBITELLE_EXAMPLES_DIR) + "/" + name);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", name);
        return false;
    }
    for (std::string line; std::getline(file, line);)
        readWorldLine(world, line);
    // As the window opens it: the view draws once before the first tick.
    applyFrameToWorld(world);
    return true;
}

/// Runs `world` through `timeline` until `updates` are recorded, ticking at
/// the world's own speed as the window does.
void record(World& world, Timeline& timeline, long long updates)
{
    timeline.begin();
    while (timeline.last() < updates)
        timeline.tick(world.simSpeed);
}

void printHeld(const Timeline& timeline)
{
    std::printf("  held %.1f MB of a %.0f MB budget in %zu keyframes, %lld updates apart on average\n",
                megabytes(timeline.heldBytes()), megabytes(timeline.budget()), timeline.keyframes(),
                (timeline.last() - timeline.first()) / static_cast<long long>(timeline.keyframes()));
}

bool bringBack()
{
    World world;
    if (!readExample(world, "08-colliding-clusters.txt"))
        return false;
    WorldRecorder recorder(world);
    Timeline timeline(world, recorder);
    const double t0 = threadSeconds();
    record(world, timeline, 10000);
    std::printf("bring-back: 08-colliding-clusters, %lld updates recorded in %.1f s, %d bodies left\n",
                timeline.last(), threadSeconds() - t0, world.bodies->getElements());
    printHeld(timeline);

    std::mt19937_64 random(26);
    std::uniform_int_distribution<long long> moment(0, timeline.last());
    double total = 0.0;
    double worst = 0.0;
    constexpr int kMoments = 20;
    for (int i = 0; i < kMoments; ++i) {
        const long long m = moment(random);
        const double start = threadSeconds();
        timeline.goTo(m);
        const double seconds = threadSeconds() - start;
        total += seconds;
        worst = seconds > worst ? seconds : worst;
        std::printf("  moment %5lld: %.3f s (%lld updates replayed)\n", m, seconds, timeline.replayedUpdates());
    }
    std::printf("  per bring-back: %.3f s on average, %.3f s at worst\n", total / kMoments, worst);
    return true;
}

bool figureEight()
{
    World world;
    if (!readExample(world, "03-figure-eight.txt"))
        return false;
    WorldRecorder recorder(world);
    Timeline timeline(world, recorder);
    record(world, timeline, 100000);
    std::printf("figure-eight: %lld updates recorded\n", timeline.last());
    printHeld(timeline);
    double start = threadSeconds();
    timeline.stepBack();
    std::printf("  Step Back from the end: %.2f ms (%lld updates replayed)\n", 1e3 * (threadSeconds() - start),
                timeline.replayedUpdates());
    start = threadSeconds();
    for (int i = 0; i < 10; ++i)
        timeline.stepBack();
    std::printf("  ten more: %.2f ms each\n", 1e3 * (threadSeconds() - start) / 10);
    return true;
}

void fillBenchWorld(World& world, int bodies, bool traces)
{
    orbitingworld::fillOrbitingWorld(world, bodies);
    // The traces would otherwise grow without bound over a long run.
    world.maxTraceSegments = 100000;
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next)
        bodyOf(node)->drawTrace = traces;
}

void recordingAt(int bodies, int ticks, bool traces)
{
    World plain;
    World recorded;
    fillBenchWorld(plain, bodies, traces);
    fillBenchWorld(recorded, bodies, traces);
    WorldRecorder recorder(recorded);
    Timeline timeline(recorded, recorder);
    timeline.begin();
    double plainTime = 0.0;
    double recordedTime = 0.0;
    for (int i = 0; i < ticks; ++i) {
        const double t0 = threadSeconds();
        clockTick(plain, 1.0);
        const double t1 = threadSeconds();
        timeline.tick(1.0);
        const double t2 = threadSeconds();
        plainTime += t1 - t0;
        recordedTime += t2 - t1;
    }
    std::printf("recording: %d bodies %s, %d ticks: %.1f us a tick, %.1f us recorded: +%.2f %%\n", bodies,
                traces ? "tracing" : "without traces", ticks, 1e6 * plainTime / ticks, 1e6 * recordedTime / ticks, 100.0 * (recordedTime - plainTime) / plainTime);
    printHeld(timeline);
}

void ticksOnly(int bodies, int ticks, bool recorded)
{
    World world;
    fillBenchWorld(world, bodies, true);
    WorldRecorder recorder(world);
    Timeline timeline(world, recorder);
    if (recorded)
        timeline.begin();
    for (int i = 0; i < ticks; ++i)
        timeline.tick(1.0);
}

} // namespace

int main(int argc, char** argv)
{
    setPairThreads(1);
    const char* only = argc > 1 ? argv[1] : "";
    if (std::strcmp(only, "ticks") == 0 && argc == 5) {
        // Without begin() the timeline's tick is only clockTick.
        ticksOnly(std::atoi(argv[2]), std::atoi(argv[3]), std::strcmp(argv[4], "recorded") == 0);
        return 0;
    }
    const auto wanted = [&](const char* name) { return !*only || std::strcmp(only, name) == 0; };
    bool ok = true;
    if (wanted("recording")) {
        for (bool traces : {false, true}) {
            recordingAt(10, 20000, traces);
            recordingAt(1000, 400, traces);
        }
    }
    if (wanted("figure-eight"))
        ok = figureEight() && ok;
    if (wanted("bring-back"))
        ok = bringBack() && ok;
    return ok ? 0 : 1;
}
