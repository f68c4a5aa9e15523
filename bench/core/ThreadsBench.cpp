// Updates on two threads against one, in one run: two copies of a world go
// through the same updates, one on each side, alternately, so that whatever
// else loads the machine weighs on both alike. Each side's updates are timed
// by the wall clock; the medians and their ratio are printed with the load
// average before and after. Beside them, the most two threads could give on
// this machine at the time: two more copies updated on one thread each, side
// by side, against one after the other (on a shared or virtual machine the
// second processor is not always a whole one).
//
//   bench_threads [ROUNDS] [THREADS] [BODIES...]
//
// Worlds: the generated orbiting worlds of 100, 300 and 1000 bodies (or those
// given), and the shipped 1000-body example, whose clusters merge as they meet.
#include "OrbitingWorld.h"
#include "PairThreads.h"
#include "ThreadTeam.h"
#include "World.h"
#include "WorldText.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

bool readExample(World& world, const char* path)
{
    std::ifstream in(path);
    std::string line;
    bool any = false;
    while (std::getline(in, line))
        any = readWorldLine(world, line) || any;
    return any;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double updateMs(World& world, int threads)
{
    setPairThreads(threads);
    const auto start = std::chrono::steady_clock::now();
    world.update();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double sinceMs(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void compare(const char* name, const std::function<void(World&)>& build, int rounds, int threads)
{
    ThreadTeam pair(2);
    World one;
    World many;
    World left;
    World right;
    for (World* world : {&one, &many, &left, &right})
        build(*world);
    std::vector<double> alone, shared, apart, together;
    for (int round = 0; round < rounds; ++round) {
        // Each side goes first every other round.
        if (round % 2 == 0) {
            alone.push_back(updateMs(one, 1));
            shared.push_back(updateMs(many, threads));
        } else {
            shared.push_back(updateMs(many, threads));
            alone.push_back(updateMs(one, 1));
        }
        setPairThreads(1);
        auto start = std::chrono::steady_clock::now();
        left.update();
        right.update();
        apart.push_back(sinceMs(start));
        start = std::chrono::steady_clock::now();
        auto updateRight = [&right] { right.update(); };
        if (!pair.runAside(updateRight))
            updateRight();
        left.update();
        pair.finishAside();
        together.push_back(sinceMs(start));
    }
    const double a = median(alone);
    const double s = median(shared);
    std::printf("%-34s 1 thread %8.3f ms, %d threads %8.3f ms: %.2fx (at most %.2fx now; bodies at the end %d)\n",
        name, a, threads, s, a / s, median(apart) / median(together), many.bodies->getElements());
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 40;
    const int threads = argc > 2 ? std::atoi(argv[2]) : 2;
    std::printf("load average before: %s\n", loadAverage().c_str());
    std::vector<int> sizes = {100, 300, 1000};
    if (argc > 3) {
        sizes.clear();
        for (int k = 3; k < argc; ++k)
            sizes.push_back(std::atoi(argv[k]));
    }
    for (int bodies : sizes) {
        const std::string name = "orbiting world, " + std::to_string(bodies) + " bodies";
        compare(name.c_str(), [bodies](World& w) { orbitingworld::fillOrbitingWorld(w, bodies); }, rounds, threads);
    }
    compare("example 08, colliding clusters",
        [](World& w) {
            if (!readExample(w, ORBITELLE_EXAMPLES_DIR "/08-colliding-clusters.txt"))
                std::fprintf(stderr, "cannot read the example\n");
        },
        rounds, threads);
    std::printf("load average after: %s\n", loadAverage().c_str());
    return 0;
}
