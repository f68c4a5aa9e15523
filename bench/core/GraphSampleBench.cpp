// What the conservation graph adds to a tick of the clock: one sample of the
// series (momentum and centre of mass, two passes over the bodies; the energy
// comes from the update's own check) against the tick itself.
//
//   bench_graph_sample [--benchmark_filter=...]
//
// BM_ClockTick and BM_GraphSample time each alone; BM_TickWithGraph runs both
// and counts the sample's share of the processor time of the pair, measured
// around each part with the thread's processor clock.
#include "Clock.h"
#include "ConservationSeries.h"
#include "OrbitingWorld.h"
#include "World.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

using orbitingworld::fillOrbitingWorld;

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void prepare(World& world, int bodies)
{
    fillOrbitingWorld(world, bodies);
    // The traces would otherwise grow without bound over a long run.
    world.maxTraceSegments = 100000;
}

void BM_ClockTick(benchmark::State& state)
{
    World world;
    prepare(world, static_cast<int>(state.range(0)));
    for (auto _ : state)
        clockTick(world, 1.0);
}

void BM_GraphSample(benchmark::State& state)
{
    World world;
    prepare(world, static_cast<int>(state.range(0)));
    clockTick(world, 1.0);
    ConservationSeries series;
    series.start(world, world.getEnergy());
    // Past the first foldings, as after a long run.
    for (std::size_t i = 0; i < 4 * series.capacity(); ++i)
        series.record(world, 1);
    for (auto _ : state)
        series.record(world, 1);
    benchmark::DoNotOptimize(series.buckets().back());
}

void BM_TickWithGraph(benchmark::State& state)
{
    World world;
    prepare(world, static_cast<int>(state.range(0)));
    ConservationSeries series;
    series.start(world, world.getEnergy());
    double tickTime = 0.0;
    double sampleTime = 0.0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        clockTick(world, 1.0);
        const double t1 = threadSeconds();
        series.record(world, 1);
        const double t2 = threadSeconds();
        tickTime += t1 - t0;
        sampleTime += t2 - t1;
    }
    state.counters["sample_percent_of_tick"] = 100.0 * sampleTime / tickTime;
    state.counters["bodies_left"] = world.bodies->getElements();
}

} // namespace

BENCHMARK(BM_ClockTick)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphSample)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickWithGraph)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
