// Time of one World::update() on generated worlds: a heavy central body with
// light bodies on near-circular orbits, spaced so that merges stay rare.
#include "OrbitingWorld.h"
#include "PairThreads.h"
#include "World.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

using orbitingworld::fillOrbitingWorld;

void BM_WorldUpdate(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    setPairThreads(static_cast<int>(state.range(1)));
    World world;
    fillOrbitingWorld(world, count);
    // The traces would otherwise grow without bound over a long run.
    world.maxTraceSegments = 100000;
    for (auto _ : state)
        world.update();
    state.counters["updates_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bodies_left"] = world.bodies->getElements();
    state.counters["steps_per_update"] = static_cast<double>(world.timeStepCount) / state.iterations();
}

} // namespace

BENCHMARK(BM_WorldUpdate)->ArgsProduct({{100, 300, 1000}, {1, 2}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
