// The log of where the bodies stood, which the view's moving frames read:
// its memory per recorded update and at its bound, and the processor time of
// recording one update, for BODIES bodies on near-circular orbits about a
// heavy one (merges stay rare), all tracing.
//
//   bench_moment_log BODIES [UPDATES]
//
// UPDATES (by default enough to fill the traces and the log) run with the
// gravity tree (θ = 0.5).
#include "MomentLog.h"
#include "OrbitingWorld.h"
#include "ProcessUsage.h"
#include "World.h"


#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

double mib(double bytes)
{
    return bytes / (1 << 20);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s BODIES [UPDATES]\n", argv[0]);
        return 2;
    }
    const int bodies = std::atoi(argv[1]);
    World world;
    orbitingworld::fillOrbitingWorld(world, bodies);
    world.gravityTheta = 0.5;
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next)
        bodyOf(node)->drawTrace = true;
    const std::size_t capacity = 2 * static_cast<std::size_t>(world.maxTraceSegments);
    const long long updates = argc == 3
        ? std::atoll(argv[2])
        : 5 + 2 * static_cast<long long>(std::max<std::size_t>(capacity / std::max(bodies, 1), 2));

    std::size_t largestStep = 0;
    double recording = 0.0;
    MomentLog probe; // the same recording as the world's, timed alone
    for (long long u = 0; u < updates; ++u) {
        const std::size_t before = world.moments.loggedBodies();
        const std::uint32_t lastBefore = world.moments.lastMoment();
        world.update();
        if (world.moments.lastMoment() == lastBefore + 1 && world.moments.loggedBodies() > before)
            largestStep = std::max(largestStep, world.moments.loggedBodies() - before);
        const double t0 = processorSeconds();
        probe.record(*world.bodies, capacity);
        recording += processorSeconds() - t0;
    }
    const std::size_t alive = static_cast<std::size_t>(world.bodies->getElements());
    const double perBody = sizeof(LoggedBody);
    const double kept = world.moments.loggedBodies() * perBody
        + static_cast<double>(world.moments.snapshotCount()) * sizeof(MomentLog::Snapshot);
    const double bound = static_cast<double>(std::max(capacity, 2 * alive)) * perBody;
    // A trace piece: the segment and its list node (each a heap block).
    const double piece = sizeof(HistorySegment) + sizeof(ListNode) + 2 * 16;
    std::printf("bodies %zu (all tracing), %lld updates, %zu-byte logged bodies\n", alive, updates,
        sizeof(LoggedBody));
    const double moments = world.moments.snapshotCount() > 0
        ? world.moments.lastMoment() - world.moments.snapshot(0).moment + 1.0
        : 1.0;
    std::printf("per recorded update: %.2f MiB on average now, %.2f MiB at most (%zu bodies); recording it %.2f ms "
                "processor\n",
        mib(kept / moments), mib(largestStep * perBody), largestStep, 1e3 * recording / static_cast<double>(updates));
    std::printf("log now: %.0f moments, %lld snapshots, %zu bodies, %.1f MiB; bound %.1f MiB; it %s the oldest "
                "trace piece\n",
        moments, world.moments.snapshotCount(), world.moments.loggedBodies(), mib(kept), mib(bound),
        world.traces->getHead() != nullptr
                && world.moments.endOf(segmentOf(world.traces->getHead())->moment) >= 0
            ? "covers"
            : "does not cover");
    std::printf("trace pieces: %d, about %.1f MiB; peak resident %.1f MiB\n", world.traces->getElements(),
        mib(world.traces->getElements() * piece), peakResidentKiB() / 1024.0);
    return 0;
}
