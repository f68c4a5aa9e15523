/*
 * Checks that a body can be put on a circular orbit about whichever other body pulls it hardest.
 * One parameterised test sets up a star and a planet, then steps the world and watches their
 * distance; two table tests cover the choice of the primary and the cases with no possible orbit.
 * circularOrbitFor reports the primary and whether an orbit is possible, while putOnCircularOrbit
 * sets the velocity and returns false when it can't.
 */
#include "BodyBuilder.h"
#include "CircularOrbit.h"
#include "World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A planet on the exact two-body orbit keeps its distance to this fraction over
// ten orbits at 628 updates per orbit; leaving out the planet's own mass from
// √(G(m+M)/r) makes the orbit eccentric by about m / 2M = 5e-4.
constexpr double kCircularDistance = 1e-6;
constexpr double kPi = 3.14159265358979323846;

Body* add(World& world, const char* name, Vector position, double mass, Vector velocity = Vector())
{
    Body* body = addBody(world, position, velocity, mass, 0.1);
    world.setName(body, name);
    return body;
}

double distance(const Body& a, const Body& b)
{
    return (a.position - b.position).magnitude();
}

struct OrbitCase {
    // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    std::string name;
    Vector starVelocity;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OrbitCase; without it a failure would print the parameter as raw bytes.
void PrintTo(const OrbitCase& c, std::ostream* os)
{
    *os << c.name;
}

class CircularOrbitKeeps : public testing::TestWithParam<OrbitCase> {};

} // namespace

TEST_P(CircularOrbitKeeps, ItsDistanceOverTenOrbits)
{
    World world;
    // A small view bounds the step to a hundredth of a time unit.
    world.viewSize = 1.0;
    Body* star = add(world, "Star", Vector(2, -1, 0), 1000.0, GetParam().starVelocity);
    Body* planet = add(world, "Planet", Vector(-4, 7, 0), 1.0);
    // The loop looks both bodies up by id after each update, so it doesn't depend on these
    // pointers staying valid while the world steps.
    const int starId = star->id;
    const int planetId = planet->id;

    ASSERT_TRUE(putOnCircularOrbit(world, *planet));
    // The orbit is circular only as seen from the star, so a moving star's velocity is taken off
    // first. The offset is (-6, 8), so r = 10 and the relative speed is √(1001 / 10), about
    // 10.005.
    const Vector relative = planet->velocity - star->velocity;
    const Vector offset = planet->position - star->position;
    const double r = offset.magnitude();
    EXPECT_NEAR(relative.magnitude(), std::sqrt(1001.0 / r), 1e-12);
    // The z component of offset × velocity: positive means the planet moves to the left of the
    // line from the star.
    EXPECT_GT(offset.x * relative.y - offset.y * relative.x, 0.0) << "counter-clockwise";

    const double period = 2 * kPi * r / relative.magnitude();
    while (world.elapsedTime < 10 * period) {
        world.update();
        // Fatal, and ahead of the lookups, because the next line dereferences both results and a
        // lost body would have none.
        ASSERT_EQ(world.bodies->getElements(), 2);
        const double d = distance(*world.getBody(planetId), *world.getBody(starId));
        ASSERT_NEAR(d / r, 1.0, kCircularDistance) << "at time " << world.elapsedTime;
    }
}

INSTANTIATE_TEST_SUITE_P(CircularOrbit, CircularOrbitKeeps,
    testing::Values(OrbitCase {"StarAtRest", Vector()}, OrbitCase {"MovingStar", Vector(3, -2, 0)}),
    [](const testing::TestParamInfo<OrbitCase>& info) { return info.param.name; });

TEST(CircularOrbit, PrimaryIsTheStrongestPullTiesToTheEarlier)
{
    struct Case {
        const char* name;
        std::vector<std::pair<Vector, double>> others; // position, mass
        int primary; // index into others, -1 for none
    };
    // The pull goes as mass over distance squared. In the second case 1 / 5² = 0.04 beats 100 /
    // 100² = 0.01; in the third 100 / 20² = 0.25 beats 0.04. Massless bodies all pull with 0, so
    // the earlier wins although it is farther away.
    const std::vector<Case> cases = {
        {"no other body", {}, -1},
        {"near light body beats far heavy one", {{Vector(100, 0, 0), 100.0}, {Vector(0, 5, 0), 1.0}}, 1},
        {"far heavy body beats near light one", {{Vector(0, 5, 0), 1.0}, {Vector(20, 0, 0), 100.0}}, 1},
        {"tie goes to the earlier", {{Vector(3, 0, 0), 2.0}, {Vector(-3, 0, 0), 2.0}}, 0},
        {"coincident body has no direction", {{Vector(0, 0, 0), 1e6}, {Vector(50, 0, 0), 1.0}}, 1},
        {"only a coincident body", {{Vector(0, 0, 0), 1.0}}, -1},
        {"massless bodies tie", {{Vector(0, 9, 0), 0.0}, {Vector(0, 1, 0), 0.0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Body* body = add(world, "Body", Vector(), 1.0);
        std::vector<int> ids;
        for (const auto& [position, mass] : c.others)
            ids.push_back(add(world, "Other", position, mass)->id);
        const Body* primary = strongestPull(world, *body);
        // With no primary the two orbit functions must refuse as well, rather than use the null
        // pointer.
        if (c.primary < 0) {
            EXPECT_EQ(primary, nullptr);
            EXPECT_FALSE(circularOrbitFor(world, *body).possible);
            EXPECT_FALSE(putOnCircularOrbit(world, *body));
        } else {
            ASSERT_NE(primary, nullptr);
            EXPECT_EQ(primary->id, ids[c.primary]);
        }
    }
}

TEST(CircularOrbit, ImpossibleOrbitLeavesTheVelocity)
{
    struct Case {
        const char* name;
        double g;
        double primaryMass;
    };
    // G(m + M) is -1 * 11 = -11 in the first case and 1 - 10 = -9 in the second, neither with a
    // real square root; in the third it is infinite, and so would be the speed.
    const Case cases[] = {
        {"repulsive gravity", -1.0, 10.0},
        {"negative total mass", 1.0, -10.0},
        {"infinite mass", 1.0, INFINITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.gravityConstant = c.g;
        add(world, "Star", Vector(), c.primaryMass);
        Body* planet = add(world, "Planet", Vector(5, 0, 0), 1.0, Vector(0.5, 0.25, 0));
        const CircularOrbit orbit = circularOrbitFor(world, *planet);
        // A primary is found all the same: this sets an impossible orbit apart from having nothing
        // to orbit.
        EXPECT_NE(orbit.primary, nullptr);
        EXPECT_FALSE(orbit.possible);
        EXPECT_FALSE(putOnCircularOrbit(world, *planet));
        // The planet starts with a non-zero velocity so that one reset to zero would show too.
        EXPECT_EQ(planet->velocity.x, 0.5);
        EXPECT_EQ(planet->velocity.y, 0.25);
    }
}
