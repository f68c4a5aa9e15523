/*
 * Checks that a Body starts from known values, survives copying, and turns the forces applied to
 * it into an acceleration. Vectors are compared exactly, with no tolerance. The default and copy
 * tests walk one table of pointers to members, so a new scratch vector is covered by both once it
 * is entered there. The last test puts heap objects of different classes in one list and leaves
 * their release to that list.
 */
#include "Body.h"
#include "HistorySegment.h"
#include "LinkedList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace {

// EXPECT_EQ on doubles takes 0.0 and -0.0 as equal, while a NaN component fails even against NaN.
// A failure is reported at a line in this helper, so loops over cases need a SCOPED_TRACE to tell
// which case it was.
void expectVector(const Vector& v, double x, double y, double z)
{
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
}

void expectSameVector(const Vector& a, const Vector& b)
{
    expectVector(a, b.x, b.y, b.z);
}

// The seventeen scratch and state vectors after velocity, in declaration order.
Vector Body::* const kScratchVectors[] = {
    &Body::lastPosition, &Body::acceleration, &Body::force, &Body::worldForce,
    &Body::rkVelocity1, &Body::rkVelocity2, &Body::rkVelocity3, &Body::rkVelocity4,
    &Body::rkAcceleration1, &Body::rkAcceleration2, &Body::rkAcceleration3, &Body::rkAcceleration4,
    &Body::startPosition, &Body::startVelocity,
    &Body::eulerPosition, &Body::eulerVelocity, &Body::eulerAcceleration,
};

} // namespace

TEST(Body, Defaults)
{
    const Body body(5);
    EXPECT_STREQ(body.name, "Body 5");
    EXPECT_EQ(body.radius, 1.0);
    EXPECT_EQ(body.mass, 1.0);
    EXPECT_EQ(body.colorR, 1.0f);
    EXPECT_EQ(body.colorG, 0.0f);
    EXPECT_EQ(body.colorB, 0.0f);
    EXPECT_TRUE(body.drawTrace);
    EXPECT_TRUE(body.drawVector);
    EXPECT_TRUE(body.alive);
    expectVector(body.position, 0, 0, 0);
    expectVector(body.velocity, 0, 0, 0);
    for (Vector Body::* member : kScratchVectors)
        expectVector(body.*member, 0, 0, 0);
}

// The values set here differ from what the constructor gives (id 123 on a body built with 1, mass
// 7 against 1), so a field the copy left out would show its default.
TEST(Body, CopyKeepsEveryField)
{
    Body original(1);
    original.id = 123;
    original.alive = false;
    std::strcpy(original.name, "Original");
    original.position = Vector(1, 2, 0);
    original.velocity = Vector(3, 4, 0);
    original.radius = 0.5;
    original.mass = 7;
    original.colorG = 0.25f;
    original.drawTrace = false;
    // Each vector gets its own number, from (10, -10) for the first to (26, -26) for the
    // seventeenth, so a copy that mixed up two members fails as well as one that dropped a member.
    double value = 10;
    for (Vector Body::* member : kScratchVectors) {
        original.*member = Vector(value, -value, 0);
        value += 1;
    }

    const Body copy(original);
    EXPECT_EQ(copy.id, 123);
    EXPECT_FALSE(copy.alive);
    EXPECT_STREQ(copy.name, "Original");
    expectSameVector(copy.position, original.position);
    expectSameVector(copy.velocity, original.velocity);
    EXPECT_EQ(copy.radius, 0.5);
    EXPECT_EQ(copy.mass, 7);
    EXPECT_EQ(copy.colorG, 0.25f);
    EXPECT_FALSE(copy.drawTrace);
    for (Vector Body::* member : kScratchVectors)
        expectSameVector(copy.*member, original.*member);
}

TEST(Body, UpdateStartsFromCurrentPositionWithoutForces)
{
    Body body(0);
    body.position = Vector(3, -2, 0);
    // Both sums are made non-zero first; otherwise the zeros expected after update() would prove
    // nothing about clearing them.
    body.applyForce(Vector(1, 1, 0));
    body.applyWorldForce(Vector(2, 0, 0));
    body.update();
    expectVector(body.lastPosition, 3, -2, 0);
    expectVector(body.force, 0, 0, 0);
    expectVector(body.worldForce, 0, 0, 0);
}

TEST(Body, ForcesAccumulate)
{
    Body body(0);
    body.applyWorldForce(Vector(1, 0, 0));
    body.applyWorldForce(Vector(0, 2, 0));
    body.applyForce(Vector(-1, 0, 0));
    expectVector(body.worldForce, 1, 2, 0);
    expectVector(body.force, -1, 0, 0);
}

// A mass of zero, of either sign, or NaN gives the zero vector, so no infinity or NaN gets from
// the division into the motion.
TEST(Body, AccelerationDividesByAnyNonZeroMass)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double mass;
        Vector expected;
    };
    // Force (4, 2, 0) in every case.
    const Case cases[] = {
        {"mass 2", 2.0, Vector(2, 1, 0)},
        {"negative mass", -4.0, Vector(-1, -0.5, 0)},
        // Lighter than the vector division guard and still accelerated.
        {"mass 1e-7", 1e-7, Vector(4 / 1e-7, 2 / 1e-7, 0)},
        {"mass 0", 0.0, Vector()},
        {"negative zero mass", -0.0, Vector()},
        {"NaN mass", nan, Vector()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body body(0);
        body.mass = c.mass;
        // The total is split over the two sums, one axis each, so leaving either out would zero a
        // component: with mass 2, (4, 0) + (0, 2) gives (2, 1).
        body.worldForce = Vector(4, 0, 0);
        body.force = Vector(0, 2, 0);
        expectSameVector(body.getAcceleration(), c.expected);
    }
}

TEST(Body, ListDestroysBodiesAndSegmentsAsTheirOwnClass)
{
    // Run under the sanitizer build, a wrong destructor or leak shows here.
    LinkedList list;
    list.addNode(new ListNode(new Body(1)));
    list.addNode(new ListNode(new HistorySegment));
    list.addNode(new ListNode(new Vector(1, 2, 3)));
    // The count is only a first check; the destructors this test is about run after it, when the
    // list leaves scope.
    EXPECT_EQ(list.getElements(), 3);
}
