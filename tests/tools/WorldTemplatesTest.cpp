// The templates: the same numbers give the same world, and every world starts
// as the window should open it (the tree on, traces off, all of it in view,
// no two bodies touching).
#include "World.h"
#include "WorldTemplates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// The first difference between two worlds' bodies, or "" when they agree bit
// for bit.
std::string firstDifference(const World& a, const World& b)
{
    if (a.bodies->getElements() != b.bodies->getElements())
        return "number of bodies";
    const ListNode* p = a.bodies->getHead();
    const ListNode* q = b.bodies->getHead();
    for (int k = 0; p != nullptr; ++k, p = p->next, q = q->next) {
        const Body& x = *bodyOf(p);
        const Body& y = *bodyOf(q);
        const double xs[] = {x.position.x, x.position.y, x.velocity.x, x.velocity.y, x.mass, x.radius};
        const double ys[] = {y.position.x, y.position.y, y.velocity.x, y.velocity.y, y.mass, y.radius};
        if (std::memcmp(xs, ys, sizeof xs) != 0 || std::strcmp(x.name, y.name) != 0 || x.colorR != y.colorR
            || x.colorG != y.colorG || x.colorB != y.colorB)
            return "body " + std::to_string(k);
    }
    return "";
}

constexpr int kBodies = 600;

TEST(WorldTemplatesTest, TheSameNumbersGiveTheSameWorld)
{
    for (const WorldTemplate& t : worldTemplates()) {
        SCOPED_TRACE(t.title);
        World first, again, other;
        buildFromTemplate(t, first, kBodies, 12345);
        buildFromTemplate(t, again, kBodies, 12345);
        buildFromTemplate(t, other, kBodies, 12346);
        EXPECT_EQ(firstDifference(first, again), "");
        EXPECT_NE(firstDifference(first, other), "");
    }
}

TEST(WorldTemplatesTest, EveryWorldStartsReadyToWatch)
{
    for (const WorldTemplate& t : worldTemplates()) {
        SCOPED_TRACE(t.title);
        World world;
        buildFromTemplate(t, world, kBodies, 3);
        EXPECT_EQ(world.bodies->getElements(), kBodies);
        EXPECT_GT(world.gravityTheta, 0.0);
        EXPECT_LE(world.gravityTheta, World::kLargestGravityTheta);
        EXPECT_NEAR(world.getMomentum().magnitude(), 0.0, 1e-12);
        for (const ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next) {
            const Body& b = *bodyOf(node);
            EXPECT_FALSE(b.drawTrace);
            EXPECT_FALSE(b.drawVector);
            EXPECT_GT(b.mass, 0.0);
            EXPECT_LT(std::fabs(b.position.x - world.viewX), world.viewSize / 2) << b.name;
            EXPECT_LT(std::fabs(b.position.y - world.viewY), world.viewSize / 2) << b.name;
        }
        // Bodies that touched at the start would merge in the first update.
        for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next)
            bodyOf(node)->lastPosition = bodyOf(node)->position;
        EXPECT_FALSE(world.collideBodies(false));
    }
}

TEST(WorldTemplatesTest, TheNumberOfBodiesIsKeptWithinTheLimits)
{
    World world;
    buildFromTemplate(worldTemplates().front(), world, 1, 1);
    EXPECT_EQ(world.bodies->getElements(), kFewestTemplateBodies);
}

} // namespace
