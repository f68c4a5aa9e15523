// The gravity tree: its force error against the direct sum at several opening
// angles (rms and largest relative error over all bodies, as counters), and the
// processor time of its build and of its walk at 10,000 and 100,000 bodies.
#include "GravityTree.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Equal masses spread evenly over the unit disc.
struct Disc {
    std::vector<double> x, y, mass;
    explicit Disc(int n) : x(n), y(n), mass(n, 1.0 / n)
    {
        // The fixed seed gives the same bodies for a given n in every run, so errors and times can
        // be compared between runs.
        std::mt19937_64 random(20240901);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int k = 0; k < n; ++k) {
            // The area inside a radius grows with its square, so the root keeps the density even:
            // a draw of 0.25 gives r = 0.5, and the quarter of the bodies within that radius fill
            // a quarter of the disc. Without the root they would crowd towards the centre.
            const double r = std::sqrt(unit(random));
            const double angle = 2.0 * M_PI * unit(random);
            x[k] = r * std::cos(angle);
            y[k] = r * std::sin(angle);
        }
    }
    int size() const { return static_cast<int>(x.size()); }
};

// Reference accelerations with a gravity constant of 1 and no softening, so two bodies at the same
// point would divide by zero. Every ordered pair is visited, about 10^8 for 10,000 bodies.
void directSum(const Disc& disc, std::vector<double>& ax, std::vector<double>& ay)
{
    const int n = disc.size();
    ax.assign(n, 0.0);
    ay.assign(n, 0.0);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (i == j)
                continue;
            const double dx = disc.x[j] - disc.x[i];
            const double dy = disc.y[j] - disc.y[i];
            const double r2 = dx * dx + dy * dy;
            // Mass over distance cubed: multiplying by dx and dy, which carry one factor of
            // distance, leaves the inverse-square pull.
            const double w = disc.mass[j] / (r2 * std::sqrt(r2));
            ax[i] += w * dx;
            ay[i] += w * dy;
        }
    }
}

void BM_TreeForceError(benchmark::State& state)
{
    // Benchmark arguments are integers, so the angle is passed in tenths: 3 means 0.3.
    const double theta = state.range(0) / 10.0;
    // Static, so the quadratic direct sum runs once and serves every opening angle, outside the
    // timed loop.
    static const Disc disc(10000);
    static std::vector<double> exactX, exactY;
    if (exactX.empty())
        directSum(disc, exactX, exactY);
    GravityTree tree;
    std::vector<double> ax(disc.size()), ay(disc.size());
    for (auto _ : state) {
        tree.build(disc.size(), disc.x.data(), disc.y.data(), disc.mass.data(), theta);
        tree.walk(1.0, ax.data(), ay.data(), nullptr);
    }
    double sum2 = 0.0, largest = 0.0;
    for (int k = 0; k < disc.size(); ++k) {
        // Length of the difference vector over the exact length, so errors in direction count as
        // well as errors in size.
        const double error = std::hypot(ax[k] - exactX[k], ay[k] - exactY[k]) / std::hypot(exactX[k], exactY[k]);
        sum2 += error * error;
        largest = std::fmax(largest, error);
    }
    long long cells = 0, bodies = 0;
    for (int g = 0; g < tree.groupCount(); ++g) {
        cells += tree.interactionsOf(g).cells;
        bodies += tree.interactionsOf(g).bodies;
    }
    state.counters["theta"] = theta;
    state.counters["rms_error"] = std::sqrt(sum2 / disc.size());
    state.counters["largest_error"] = largest;
    state.counters["cells_per_body"] = static_cast<double>(cells) / disc.size();
    state.counters["bodies_per_body"] = static_cast<double>(bodies) / disc.size();
}

void BM_TreeBuild(benchmark::State& state)
{
    const Disc disc(static_cast<int>(state.range(0)));
    GravityTree tree;
    for (auto _ : state)
        tree.build(disc.size(), disc.x.data(), disc.y.data(), disc.mass.data(), 0.5);
}

void BM_TreeWalk(benchmark::State& state)
{
    const Disc disc(static_cast<int>(state.range(0)));
    GravityTree tree;
    // Built once before the loop, so only the walk is timed.
    tree.build(disc.size(), disc.x.data(), disc.y.data(), disc.mass.data(), 0.5);
    std::vector<double> ax(disc.size()), ay(disc.size()), potential(disc.size());
    for (auto _ : state)
        tree.walk(1.0, ax.data(), ay.data(), potential.data());
}

} // namespace

// The range from 3 to 5 in steps of 2 gives 3 and 5, so the angles are 0.3, 0.5, 0.8 and 1.0. The
// time reported for each rests on a single build and walk.
BENCHMARK(BM_TreeForceError)->DenseRange(3, 5, 2)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TreeBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeWalk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
