// Any number of threads gives the bits of one: worlds updated with the pair
// passes shared out over two threads and over three (more than this machine's
// cores) are compared field by field, after every update, with the same
// worlds updated on one thread. Sharing is forced at every size, so that small
// worlds split too.
#include "BodyBuilder.h"
#include "PairPath.h"
#include "PairThreads.h"
#include "World.h"
#include "WorldBits.h"
#include "WorldFuzzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Threads and pair path for the whole program, put back however a test ends.
class PassScope {
public:
    PassScope(int threads, PairPath path)
    {
        setPairThreads(threads);
        setFewestSharedBodies(0);
        setPairPath(path);
    }
    ~PassScope()
    {
        setPairThreads(0);
        setFewestSharedBodies(kFewestSharedBodiesDefault);
        setPairPath(PairPath::Automatic);
    }
};

const int kSharingThreads[] = {2, 3};

// The fuzz test's worlds, with the user's edits between updates.
TEST(SharedPasses, FuzzWorldsGiveTheOneThreadBits)
{
    // One pair at a time, and the widest vectors.
    for (PairPath path : {PairPath::Portable, PairPath::Automatic}) {
        WorldFuzzer fuzzer(kFuzzSeed);
        for (int w = 0; w < kFuzzWorlds; ++w) {
            // Entry 0 runs on one thread; each world draws from its own copy of
            // the fuzzer, so equal worlds draw equal edits.
            std::vector<std::unique_ptr<World>> worlds;
            std::vector<WorldFuzzer> draws(std::size(kSharingThreads) + 1, fuzzer);
            for (std::size_t k = 0; k < draws.size(); ++k) {
                worlds.push_back(std::make_unique<World>());
                draws[k].populate(*worlds[k]);
            }
            for (int u = 0; u < kFuzzUpdatesPerWorld; ++u) {
                for (std::size_t k = 0; k < worlds.size(); ++k) {
                    PassScope scope(k == 0 ? 1 : kSharingThreads[k - 1], path);
                    worlds[k]->update();
                }
                for (std::size_t k = 1; k < worlds.size(); ++k) {
                    ASSERT_EQ(firstDifference(*worlds[0], *worlds[k]), "")
                        << "world " << w << ", path " << static_cast<int>(path) << ", "
                        << kSharingThreads[k - 1] << " threads, after update " << u;
                }
                for (std::size_t k = 0; k < worlds.size(); ++k)
                    draws[k].editBetweenUpdates(*worlds[k]);
            }
            fuzzer = draws[0];
        }
    }
}

struct LargeWorld {
    const char* name;
    std::function<void(World&)> build;
    int updates;
};

void PrintTo(const LargeWorld& world, std::ostream* out)
{
    *out << world.name;
}

// `count` bodies at random in a square of side 2 * box, moving at up to
// `speed`, with radii up to `radius`.
void scatter(World& world, int count, unsigned seed, double box, double speed, double radius)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < count; ++i) {
        addBody(world, Vector((2 * unit(random) - 1) * box, (2 * unit(random) - 1) * box, 0),
            Vector((2 * unit(random) - 1) * speed, (2 * unit(random) - 1) * speed, 0), 0.1 + unit(random),
            radius * unit(random));
    }
    world.gravityConstant = 0.7;
    world.viewSize = 4 * box;
}

// A heavy centre with light bodies on rings around it.
void disc(World& world, int count)
{
    addBody(world, Vector(), Vector(), 1000, 2);
    for (int i = 1; i < count; ++i) {
        const double r = 10 + 0.5 * i;
        const double angle = 2.399963 * i;
        const double speed = std::sqrt(1000 / r);
        addBody(world, Vector(r * std::cos(angle), r * std::sin(angle), 0),
            Vector(-speed * std::sin(angle), speed * std::cos(angle), 0), 1e-3, 0.01);
    }
    world.viewSize = 4 * (10 + 0.5 * count);
}

// Blocks of rows are 32 bodies, tiles of columns 128.
const LargeWorld kLargeWorlds[] = {
    {"700 bodies on rings, many tiles to a row", [](World& w) { disc(w, 700); }, 3},
    {"97 bodies, the last block short", [](World& w) { scatter(w, 97, 1, 40, 1, 0.3); }, 6},
    // Merges in many rows of one pass: absorbed bodies were the first contacts
    // that threads found for later rows.
    {"a crowded cloud of 300 that merges", [](World& w) { scatter(w, 300, 2, 12, 2, 0.8); }, 6},
    // The step follows the pair's fall time, too long for the energy check.
    {"a resting pair among 200: rejections",
     [](World& w) {
         scatter(w, 200, 3, 30, 0, 0.1);
         for (ListNode* node = w.bodies->getHead(); node != nullptr; node = node->next) {
             bodyOf(node)->mass *= 1e-6;
             bodyOf(node)->position.x += 3000;
             bodyOf(node)->lastPosition = bodyOf(node)->position;
         }
         Body* a = bodyOf(w.bodies->getHead());
         Body* b = bodyOf(w.bodies->getHead()->next);
         a->position = a->lastPosition = Vector(0, 0, 0);
         b->position = b->lastPosition = Vector(100, 0, 0);
         a->mass = b->mass = 1;
         w.viewSize = 1e6;
     },
     3},
    // Mergers of a body of negative radius, and of radii whose cubes overflow.
    {"a negative radius in a crowd",
     [](World& w) {
         scatter(w, 120, 4, 6, 1, 0.5);
         bodyOf(w.bodies->getHead())->radius = -0.5;
     },
     4},
    {"huge radii in a crowd",
     [](World& w) {
         scatter(w, 120, 5, 6, 1, 0.5);
         bodyOf(w.bodies->getHead())->radius = 1e110;
         bodyOf(w.bodies->getTail())->radius = 1e200;
     },
     4},
    // The gravity tree's walk and its time-scale search, shared out by groups.
    {"2,000 bodies on rings through the tree",
     [](World& w) {
         disc(w, 2000);
         w.gravityTheta = 0.5;
     },
     3},
    {"a crowded cloud of 400 that merges through the tree",
     [](World& w) {
         scatter(w, 400, 6, 14, 2, 0.8);
         w.gravityTheta = 0.8;
     },
     4},
};

class LargeWorlds : public ::testing::TestWithParam<LargeWorld> {};

TEST_P(LargeWorlds, GiveTheOneThreadBits)
{
    const LargeWorld& large = GetParam();
    for (PairPath path : {PairPath::Automatic, PairPath::Portable}) {
        World reference;
        large.build(reference);
        std::vector<std::unique_ptr<World>> shared;
        for (std::size_t k = 0; k < std::size(kSharingThreads); ++k) {
            shared.push_back(std::make_unique<World>());
            large.build(*shared[k]);
        }
        for (int update = 0; update < large.updates; ++update) {
            {
                PassScope scope(1, path);
                reference.update();
            }
            for (std::size_t k = 0; k < shared.size(); ++k) {
                PassScope scope(kSharingThreads[k], path);
                shared[k]->update();
                ASSERT_EQ(firstDifference(reference, *shared[k]), "")
                    << kSharingThreads[k] << " threads, path " << static_cast<int>(path) << ", after update "
                    << update;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SharedPasses, LargeWorlds, ::testing::ValuesIn(kLargeWorlds),
    [](const ::testing::TestParamInfo<LargeWorld>& info) { return "world" + std::to_string(info.index); });

// One contact pass on a row of bodies where the first body absorbs the fourth,
// which the threads had found as the second body's first contact: the second
// must look past it to the fifth. Bystanders make the world large enough to
// gather.
TEST(SharedPasses, ContactsLookPastBodiesAbsorbedEarlierInThePass)
{
    auto build = [](World& w) {
        addBody(w, Vector(0, 0, 0), Vector(), 1, 1);
        addBody(w, Vector(3.2, 0, 0), Vector(), 1, 1);
        addBody(w, Vector(0, 50, 0), Vector(), 1, 1);
        addBody(w, Vector(1.5, 0, 0), Vector(), 1, 1);
        addBody(w, Vector(5.0, 0, 0), Vector(), 1, 1);
        for (int k = 0; k < 40; ++k)
            addBody(w, Vector(10.0 * k, -60, 0), Vector(), 1, 0.5);
    };
    for (bool resolve : {false, true}) {
        World reference;
        build(reference);
        bool expected;
        {
            PassScope scope(1, PairPath::Automatic);
            expected = reference.collideBodies(resolve);
        }
        EXPECT_TRUE(expected);
        for (int threads : kSharingThreads) {
            World world;
            build(world);
            PassScope scope(threads, PairPath::Automatic);
            EXPECT_EQ(world.collideBodies(resolve), expected);
            EXPECT_EQ(firstDifference(reference, world), "") << threads << " threads, resolve " << resolve;
        }
        if (resolve) {
            // Two mergers (bodies 0 and 3, 1 and 4) among the bystanders.
            EXPECT_EQ(reference.bodies->getElements(), 43);
        }
    }
}

} // namespace
