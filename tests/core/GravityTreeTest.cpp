// The gravity tree against the direct sum over all pairs: small, clustered and
// awkward worlds, the limit of a zero opening angle, and a walk split in parts.
#include "GravityTree.h"
#include "PairPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// At θ = 0.5 the tree's force is within this fraction of the direct sum's, as
// the root mean square over the bodies (a missing or wrong-signed moment
// leaves errors of 1e-2 and more)...
constexpr double kRmsTolerance = 1e-3;
// ...and for every single body, even where opposite pulls nearly cancel.
constexpr double kWorstTolerance = 3e-2;
// With every cell opened only the order of the additions differs.
constexpr double kRounding = 1e-12;

struct Masses {
    std::vector<double> x, y, m;
    void add(double px, double py, double mass)
    {
        x.push_back(px);
        y.push_back(py);
        m.push_back(mass);
    }
    int size() const { return static_cast<int>(x.size()); }
};

struct Field {
    std::vector<double> ax, ay, potential;
};

// Every pair, as the exact pass takes them: no pull between centres at most
// kTreeNearestPair apart, and none from or on a body that is not at a finite place.
Field directSum(const Masses& w, double g)
{
    const int n = w.size();
    Field f{std::vector<double>(n), std::vector<double>(n), std::vector<double>(n)};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double dx = w.x[j] - w.x[i];
            const double dy = w.y[j] - w.y[i];
            const double r = std::sqrt(dx * dx + dy * dy);
            if (i == j || !(r > kTreeNearestPair) || !std::isfinite(r))
                continue;
            f.ax[i] += g * w.m[j] * dx / (r * r * r);
            f.ay[i] += g * w.m[j] * dy / (r * r * r);
            f.potential[i] -= g * w.m[j] / r;
        }
    }
    return f;
}

Field treeSum(const Masses& w, double g, double theta)
{
    const int n = w.size();
    Field f{std::vector<double>(n, 7.0), std::vector<double>(n, 7.0), std::vector<double>(n, 7.0)};
    GravityTree tree;
    tree.build(n, w.x.data(), w.y.data(), w.m.data(), theta);
    tree.walk(g, f.ax.data(), f.ay.data(), f.potential.data());
    return f;
}

struct Errors {
    double rms = 0.0;
    double worst = 0.0;
};

// Relative error of the force on each body, and of the potential; a body the
// direct sum leaves without pull must get none from the tree either.
Errors compare(const Field& expected, const Field& actual)
{
    Errors e;
    const int n = static_cast<int>(expected.ax.size());
    for (int k = 0; k < n; ++k) {
        const double size = std::hypot(expected.ax[k], expected.ay[k]);
        const double miss = std::hypot(actual.ax[k] - expected.ax[k], actual.ay[k] - expected.ay[k]);
        const double force = size > 0.0 ? miss / size : (miss == 0.0 ? 0.0 : 1.0);
        const double potential = expected.potential[k] != 0.0
            ? std::fabs(actual.potential[k] / expected.potential[k] - 1.0)
            : (actual.potential[k] == 0.0 ? 0.0 : 1.0);
        const double worse = std::fmax(force, potential);
        e.rms += worse * worse;
        if (!(e.worst >= worse))
            e.worst = worse; // NaN sticks
    }
    e.rms = std::sqrt(e.rms / n);
    return e;
}

Masses disc(int n, double radius, double cx, double cy, std::mt19937_64& random)
{
    Masses w;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < n; ++k) {
        const double r = radius * std::sqrt(unit(random));
        const double angle = 2.0 * M_PI * unit(random);
        w.add(cx + r * std::cos(angle), cy + r * std::sin(angle), 0.5 + unit(random));
    }
    return w;
}

void append(Masses& to, const Masses& from)
{
    for (int k = 0; k < from.size(); ++k)
        to.add(from.x[k], from.y[k], from.m[k]);
}

struct WorldCase {
    std::string name;
    Masses masses;
};

std::vector<WorldCase> worlds()
{
    std::mt19937_64 random(20240902);
    std::vector<WorldCase> all;
    Masses single;
    single.add(3.0, -4.0, 2.0);
    all.push_back({"single body", single});

    Masses pair;
    pair.add(0.0, 0.0, 2.0);
    pair.add(2.0, 0.0, 3.0);
    all.push_back({"two bodies", pair});

    all.push_back({"random disc", disc(1000, 1.0, 0.0, 0.0, random)});

    // Dense clumps far apart, each deep in its own branch of the tree, and a
    // thin halo between them.
    Masses clusters = disc(300, 50.0, 0.0, 0.0, random);
    append(clusters, disc(400, 0.01, -20.0, 5.0, random));
    append(clusters, disc(400, 0.001, 30.0, -10.0, random));
    append(clusters, disc(200, 1.0, 0.0, 40.0, random));
    all.push_back({"clusters", clusters});

    // Bodies on one spot (they pull each other not at all) among others, and
    // more of them than a leaf holds, which no split can separate.
    Masses coincident = disc(500, 1.0, 0.0, 0.0, random);
    for (int k = 0; k < 40; ++k)
        coincident.add(0.25, 0.25, 1.0);
    for (int k = 0; k < 3; ++k)
        coincident.add(-0.5, 0.1, 2.0);
    all.push_back({"coincident bodies", coincident});

    // One body a million times farther out than the rest are wide: the rest
    // shrink to a point of the first cell, the far body pulls alone.
    Masses far = disc(600, 1.0, 0.0, 0.0, random);
    far.add(1e6, -3e5, 5.0);
    far.add(-2e6, 1e6, 0.001);
    all.push_back({"bodies far outside the rest", far});

    // Light bodies around heavier ones, some of them weightless: they are
    // pulled but pull nothing.
    Masses weightless = disc(700, 1.0, 0.0, 0.0, random);
    for (int k = 0; k < weightless.size(); k += 3)
        weightless.m[k] = 0.0;
    all.push_back({"weightless bodies", weightless});

    // Negative masses among positive ones: their cells cannot pull as one and
    // are opened.
    Masses mixed = disc(700, 1.0, 0.0, 0.0, random);
    for (int k = 0; k < mixed.size(); k += 5)
        mixed.m[k] = -mixed.m[k];
    all.push_back({"masses of both signs", mixed});
    return all;
}

TEST(GravityTreeTest, ForcesAndPotentialsAgreeWithTheDirectSum)
{
    for (const WorldCase& c : worlds()) {
        SCOPED_TRACE(c.name);
        const double g = 1.5;
        const Field exact = directSum(c.masses, g);
        const Errors tree = compare(exact, treeSum(c.masses, g, 0.5));
        EXPECT_LE(tree.rms, kRmsTolerance);
        EXPECT_LE(tree.worst, kWorstTolerance);
        // θ → 0 opens every cell.
        for (double theta : {0.0, 1e-9})
            EXPECT_LE(compare(exact, treeSum(c.masses, g, theta)).worst, kRounding) << "theta " << theta;
    }
}

// A lopsided clump pulls one body from farther and farther away. The clump
// pulls as one cell, and its expansion to the fourth order leaves an error of
// the fifth: it falls about 32-fold with every doubling of the distance (a
// little more while the next order still counts). A term missing or wrong at
// any order leaves an error falling 16-fold or less.
TEST(GravityTreeTest, TheExpansionConvergesAtTheFifthOrder)
{
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Masses clump;
    for (int k = 0; k < 200; ++k)
        clump.add(unit(random) * unit(random), unit(random) * 0.8, unit(random));
    double lastForce = 0.0, lastPotential = 0.0;
    for (double distance : {4.0, 8.0, 16.0, 32.0}) {
        Masses w = clump;
        w.add(distance * 0.8, distance * 0.6, 1.0);
        const int far = w.size() - 1;
        const Field exact = directSum(w, 1.0);
        const Field tree = treeSum(w, 1.0, 1.0);
        const double force = std::hypot(tree.ax[far] - exact.ax[far], tree.ay[far] - exact.ay[far])
            / std::hypot(exact.ax[far], exact.ay[far]);
        const double potential = std::fabs(tree.potential[far] / exact.potential[far] - 1.0);
        if (lastForce > 0.0) {
            EXPECT_GT(lastForce / force, 25.0) << "distance " << distance;
            EXPECT_LT(lastForce / force, 50.0) << "distance " << distance;
            EXPECT_GT(lastPotential / potential, 25.0) << "distance " << distance;
            EXPECT_LT(lastPotential / potential, 50.0) << "distance " << distance;
        }
        lastForce = force;
        lastPotential = potential;
    }
}

TEST(GravityTreeTest, AWiderAngleCostsPrecision)
{
    std::mt19937_64 random(7);
    const Masses w = disc(1500, 1.0, 0.0, 0.0, random);
    const Field exact = directSum(w, 1.0);
    double last = 0.0;
    for (double theta : {0.3, 0.5, 0.8, 1.2}) {
        const double rms = compare(exact, treeSum(w, 1.0, theta)).rms;
        EXPECT_GT(rms, last) << "theta " << theta;
        EXPECT_LT(rms, 0.05) << "theta " << theta;
        last = rms;
    }
}

TEST(GravityTreeTest, BodiesOffTheMapNeitherPullNorArePulled)
{
    std::mt19937_64 random(11);
    const Masses finite = disc(300, 1.0, 0.0, 0.0, random);
    Masses w = finite;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    w.add(nan, 0.0, 5.0);
    w.add(inf, 1.0, 5.0);
    w.add(0.5, -inf, 5.0);
    const Field tree = treeSum(w, 1.0, 0.5);
    for (int k = finite.size(); k < w.size(); ++k) {
        EXPECT_EQ(tree.ax[k], 0.0);
        EXPECT_EQ(tree.ay[k], 0.0);
        EXPECT_EQ(tree.potential[k], 0.0);
    }
    const Field alone = treeSum(finite, 1.0, 0.5);
    for (int k = 0; k < finite.size(); ++k) {
        EXPECT_EQ(tree.ax[k], alone.ax[k]);
        EXPECT_EQ(tree.potential[k], alone.potential[k]);
    }
}

TEST(GravityTreeTest, EveryWayOfWalkingGivesTheSameBits)
{
    std::mt19937_64 random(13);
    const Masses w = disc(5000, 1.0, 0.0, 0.0, random);
    GravityTree tree;
    tree.build(w.size(), w.x.data(), w.y.data(), w.m.data(), 0.7);
    const Field whole = treeSum(w, 1.0, 0.7);
    ASSERT_GT(tree.groupCount(), 3);

    // In two parts, the later first, as two threads might.
    Field parts{std::vector<double>(w.size()), std::vector<double>(w.size()), std::vector<double>(w.size())};
    const int middle = tree.groupCount() / 3;
    tree.walkGroups(middle, tree.groupCount(), 1.0, parts.ax.data(), parts.ay.data(), parts.potential.data());
    tree.walkGroups(0, middle, 1.0, parts.ax.data(), parts.ay.data(), parts.potential.data());
    EXPECT_EQ(std::memcmp(whole.ax.data(), parts.ax.data(), sizeof(double) * w.size()), 0);
    EXPECT_EQ(std::memcmp(whole.potential.data(), parts.potential.data(), sizeof(double) * w.size()), 0);

    // On every instruction set the processor has.
    for (PairPath path : {PairPath::Portable, PairPath::Avx2, PairPath::Avx512}) {
        if (!pairPathAvailable(path))
            continue;
        setPairPath(path);
        const Field other = treeSum(w, 1.0, 0.7);
        setPairPath(PairPath::Automatic);
        EXPECT_EQ(std::memcmp(whole.ax.data(), other.ax.data(), sizeof(double) * w.size()), 0)
            << static_cast<int>(path);
        EXPECT_EQ(std::memcmp(whole.ay.data(), other.ay.data(), sizeof(double) * w.size()), 0)
            << static_cast<int>(path);
    }
}

} // namespace
