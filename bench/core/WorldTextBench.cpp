// Naming and the world file text at scale: creating n default-named bodies,
// writing and reading a 10,000-body world, and reading 100,000 NAME lines with
// distinct names and with one name.
#include "World.h"
#include "WorldText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Each iteration builds its world and destroys it inside the timed loop, so the teardown of the
// bodies counts along with their creation and naming.
void BM_CreateDefaultNamedBodies(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        World world;
        for (int i = 0; i < count; ++i)
            world.createBody();
        benchmark::DoNotOptimize(world.bodies->getTail());
    }
}

// Gives every body a distinct name and mostly fractional values that vary with the index: body 3
// gets x = 0.3703701, y = -9.9e-7, x velocity 0.25 and mass 0.003.
void fillWorld(World& world, int count)
{
    for (int i = 0; i < count; ++i) {
        Body* body = world.createBody(("Body_" + std::to_string(i)).c_str());
        body->position = Vector(i * 0.1234567, -i * 3.3e-7, 0);
        body->velocity = Vector(1.0 / (i + 1), 2.0 / 3.0, 0);
        body->mass = 1e-3 * i;
        body->radius = 0.01;
        body->colorR = 0.3f;
        body->colorG = 0.6f;
        body->colorB = 0.9f;
    }
}

// The world is filled before the loop, so only the writing is timed. It never changes between
// iterations, so the last size in `bytes` holds for each of them.
void BM_WriteWorld(benchmark::State& state)
{
    World world;
    fillWorld(world, static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = worldText(world);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
}

// The input is the writer's own output, made once outside the timing; each iteration reads it into
// a fresh world.
void BM_ReadWorld(benchmark::State& state)
{
    World written;
    fillWorld(written, static_cast<int>(state.range(0)));
    const std::string text = worldText(written);
    for (auto _ : state) {
        World world;
        readWorldText(world, text);
        benchmark::DoNotOptimize(world.bodies->getTail());
    }
    state.SetBytesProcessed(static_cast<int64_t>(text.size() * state.iterations()));
}

void readNameLines(benchmark::State& state, bool distinct)
{
    std::string text;
    // For a count of 2 the text names Body_0 and Body_1, or Twin twice.
    for (int i = 0; i < state.range(0); ++i)
        text += distinct ? "NAME Body_" + std::to_string(i) + "\n" : std::string("NAME Twin\n");
    for (auto _ : state) {
        World world;
        readWorldText(world, text);
        benchmark::DoNotOptimize(world.bodies->getTail());
    }
}

void BM_ReadDistinctNameLines(benchmark::State& state)
{
    readNameLines(state, true);
}

void BM_ReadSameNameLines(benchmark::State& state)
{
    readNameLines(state, false);
}

} // namespace

// From 1000 to 2000 bodies, linear cost doubles and quadratic cost quadruples.
BENCHMARK(BM_CreateDefaultNamedBodies)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteWorld)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWorld)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDistinctNameLines)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);
// Same line count as the larger distinct-name run, so the two times compare directly.
BENCHMARK(BM_ReadSameNameLines)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
