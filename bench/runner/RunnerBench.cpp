// The runner's own cost: updates per second of runWorld() with its table and
// progress bar against the bare World::update() loop of the core benchmark,
// on the same generated worlds. The variants run in interleaved rounds, each
// on its own copy of the world in lockstep and in a rotating order, so a
// machine whose load changes during the run slows them alike; times are the
// thread's processor time, which other processes on a shared machine do not
// add to, and the table gives the median round.
//
//   build/main/bench/runner/bench_runner [ROUNDS]
//
// Instructions instead of time, steady on a loaded machine: one round of one
// variant (EVERY 0 is the bare loop) under callgrind, counted inside the round:
//
//   valgrind --tool=callgrind --callgrind-out-file=/dev/null
//     --toggle-collect='(anonymous namespace)::timeRound*'
//     build/main/bench/runner/bench_runner count BODIES UPDATES EVERY
//
// (one command line).
#include "OrbitingWorld.h"

#include "OutputFile.h"
#include "ProgressBar.h"
#include "WorldRun.h"

#include "World.h"

#include <QDir>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Processor time of this thread, in seconds.
double threadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct Variant {
    const char* name;
    /// 0: the bare loop; otherwise runWorld() with a table row every `every` updates.
    long long every;
    std::unique_ptr<World> world;
    std::vector<double> secondsPerUpdate;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

const volatile std::sig_atomic_t kGo = 0;

double timeRound(Variant& v, long long updates, std::FILE* nowhere, const QString& tablePath)
{
    const double start = threadSeconds();
    if (v.every == 0) {
        for (long long i = 0; i < updates; ++i)
            v.world->update();
    } else {
        OutputFile table(tablePath);
        QString error;
        table.open(error);
        RowSink sink = [&table](const Measurements& m) {
            const std::string line = csvRow(m) + '\n';
            return table.write(line.data(), static_cast<qint64>(line.size()));
        };
        // A progress bar that draws, onto nothing, so its cost is counted.
        ProgressBar progress(true, nowhere);
        RunLimits limits;
        limits.updates = updates;
        limits.every = v.every;
        runWorld(*v.world, limits, &sink, progress, kGo);
        table.discard();
    }
    return (threadSeconds() - start) / updates;
}

void measureWorldOf(int bodies, int rounds, std::FILE* nowhere, const QString& tablePath)
{
    std::vector<Variant> variants;
    variants.push_back({"bare World::update() loop", 0, nullptr, {}});
    variants.push_back({"runner, table every update", 1, nullptr, {}});
    variants.push_back({"runner, table every 10", 10, nullptr, {}});
    variants.push_back({"runner, table every 100", 100, nullptr, {}});
    for (Variant& v : variants) {
        v.world = std::make_unique<World>();
        orbitingworld::fillOrbitingWorld(*v.world, bodies);
        v.world->maxTraceSegments = 100000;
    }
    // About a fifth of a second per round and variant on this machine.
    const long long updatesPerRound = bodies <= 300 ? 100 : 20;
    for (int r = 0; r < rounds; ++r) {
        for (std::size_t k = 0; k < variants.size(); ++k) {
            Variant& v = variants[(k + r) % variants.size()];
            v.secondsPerUpdate.push_back(timeRound(v, updatesPerRound, nowhere, tablePath));
        }
    }

    const double bare = median(variants[0].secondsPerUpdate);
    std::printf("%d bodies, %d rounds of %lld updates (bodies left: %d)\n", bodies, rounds, updatesPerRound,
        variants[0].world->bodies->getElements());
    for (const Variant& v : variants) {
        const double t = median(v.secondsPerUpdate);
        std::printf("  %-28s %10.1f updates/s  %+6.2f %%\n", v.name, 1.0 / t, (t / bare - 1.0) * 100.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "count") {
        Variant v{"counted", std::atoll(argv[4]), std::make_unique<World>(), {}};
        orbitingworld::fillOrbitingWorld(*v.world, std::atoi(argv[2]));
        v.world->maxTraceSegments = 100000;
        std::FILE* nowhere = std::fopen("/dev/null", "w");
        timeRound(v, std::atoll(argv[3]), nowhere, QDir::temp().filePath("orbitelle-runner-bench.csv"));
        std::fclose(nowhere);
        return 0;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::FILE* nowhere = std::fopen("/dev/null", "w");
    const QString tablePath = QDir::temp().filePath("orbitelle-runner-bench.csv");
    for (int bodies : {300, 1000})
        measureWorldOf(bodies, rounds, nowhere, tablePath);
    std::fclose(nowhere);
    return 0;
}
