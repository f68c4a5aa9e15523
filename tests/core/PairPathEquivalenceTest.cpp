// The gathered pair kernels must give the object loops' results bit for bit:
// worlds stepped on both paths are compared field by field after every update.
#include "BodyBuilder.h"
#include "PairPath.h"
#include "World.h"
#include "WorldBits.h"
#include "WorldFuzzer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Restores the automatic choice however a test ends.
class PathScope {
public:
    explicit PathScope(PairPath path) { setPairPath(path); }
    ~PathScope() { setPairPath(PairPath::Automatic); }
};

struct WorldRecipe {
    const char* name;
    int bodies;
    unsigned seed;
    double box;           // positions within +-box
    double speed;         // velocities within +-speed
    double radiusScale;
    double zeroRadiusShare;
    double coincidentShare; // bodies placed on an earlier body
    double viewSize;
    double lift;          // third component of the first body's position
    double firstRadius;   // radius of the first body when not 0: merges of a
                          // negative or huge one leave NaN off the plane
    bool restingPair;     // two resting masses set the step, far from light others
};

void PrintTo(const WorldRecipe& recipe, std::ostream* out)
{
    *out << recipe.name;
}

const char* pathName(PairPath path)
{
    switch (path) {
    case PairPath::Automatic:
        return "automatic";
    case PairPath::ObjectLoops:
        return "object loops";
    case PairPath::Portable:
        return "portable";
    case PairPath::Sse2:
        return "SSE2";
    case PairPath::Avx2:
        return "AVX2";
    case PairPath::Avx512:
        return "AVX-512";
    }
    return "?";
}

std::string testName(const char* text)
{
    std::string name = text;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

void build(World& world, const WorldRecipe& recipe)
{
    std::mt19937_64 random(recipe.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Body*> made;
    for (int i = 0; i < recipe.bodies; ++i) {
        Body* b = world.createBody();
        if (!made.empty() && unit(random) < recipe.coincidentShare) {
            b->position = made[static_cast<std::size_t>(unit(random) * made.size())]->position;
        } else {
            b->position = Vector((2 * unit(random) - 1) * recipe.box, (2 * unit(random) - 1) * recipe.box, 0.0);
        }
        b->velocity = Vector((2 * unit(random) - 1) * recipe.speed, (2 * unit(random) - 1) * recipe.speed, 0.0);
        b->mass = 0.1 + 10 * unit(random) * unit(random);
        b->radius = unit(random) < recipe.zeroRadiusShare ? 0.0 : 0.02 + recipe.radiusScale * unit(random) * unit(random);
        b->colorR = static_cast<float>(unit(random));
        b->colorG = static_cast<float>(unit(random));
        b->colorB = static_cast<float>(unit(random));
        b->drawTrace = unit(random) < 0.8;
        made.push_back(b);
    }
    if (recipe.restingPair) {
        // The step follows the pair's fall time, which is too long for the energy
        // check: the step is refined.
        for (Body* b : made) {
            b->mass *= 1e-6;
            b->position = b->position + Vector(3000.0, 0.0, 0.0);
        }
        made[0]->position = Vector(0.0, 0.0, 0.0);
        made[0]->mass = 1.0;
        made[1]->position = Vector(100.0, 0.0, 0.0);
        made[1]->mass = 1.0;
    }
    if (!made.empty()) {
        made.front()->position.z = recipe.lift;
        if (recipe.firstRadius != 0.0)
            made.front()->radius = recipe.firstRadius;
    }
    world.viewSize = recipe.viewSize;
    // With G = 1 the two orders of the mass product would round alike.
    world.gravityConstant = 0.7;
}

const WorldRecipe kRecipes[] = {
    // name                     bodies seed box  speed rScale zeroR coinc view  lift  first  resting
    {"two bodies",                  2,  1,  1.0, 0.5, 0.3, 0.0, 0.0, 20.0, 0.0, 0.0, false},
    {"one short of a vector",       7,  2,  3.0, 1.0, 0.3, 0.3, 0.2, 20.0, 0.0, 0.0, false},
    {"crowded, many merges",       33,  3,  1.0, 2.0, 0.6, 0.2, 0.1, 20.0, 0.0, 0.0, false},
    {"point bodies, coincident",   17,  4,  2.0, 0.5, 0.3, 1.0, 0.4, 20.0, 0.0, 0.0, false},
    {"resting pair, rejections",   12,  5, 30.0, 0.0, 0.3, 0.5, 0.0, 1e6, 0.0, 0.0, true},
    {"sparse, few merges",         41,  6, 30.0, 1.0, 0.3, 0.1, 0.0, 60.0, 0.0, 0.0, false},
    {"one body off the plane",     12,  7,  3.0, 1.0, 0.3, 0.2, 0.0, 20.0, 0.25, 0.0, false},
    {"negative radius",            12,  8,  1.5, 1.0, 0.3, 0.0, 0.0, 20.0, 0.0, -0.5, false},
    {"huge radius",                12,  9,  3.0, 1.0, 0.3, 0.0, 0.0, 20.0, 0.0, 1e110, false},
};

constexpr int kUpdates = 150;

std::vector<PairPath> availablePaths()
{
    std::vector<PairPath> paths;
    for (PairPath path : {PairPath::Portable, PairPath::Sse2, PairPath::Avx2, PairPath::Avx512, PairPath::Automatic}) {
        if (pairPathAvailable(path))
            paths.push_back(path);
    }
    return paths;
}

class PairPathEquivalence : public ::testing::TestWithParam<WorldRecipe> {};

TEST_P(PairPathEquivalence, GivesTheObjectLoopsBitsOnEveryUpdate)
{
    const WorldRecipe& recipe = GetParam();
    for (PairPath path : availablePaths()) {
        SCOPED_TRACE(pathName(path));
        World reference;
        World gathered;
        build(reference, recipe);
        build(gathered, recipe);
        for (int update = 0; update < kUpdates; ++update) {
            {
                PathScope scope(PairPath::ObjectLoops);
                reference.update();
            }
            {
                PathScope scope(path);
                gathered.update();
            }
            const std::string difference = firstDifference(reference, gathered);
            ASSERT_EQ(difference, "") << "after update " << update;
        }
        // The measurements outside update() go the same ways.
        double energy[2];
        for (int side = 0; side < 2; ++side) {
            PathScope scope(side == 0 ? PairPath::ObjectLoops : path);
            energy[side] = gathered.getEnergy();
        }
        EXPECT_TRUE(sameBits(energy[0], energy[1]));
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, PairPathEquivalence, ::testing::ValuesIn(kRecipes),
    [](const ::testing::TestParamInfo<WorldRecipe>& info) { return testName(info.param.name); });

// Worlds built to reach each hand-over to the object loops and each guard of
// the kernels. Every world is checked three ways on every path: a detect-only
// contact pass, the energy and one gravity pass of the world as built, and then
// a run of updates.
struct EdgeWorld {
    const char* name;
    std::function<void(World&)> build;
    int updates;
};

void PrintTo(const EdgeWorld& edge, std::ostream* out)
{
    *out << edge.name;
}

// Heavy, slow bodies on a wide ring: enough of them make the automatic choice
// gather, and they take part in no event of the pair under test.
void addBystanders(World& world, int count, int first = 0)
{
    for (int k = first; k < first + count; ++k) {
        const double angle = 0.9 * k + 0.3;
        addBody(world, Vector(60 * std::cos(angle), 60 * std::sin(angle), 0), Vector(0.01 * k, -0.02, 0), 5, 0.1);
    }
}

const EdgeWorld kEdgeWorlds[] = {
    // The pair at one place gives a time scale of +0 first and then -0; the
    // flat minimum would keep -0.
    {"coincident moving bodies of negative mass",
     [](World& w) {
         addBody(w, Vector(1, 1, 0), Vector(1, 0, 0), -1, 0);
         addBody(w, Vector(1, 1, 0), Vector(-1, 0.5, 0), -2, 0);
         addBystanders(w, 5);
     },
     3},
    // Infinite forces: the object loops' third component becomes NaN.
    {"masses of 1e300",
     [](World& w) {
         for (int k = 0; k < 7; ++k)
             addBody(w, Vector(3 * k, 2 * (k % 3), 0), Vector(0, 0.1 * k, 0), 1e300, 0.01);
     },
     2},
    // Half the guard apart: no force and no energy between them.
    {"a pair 5e-7 apart",
     [](World& w) {
         addBody(w, Vector(2, 0, 0), Vector(0, 0.1, 0), 1, 0);
         addBody(w, Vector(2 + 5e-7, 0, 0), Vector(0, -0.1, 0), 1, 0);
         addBystanders(w, 5);
     },
     3},
    // Only the third component of their relative speed bounds the step.
    {"velocity off the plane",
     [](World& w) {
         addBody(w, Vector(0, 0, 0), Vector(0, 0, 3), 1e-6, 0.1);
         addBody(w, Vector(0.5, 0, 0), Vector(0, 0, 0), 1e-6, 0.1);
         addBystanders(w, 6);
     },
     3},
    // A gravity pass adds +0 to the third component of the force on the later
    // body of each pair, which turns -0 into +0.
    {"force of -0 off the plane",
     [](World& w) {
         addBystanders(w, 6);
         bodyOf(w.bodies->getTail())->worldForce.z = -0.0;
     },
     1},
    // The dead body would set the step, pull its neighbour and merge with it.
    {"a dead body among seven",
     [](World& w) {
         addBystanders(w, 3);
         addBody(w, Vector(0, 0, 0), Vector(0, 0, 0), 1, 0.1);
         addBody(w, Vector(0.5, 0, 0), Vector(-40, 0, 0), 100, 0.3)->alive = false;
         addBystanders(w, 2, 3);
     },
     3},
    // Contacts found only by the swept test, the first in the last vector of
    // the scan; and a world in which nothing touches.
    {"swept contacts late in the list",
     [](World& w) {
         addBystanders(w, 9);
         Body* a = addBody(w, Vector(5, 0, 0), Vector(1, 0, 0), 1, 0.5);
         a->lastPosition = Vector(-5, 0, 0);
         addBody(w, Vector(0, 0.2, 0), Vector(0, 0, 0), 1, 0.5);
     },
     2},
    // In the plane the path would pass within reach; coming down from above it
    // does not.
    {"swept down onto the plane",
     [](World& w) {
         addBystanders(w, 9);
         Body* a = addBody(w, Vector(5, 0, 0), Vector(1, 0, 0), 1, 0.5);
         a->lastPosition = Vector(-5, 0, 3);
         addBody(w, Vector(0, 0.2, 0), Vector(0, 0, 0), 1, 0.5);
     },
     2},
    {"nothing touches", [](World& w) { addBystanders(w, 9); }, 2},
    // The merger of the first pair stays at their centre of mass and then
    // reaches the third body, which it could not have from where the first
    // body stood.
    {"merges in a chain",
     [](World& w) {
         addBody(w, Vector(0, 0, 0), Vector(0, 0, 0), 1, 1);
         addBody(w, Vector(1.9, 0, 0), Vector(0, 0, 0), 1, 1);
         addBody(w, Vector(3.1, 0, 0), Vector(0, 0, 0), 1, 1);
         addBystanders(w, 4);
     },
     2},
    // A star swallows dust and stays where it was.
    {"star swallows dust",
     [](World& w) {
         addBody(w, Vector(-2.2, 0, 0), Vector(0, 0, 0), 1, 1);
         addBody(w, Vector(0, 0, 0), Vector(0, 0.1, 0), 1000, 1);
         addBody(w, Vector(1.9, 0, 0), Vector(0, 0, 0), 0.001, 1);
         addBystanders(w, 4);
     },
     3},
    // Radii whose cubes overflow.
    {"huge radii",
     [](World& w) {
         addBody(w, Vector(0, 0, 0), Vector(0, 0, 0), 1, 1e200);
         addBody(w, Vector(1, 0, 0), Vector(0, 0, 0), 1, 1e200);
         addBody(w, Vector(5, 0, 0), Vector(0, 0, 0), 1, 1e300);
         addBystanders(w, 4);
     },
     2},
    // Coincident point bodies never merge: no force, no energy, a zero step.
    {"coincident point bodies",
     [](World& w) {
         addBody(w, Vector(3, 4, 0), Vector(1, 0, 0), 2, 0);
         addBody(w, Vector(3, 4, 0), Vector(0, 1, 0), 3, 0);
         addBystanders(w, 5);
     },
     3},
};

// Runs `step` on a world of each path and on one of the object loops and
// reports where they part.
void expectSameOnEveryPath(const std::function<void(World&)>& build,
    const std::function<std::string(World&)>& step)
{
    for (PairPath path : availablePaths()) {
        SCOPED_TRACE(pathName(path));
        World reference;
        World gathered;
        build(reference);
        build(gathered);
        std::string expected;
        std::string actual;
        {
            PathScope scope(PairPath::ObjectLoops);
            expected = step(reference);
        }
        {
            PathScope scope(path);
            actual = step(gathered);
        }
        EXPECT_EQ(actual, expected);
        EXPECT_EQ(firstDifference(reference, gathered), "");
    }
}

std::string bitsOf(double x)
{
    if (std::isnan(x))
        return "nan";
    char text[32];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}

class EdgeWorlds : public ::testing::TestWithParam<EdgeWorld> {};

TEST_P(EdgeWorlds, GiveTheObjectLoopsBits)
{
    const EdgeWorld& edge = GetParam();
    {
        SCOPED_TRACE("detect-only contact pass");
        expectSameOnEveryPath(edge.build, [](World& w) { return std::to_string(w.collideBodies(false)); });
    }
    {
        SCOPED_TRACE("energy and gravity");
        expectSameOnEveryPath(edge.build, [](World& w) {
            const std::string energy = bitsOf(w.getEnergy());
            w.gravityBodies();
            return energy;
        });
    }
    for (PairPath path : availablePaths()) {
        SCOPED_TRACE(pathName(path));
        World reference;
        World gathered;
        edge.build(reference);
        edge.build(gathered);
        for (int update = 0; update < edge.updates; ++update) {
            {
                PathScope scope(PairPath::ObjectLoops);
                reference.update();
            }
            {
                PathScope scope(path);
                gathered.update();
            }
            ASSERT_EQ(firstDifference(reference, gathered), "") << "after update " << update;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PairPathEquivalence, EdgeWorlds, ::testing::ValuesIn(kEdgeWorlds),
    [](const ::testing::TestParamInfo<EdgeWorld>& info) { return testName(info.param.name); });

// The fuzz test's worlds, with the user's edits between updates, on every path
// side by side.
TEST(PairPathEquivalence, FuzzWorldsGiveTheObjectLoopsBits)
{
    const std::vector<PairPath> paths = availablePaths();
    WorldFuzzer fuzzer(kFuzzSeed);
    for (int w = 0; w < kFuzzWorlds; ++w) {
        SCOPED_TRACE("world " + std::to_string(w));
        // Entry 0 runs the object loops; each world draws from its own copy of
        // the fuzzer, so equal worlds draw equal edits.
        std::vector<std::unique_ptr<World>> worlds;
        std::vector<WorldFuzzer> draws(paths.size() + 1, fuzzer);
        for (std::size_t k = 0; k <= paths.size(); ++k) {
            worlds.push_back(std::make_unique<World>());
            draws[k].populate(*worlds[k]);
        }
        for (int u = 0; u < kFuzzUpdatesPerWorld; ++u) {
            for (std::size_t k = 0; k <= paths.size(); ++k) {
                PathScope scope(k == 0 ? PairPath::ObjectLoops : paths[k - 1]);
                worlds[k]->update();
            }
            for (std::size_t k = 1; k <= paths.size(); ++k) {
                ASSERT_EQ(firstDifference(*worlds[0], *worlds[k]), "")
                    << pathName(paths[k - 1]) << " after update " << u;
            }
            for (std::size_t k = 0; k <= paths.size(); ++k)
                draws[k].editBetweenUpdates(*worlds[k]);
        }
        fuzzer = draws[0];
    }
}

// Contacts decided by the last bits: touching exactly, a few rounding steps
// either side of touching, and radii whose squares leave the normal range.
TEST(PairPathEquivalence, ContactsAtTheEdgeOfTouching)
{
    struct Pair {
        double radiusA, radiusB;
        Vector lastB, positionB; // A rests at the origin
    };
    std::vector<Pair> pairs = {
        {1.0, 1.0, Vector(2, 0, 0), Vector(2, 0, 0)},
        {0.1, 0.2, Vector(0.3, 0, 0), Vector(0.3, 0, 0)},
        {1e-160, 1e-160, Vector(2e-160, 0, 0), Vector(2e-160, 0, 0)},
        {1e200, 1e200, Vector(2e200, 0, 0), Vector(2e200, 0, 0)},
        {-1.0, 0.5, Vector(0, 0, 0), Vector(0, 0, 0)},
        {0.0, 0.0, Vector(0, 0, 0), Vector(0, 0, 0)},
        {1.0, 1.0, Vector(-5, 0, 0), Vector(5, 0, 0)},  // swept through
        {1.0, 1.0, Vector(-5, 2, 0), Vector(5, 2, 0)},  // swept, grazing
        {1.0, 1.0, Vector(5, 3, 0), Vector(5, 3, 0)},   // never near
    };
    // Centres a few rounding steps either side of touching, at many scales.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < 300; ++k) {
        const double ra = std::ldexp(unit(random), static_cast<int>(unit(random) * 40) - 20);
        const double rb = ra * unit(random);
        const double angle = 6.283185307179586 * unit(random);
        const double d = (ra + rb) * (1.0 + (k % 9 - 4) * 0x1p-52);
        const Vector b(d * std::cos(angle), d * std::sin(angle), 0.0);
        pairs.push_back({ra, rb, b, b});
    }

    int contacts = 0;
    for (const Pair& pair : pairs) {
        auto build = [&](World& world) {
            Body* a = world.createBody();
            a->radius = pair.radiusA;
            Body* b = world.createBody();
            b->radius = pair.radiusB;
            b->lastPosition = pair.lastB;
            b->position = pair.positionB;
        };
        World reference;
        build(reference);
        bool expected;
        {
            PathScope scope(PairPath::ObjectLoops);
            expected = reference.collideBodies(true);
        }
        contacts += expected;
        for (PairPath path : availablePaths()) {
            SCOPED_TRACE(pathName(path));
            World world;
            build(world);
            PathScope scope(path);
            EXPECT_EQ(world.collideBodies(true), expected)
                << "radii " << pair.radiusA << " " << pair.radiusB << " at " << pair.positionB.x;
            EXPECT_EQ(firstDifference(reference, world), "");
        }
    }
    // Both outcomes occur, so neither side of the edge goes untested.
    EXPECT_GT(contacts, 50);
    EXPECT_LT(contacts, static_cast<int>(pairs.size()) - 50);
}

// The recipes above are only worth as much as the events they produce.
TEST(PairPathEquivalence, RecipesCoverMergesAndRejections)
{
    PathScope scope(PairPath::ObjectLoops);
    for (const WorldRecipe& recipe : kRecipes) {
        World world;
        build(world, recipe);
        for (int update = 0; update < kUpdates; ++update)
            world.update();
        const std::string name = recipe.name;
        if (name == "crowded, many merges") {
            EXPECT_LT(world.bodies->getElements(), recipe.bodies / 2);
        }
        if (name == "resting pair, rejections") {
            EXPECT_GT(world.timeStepCount, 3 * kUpdates);
        }
    }
}

TEST(PairPathEquivalence, ForcingAPathTheProcessorLacksKeepsTheAutomaticChoice)
{
    EXPECT_TRUE(pairPathAvailable(PairPath::Portable));
    for (PairPath path : {PairPath::Sse2, PairPath::Avx2, PairPath::Avx512}) {
        PathScope scope(path);
        EXPECT_EQ(pairPath(), pairPathAvailable(path) ? path : PairPath::Automatic);
    }
}

} // namespace
