// Updates of the disc galaxy template with the gravity tree (θ = 0.5) at
// 10,000 and 100,000 bodies against exact gravity at 10,000 (updates per
// second, on every core the program uses), and how the galaxy's energy keeps
// over 1,000 tree updates.
#include "World.h"
#include "WorldTemplates.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void buildGalaxy(World& world, int bodies, double theta)
{
    buildFromTemplate(worldTemplates().front(), world, bodies, 1);
    world.gravityTheta = theta;
}

void BM_GalaxyUpdate(benchmark::State& state)
{
    const int bodies = static_cast<int>(state.range(0));
    const double theta = state.range(1) / 10.0;
    World world;
    buildGalaxy(world, bodies, theta);
    // The first update walks the tree for its starting forces too.
    world.update();
    for (auto _ : state)
        world.update();
    state.counters["theta"] = theta;
    state.counters["updates_per_second"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bodies_left"] = world.bodies->getElements();
}

// The relative energy error after each of 1,000 updates: its largest size
// and its value at the end. Merges take kinetic energy away, so the merges
// are counted too; with the second argument 1 the stars have no size, so they
// never merge with each other and only the leapfrog and the tree err.
void BM_GalaxyEnergy(benchmark::State& state)
{
    const int bodies = static_cast<int>(state.range(0));
    const bool pointStars = state.range(1) == 1;
    double largest = 0.0, last = 0.0;
    int merges = 0;
    for (auto _ : state) {
        World world;
        buildGalaxy(world, bodies, 0.5);
        for (ListNode* node = world.bodies->getHead()->next; pointStars && node != nullptr; node = node->next)
            bodyOf(node)->radius = 0.0;
        const double start = world.getEnergy();
        largest = 0.0;
        for (int k = 0; k < 1000; ++k) {
            world.update();
            last = (world.energyAfterUpdate - start) / std::fabs(start);
            largest = std::fmax(largest, std::fabs(last));
        }
        merges = bodies - world.bodies->getElements();
    }
    state.counters["largest_relative_error"] = largest;
    state.counters["final_relative_error"] = last;
    state.counters["merges"] = merges;
    state.counters["point_stars"] = pointStars;
}

} // namespace

BENCHMARK(BM_GalaxyUpdate)->Args({10000, 5})->Args({100000, 5})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GalaxyUpdate)->Args({10000, 0})->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GalaxyEnergy)->Args({20000, 0})->Args({20000, 1})->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
