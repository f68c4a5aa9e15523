#include "BodyBuilder.h"
#include "World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A body at rest at `at` that has not moved since the update began.
Body* place(World& world, const char* name, Vector at, double radius, double mass = 1.0)
{
    Body* body = addBody(world, at, Vector(), mass, radius);
    world.setName(body, name);
    return body;
}

std::vector<std::string> names(const World& world)
{
    std::vector<std::string> result;
    for (ListNode* n = world.bodies->getHead(); n != nullptr; n = n->next)
        result.push_back(bodyOf(n)->name);
    return result;
}

} // namespace

TEST(Collision, ContactTest)
{
    struct Case {
        const char* name;
        Vector aFrom, aTo; // A's motion during the interval
        double aRadius;
        Vector b; // B rests here
        double bRadius;
        bool contact;
    };
    const Case cases[] = {
        {"point bodies at the same place", Vector(), Vector(), 0, Vector(), 0, false},
        {"point body inside a disc", Vector(), Vector(), 0, Vector(0.5, 0, 0), 1, true},
        {"touching exactly", Vector(), Vector(), 1, Vector(2, 0, 0), 1, true},
        {"just apart", Vector(), Vector(), 1, Vector(2.000001, 0, 0), 1, false},
        {"swept through", Vector(), Vector(10, 0, 0), 1, Vector(5, 0, 0), 1, true},
        {"swept past", Vector(), Vector(10, 0, 0), 1, Vector(5, 3, 0), 1, false},
        {"moving away from behind", Vector(), Vector(10, 0, 0), 1, Vector(-5, 0, 0), 1, false},
        {"would reach it only later", Vector(), Vector(2, 0, 0), 1, Vector(10, 0, 0), 1, false},
        {"swept point bodies", Vector(), Vector(10, 0, 0), 0, Vector(5, 0, 0), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Body* a = place(world, "A", c.aTo, c.aRadius);
        a->lastPosition = c.aFrom;
        place(world, "B", c.b, c.bRadius);
        EXPECT_EQ(world.collideBodies(true), c.contact);
        EXPECT_EQ(world.bodies->getElements(), c.contact ? 1 : 2);
    }
}

TEST(Collision, MergeConservesMassVolumeMomentumAndCentreOfMass)
{
    World world;
    Body* a = place(world, "A", Vector(0, 0, 0), 1, 1);
    a->velocity = Vector(1, 0, 0);
    a->lastPosition = Vector(-3, 0, 0);
    a->acceleration = Vector(0, 7, 0);
    a->drawTrace = false;
    const int idA = a->id;
    Body* b = place(world, "B", Vector(1.5, 0, 0), 1, 3);
    b->velocity = Vector(-1, 0, 0);
    b->colorR = 0;
    b->colorB = 1;

    EXPECT_TRUE(world.collideBodies(true));

    ASSERT_EQ(world.bodies->getElements(), 1);
    // The lighter body survives because it is nearer the head of the list.
    Body* merged = bodyOf(world.bodies->getHead());
    EXPECT_EQ(merged, a);
    EXPECT_EQ(merged->id, idA);
    EXPECT_EQ(merged->mass, 4);
    EXPECT_DOUBLE_EQ(merged->radius, std::cbrt(2.0));
    EXPECT_DOUBLE_EQ(merged->velocity.x, -0.5);
    EXPECT_EQ(merged->velocity.y, 0);
    // The centre of mass stays put: (0 × 1 + 1.5 × 3) / 4. A mean weighted by
    // the radii (0.663740) would move it, most of all when a star absorbs dust.
    EXPECT_EQ(merged->position.x, 1.125);
    EXPECT_FLOAT_EQ(merged->colorR, 0.5f);
    EXPECT_FLOAT_EQ(merged->colorG, 0.0f);
    EXPECT_FLOAT_EQ(merged->colorB, 0.5f);
    EXPECT_STREQ(merged->name, "AB");
    // Kept from the survivor.
    EXPECT_EQ(merged->lastPosition.x, -3);
    EXPECT_EQ(merged->acceleration.y, 7);
    EXPECT_FALSE(merged->drawTrace);
}

TEST(Collision, DetectOnlyChangesNothing)
{
    World world;
    Body* a = place(world, "A", Vector(0, 0, 0), 1);
    place(world, "B", Vector(1, 0, 0), 1);
    EXPECT_TRUE(world.collideBodies(false));
    EXPECT_EQ(world.bodies->getElements(), 2);
    EXPECT_EQ(a->mass, 1);
    EXPECT_EQ(a->radius, 1);
    EXPECT_EQ(a->position.x, 0);
    EXPECT_STREQ(a->name, "A");
}

TEST(Collision, GrownBodyAbsorbsLaterBodiesInSamePass)
{
    // C is out of reach of A and B, but within reach of their merger.
    const Vector atA(0, 0, 0), atB(1.9, 0, 0), atC(0.84, 2.2, 0);

    World later;
    place(later, "A", atA, 1);
    place(later, "B", atB, 1);
    place(later, "C", atC, 1);
    EXPECT_TRUE(later.collideBodies(true));
    EXPECT_EQ(names(later), (std::vector<std::string>{"ABC"}));

    // With C earlier in the list the pair (C, grown A) is not looked at again.
    World earlier;
    place(earlier, "C", atC, 1);
    place(earlier, "A", atA, 1);
    place(earlier, "B", atB, 1);
    EXPECT_TRUE(earlier.collideBodies(true));
    EXPECT_EQ(names(earlier), (std::vector<std::string>{"C", "AB"}));
    EXPECT_TRUE(earlier.collideBodies(true));
    EXPECT_EQ(names(earlier), (std::vector<std::string>{"CAB"}));
}

TEST(Collision, LightBodiesMergeWithoutLosingTheirMotion)
{
    struct Case {
        const char* name;
        double massA, massB, radius;
        double velocityX, positionX; // of the merged body
    };
    // A at (5, 0) moving (1, 0), B at (5, 0) moving (3, 0), equal radii.
    const Case cases[] = {
        {"below the vector guard", 1e-7, 1e-7, 1e-7, 2, 5},
        {"ordinary", 1, 1, 1, 2, 5},
        {"mass sum exactly zero", 1, -1, 1, 0, 5},
        {"massless", 0, 0, 1e-7, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Body* a = place(world, "A", Vector(5, 0, 0), c.radius, c.massA);
        a->velocity = Vector(1, 0, 0);
        Body* b = place(world, "B", Vector(5, 0, 0), c.radius, c.massB);
        b->velocity = Vector(3, 0, 0);
        ASSERT_TRUE(world.collideBodies(true));
        EXPECT_DOUBLE_EQ(a->velocity.x, c.velocityX);
        EXPECT_DOUBLE_EQ(a->position.x, c.positionX);
        EXPECT_EQ(a->mass, c.massA + c.massB);
    }
}

TEST(Collision, MergersOfExtremeBodiesStayFinite)
{
    struct Case {
        const char* name;
        double radiusA, massA, radiusB, massB;
        double positionB; // A rests at 1e10, B this far to its right
        double radius;    // of the merger
        float colorR;     // A is red (1, 0, 0), B blue (0, 0, 1)
        double positionX;
    };
    const double cbrt2 = std::pow(2.0, 1.0 / 3.0);
    const double origin = 1e10;
    const Case cases[] = {
        {"star swallows a grain of dust", 1, 1000, 1, 0.001, 1.5, cbrt2, 0.5f,
         (origin * 1000 + (origin + 1.5) * 0.001) / 1000.001},
        // The cubes of the radii overflow: the volumes add in units of 1e200.
        {"two huge bodies", 1e200, 1, 1e200, 1, 1, 1e200 * cbrt2, 0.5f, origin + 0.5},
        {"huge body swallows a small one", 1e300, 1, 1, 1, 1, 1e300, 1.0f, origin + 0.5},
        // Just below the overflow the ordinary arithmetic runs, bit for bit.
        {"largest cubes that add", 4e102, 1, 4e102, 1, 1,
         std::pow(4e102 * 4e102 * 4e102 + 4e102 * 4e102 * 4e102, 1.0 / 3.0), 0.5f, origin + 0.5},
        // Mass times position (1e10 × 1e300) overflows: the masses weigh in units of 1e300.
        {"heavy bodies far out", 1, 1e300, 1, 1e300, 1, cbrt2, 0.5f, origin + 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Body* a = place(world, "A", Vector(origin, 0, 0), c.radiusA, c.massA);
        Body* b = place(world, "B", a->position + Vector(c.positionB, 0, 0), c.radiusB, c.massB);
        b->colorR = 0;
        b->colorB = 1;
        ASSERT_TRUE(world.collideBodies(true));
        ASSERT_EQ(world.bodies->getElements(), 1);
        EXPECT_EQ(a->radius, c.radius);
        EXPECT_FLOAT_EQ(a->colorR, c.colorR);
        EXPECT_FLOAT_EQ(a->colorB, 1.0f - c.colorR);
        EXPECT_DOUBLE_EQ(a->position.x, c.positionX);
        EXPECT_EQ(a->position.y, 0);
    }
}

TEST(Collision, MergerOfMassesWhoseSumOverflowsStaysBetweenThem)
{
    // Each mass times its position is finite, but the total mass is not: without
    // rescaling, the merger would land at the origin.
    World world;
    Body* a = place(world, "A", Vector(0.025, 0, 0), 1, 1.5e308);
    place(world, "B", Vector(0.125, 0, 0), 1, 1.5e308);
    ASSERT_TRUE(world.collideBodies(true));
    EXPECT_DOUBLE_EQ(a->position.x, 0.075);
}

TEST(Collision, JoinedNamesStayBoundedAndUnique)
{
    World world;
    const std::string longA(kBodyNameMaxLength, 'a');
    const std::string longB(kBodyNameMaxLength, 'b');
    // A bystander already holds the name the merger would be cut to.
    place(world, longA.c_str(), Vector(100, 0, 0), 1);
    Body* a = place(world, (longA + "x").c_str(), Vector(0, 0, 0), 1);
    EXPECT_EQ(std::string(a->name), longA.substr(0, kBodyNameMaxLength - 1) + "_");
    place(world, longB.c_str(), Vector(1, 0, 0), 1);
    ASSERT_TRUE(world.collideBodies(true));
    ASSERT_EQ(world.bodies->getElements(), 2);
    EXPECT_LE(std::strlen(a->name), static_cast<size_t>(kBodyNameMaxLength));
    EXPECT_STRNE(a->name, longA.c_str());
}

TEST(Collision, MergedNameTakenByBystanderGetsUnderscore)
{
    World world;
    place(world, "AB", Vector(100, 0, 0), 1);
    Body* a = place(world, "A", Vector(0, 0, 0), 1);
    place(world, "B", Vector(1, 0, 0), 1);
    world.collideBodies(true);
    EXPECT_STREQ(a->name, "AB_");
}
