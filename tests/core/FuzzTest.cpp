#include "World.h"
#include "WorldFuzzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace {

// The most timeStepBodies() calls one update may make: attempts with 2, 4,
// ..., kMaxRefinement short steps, each plus its one long step.
constexpr long long kMaxStepsPerUpdate = 2056;

// Everything that must hold whenever control is back in the event loop.
void checkInvariants(const World& world)
{
    std::set<int> ids;
    std::set<std::string> names;
    int count = 0;
    const ListNode* previous = nullptr;
    for (const ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next) {
        ASSERT_EQ(node->prev, previous);
        previous = node;
        ++count;
        const Body* body = bodyOf(node);
        EXPECT_TRUE(body->alive);
        EXPECT_TRUE(ids.insert(body->id).second) << "duplicate id " << body->id;
        EXPECT_LT(body->id, world.nextId);
        const std::size_t length = strnlen(body->name, kBodyNameSize);
        ASSERT_LE(length, static_cast<std::size_t>(kBodyNameMaxLength));
        EXPECT_TRUE(names.insert(body->name).second) << "duplicate name " << body->name;
    }
    EXPECT_EQ(world.bodies->getTail(), previous);
    EXPECT_EQ(world.bodies->getElements(), count);
    EXPECT_LE(world.traces->getElements(), std::max(world.maxTraceSegments, 0));
}

} // namespace

TEST(Fuzz, RandomWorldsKeepTheirInvariants)
{
    WorldFuzzer fuzzer(kFuzzSeed);
    long long mostSteps = 0;
    for (int w = 0; w < kFuzzWorlds; ++w) {
        SCOPED_TRACE("world " + std::to_string(w));
        World world;
        fuzzer.populate(world);
        checkInvariants(world);
        for (int u = 0; u < kFuzzUpdatesPerWorld; ++u) {
            const long long before = world.timeStepCount;
            world.update();
            const long long steps = world.timeStepCount - before;
            ASSERT_LE(steps, kMaxStepsPerUpdate);
            mostSteps = std::max(mostSteps, steps);
            checkInvariants(world);
            if (HasFatalFailure())
                return;
            fuzzer.editBetweenUpdates(world);
            checkInvariants(world);
        }
    }
    // The worlds must include some that drive the refinement far.
    EXPECT_GT(mostSteps, 100) << "most steps " << mostSteps;
}
