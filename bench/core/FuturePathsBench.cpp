// Future paths at scale: time and memory of one computation.
//
//   bench_future_paths BODIES UPDATES [THREADS]
//
// prints the time of copying the world and of computing its paths, by the
// wall clock and in processor time (all the process's threads), the points
// kept, and the peak resident memory of the process, which the thinned paths
// keep bounded however many updates are asked for. THREADS (default: one per
// processor) share the updates as in the window.
#include "FuturePaths.h"
#include "OrbitingWorld.h"
#include "PairThreads.h"
#include "World.h"

#include "ProcessUsage.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s BODIES UPDATES [THREADS]\n", argv[0]);
        return 2;
    }
    const int bodies = std::atoi(argv[1]);
    const long long updates = std::atoll(argv[2]);
    if (argc == 4)
        setPairThreads(std::atoi(argv[3]));
    World world;
    orbitingworld::fillOrbitingWorld(world, bodies);
    const long before = peakResidentKiB();

    const double t0 = processorSeconds();
    std::unique_ptr<World> copy = copyForFuture(world);
    const double t1 = processorSeconds();
    const std::atomic<bool> cancel {false};
    const auto wallStart = std::chrono::steady_clock::now();
    const FuturePaths paths = computeFuturePaths(*copy, updates, cancel);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double t2 = processorSeconds();

    std::size_t points = 0;
    long long stride = 1;
    for (const FuturePath& path : paths.paths) {
        points += path.points.size();
        stride = path.stride > stride ? path.stride : stride;
    }
    std::printf("bodies %d, updates %lld, %d thread%s: copy %.4f s, paths %.3f s wall (%.3f ms per update), "
                "%.3f s processor\n",
        bodies, updates, pairThreads(), pairThreads() == 1 ? "" : "s", t1 - t0, wall,
        updates > 0 ? 1e3 * wall / static_cast<double>(updates) : 0.0, t2 - t1);
    std::printf("paths %zu, points kept %zu (%.1f MiB), widest stride %lld\n", paths.paths.size(), points,
        static_cast<double>(points * sizeof(PathPoint)) / (1 << 20), stride);
    std::printf("peak resident memory: %.1f MiB with the world, %.1f MiB after the paths\n", before / 1024.0,
        peakResidentKiB() / 1024.0);
    return 0;
}
