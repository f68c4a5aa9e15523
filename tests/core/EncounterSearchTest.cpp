// The search for the shortest encounter time against the loop over all pairs:
// the same least, to the bit, on worlds where the skipped cells are most
// tempting to get wrong.
#include "EncounterSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct Moving {
    std::vector<double> x, y, vx, vy, m;
    double g = 1.0;
    void add(double px, double py, double pvx, double pvy, double mass)
    {
        x.push_back(px);
        y.push_back(py);
        vx.push_back(pvx);
        vy.push_back(pvy);
        m.push_back(mass);
    }
    int size() const { return static_cast<int>(x.size()); }
};

// The step rule's loop over every pair.
double leastOfAllPairs(const Moving& w, double h)
{
    for (int a = 0; a < w.size(); ++a) {
        for (int b = a + 1; b < w.size(); ++b) {
            const double d = (w.x[a] - w.x[b]) * (w.x[a] - w.x[b]) + (w.y[a] - w.y[b]) * (w.y[a] - w.y[b]);
            const double v
                = (w.vx[a] - w.vx[b]) * (w.vx[a] - w.vx[b]) + (w.vy[a] - w.vy[b]) * (w.vy[a] - w.vy[b]);
            const double t1 = std::sqrt(d / v);
            if (std::isfinite(t1) && h > t1)
                h = t1;
            const double t2 = std::sqrt(d) / (((w.m[a] + w.m[b]) * w.g) / d);
            if (std::isfinite(t2) && t2 < h)
                h = t2;
        }
    }
    return h;
}

double searched(const Moving& w, double h)
{
    EncounterSearch search;
    search.build(w.size(), w.x.data(), w.y.data(), w.vx.data(), w.vy.data(), w.m.data(), w.g);
    return search.least(0, search.groupCount(), h);
}

// A disc turning as a galaxy does, each body a little off its circular speed.
Moving turningDisc(int n, std::mt19937_64& random)
{
    Moving w;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < n; ++k) {
        const double r = 100.0 * std::sqrt(unit(random)) + 1.0;
        const double angle = 2.0 * M_PI * unit(random);
        const double speed = std::sqrt(n * 0.01 / r) * (1.0 + 0.02 * (unit(random) - 0.5));
        w.add(r * std::cos(angle), r * std::sin(angle), -speed * std::sin(angle), speed * std::cos(angle),
            0.01 * (0.5 + unit(random)));
    }
    return w;
}

struct SearchCase {
    std::string name;
    Moving world;
    double start;
};

std::vector<SearchCase> cases()
{
    std::mt19937_64 random(31);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<SearchCase> all;
    all.push_back({"turning disc", turningDisc(3000, random), 20.0});

    // Two dense swarms passing each other fast: the closest pair by distance
    // is not the quickest one.
    Moving swarms;
    for (int k = 0; k < 1500; ++k) {
        const bool left = k % 2 == 0;
        swarms.add((left ? -3.0 : 3.0) + unit(random), unit(random), left ? 40.0 : -40.0, unit(random) - 0.5,
            1e-3 * unit(random));
    }
    swarms.add(50.0, 50.0, 0.0, 0.0, 1e4); // a heavy body alone far away
    swarms.add(50.5, 50.0, 0.0, 0.0, 1.0);
    all.push_back({"passing swarms", swarms, 5.0});

    // At rest: only the pull counts, and the heaviest pair decides.
    Moving resting;
    for (int k = 0; k < 1000; ++k)
        resting.add(100.0 * unit(random), 100.0 * unit(random), 0.0, 0.0, k == 500 ? 1e6 : unit(random));
    all.push_back({"at rest", resting, 1e9});

    // Two bodies on one spot with different velocities: a time of 0, which
    // nothing can beat.
    Moving touching = turningDisc(500, random);
    touching.add(touching.x[7], touching.y[7], 1.0, 1.0, 1.0);
    all.push_back({"two bodies on one spot", touching, 20.0});

    Moving noGravity = turningDisc(800, random);
    noGravity.g = 0.0;
    all.push_back({"no gravity", noGravity, 20.0});

    // A negative mass can make the pull's candidate negative: no cell can be
    // skipped on it.
    Moving negative = turningDisc(600, random);
    negative.m[100] = -3.0;
    all.push_back({"a negative mass", negative, 20.0});

    Moving runaway = turningDisc(600, random);
    runaway.vx[10] = std::numeric_limits<double>::infinity();
    runaway.vy[20] = std::numeric_limits<double>::quiet_NaN();
    runaway.m[30] = std::numeric_limits<double>::quiet_NaN();
    runaway.x[40] = std::numeric_limits<double>::infinity();
    all.push_back({"values that are not finite", runaway, 20.0});

    all.push_back({"a start that no pair beats", turningDisc(400, random), 1e-9});

    Moving two;
    two.add(0.0, 0.0, 0.0, 0.0, 1.0);
    two.add(2.0, 0.0, 0.0, 0.0, 1.0);
    all.push_back({"two bodies", two, 1e9});

    // Lattices whose neighbours all but tie, so a cell is skipped on a bound
    // only just above the least so far; the one pair a little quicker than
    // the rest straddles the middle, where the tree splits first. At rest,
    // the pull decides...
    Moving lattice;
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 40; ++j)
            lattice.add(0.5 * i - (i == 20 && j == 17 ? 1e-4 : 0.0), 0.5 * j, 0.0, 0.0, 1.0);
    }
    all.push_back({"a lattice at rest", lattice, 1e9});
    // ...and without gravity, columns moving alternately left and right.
    Moving columns = lattice;
    columns.g = 0.0;
    for (int k = 0; k < columns.size(); ++k)
        columns.vx[k] = (k / 40) % 2 == 0 ? 1.0 : -1.0;
    all.push_back({"columns passing each other", columns, 1e9});
    // Bands four columns wide, so many groups move as one and the speed
    // between two of them is bounded from both sides.
    for (double sign : {1.0, -1.0}) {
        for (int k = 0; k < columns.size(); ++k)
            columns.vx[k] = sign * ((k / 160) % 2 == 0 ? -1.0 : 3.0);
        all.push_back({"bands passing each other, speeds times " + std::to_string(sign), columns, 1e9});
    }
    return all;
}

TEST(EncounterSearchTest, FindsTheLeastOfAllPairsToTheBit)
{
    for (const SearchCase& c : cases()) {
        SCOPED_TRACE(c.name);
        const double expected = leastOfAllPairs(c.world, c.start);
        EXPECT_EQ(searched(c.world, c.start), expected);
        EXPECT_LT(expected, c.start * 2) << "the case must be reached by some pair or by its start";
    }
}

TEST(EncounterSearchTest, SearchesInPartsFindTheSameLeast)
{
    std::mt19937_64 random(37);
    const Moving w = turningDisc(2000, random);
    EncounterSearch search;
    search.build(w.size(), w.x.data(), w.y.data(), w.vx.data(), w.vy.data(), w.m.data(), w.g);
    const int third = search.groupCount() / 3;
    const double parts = std::fmin(search.least(2 * third, search.groupCount(), 20.0),
        std::fmin(search.least(0, third, 20.0), search.least(third, 2 * third, 20.0)));
    EXPECT_EQ(parts, leastOfAllPairs(w, 20.0));
}

} // namespace
