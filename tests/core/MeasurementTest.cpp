/*
 * Checks the quantities a world reports about its bodies: energy, momentum, centre of mass and
 * size. A table of small worlds has answers worked out by hand, and separate tests cover the
 * gravity constant, pairs too close to attract, bodies marked not alive and NaN positions. One
 * test runs update() and reads the energy it stored; the others query the world as built.
 */
#include "BodyBuilder.h"
#include "World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct BodySetup {
    Vector position;
    Vector velocity;
    double mass;
    double radius;
};

struct Case {
    const char* name;
    std::vector<BodySetup> bodies;
    double energy;
    Vector momentum;
    Vector center;
    double size;
};

} // namespace

TEST(Measurement, EnergyMomentumCenterAndSize)
{
    const Vector rest;
    // Energy is kinetic plus −m1·m2/distance; size is four times the larger of the radius and the
    // farthest distance from the centre of mass. For opposite momenta: kinetic ½·1·4 + ½·2·1 = 3,
    // potential −2/6, centre y (3 − 6)/3 = −1, farthest distance 4, size 16. The radius 7
    // outweighs distance 0 and gives 28; the empty world still has size 4.
    const Case cases[] = {
        {"empty world", {}, 0, Vector(), Vector(), 4},
        {"one moving body", {{Vector(3, 4, 0), Vector(1, 0, 0), 2, 1}}, 1, Vector(2, 0, 0), Vector(3, 4, 0), 4},
        {"two at rest, 10 apart",
         {{Vector(-5, 0, 0), rest, 1, 1}, {Vector(5, 0, 0), rest, 1, 1}},
         -0.1, Vector(), Vector(), 20},
        {"unequal masses",
         {{Vector(0, 0, 0), rest, 1, 1}, {Vector(4, 0, 0), rest, 3, 1}},
         -0.75, Vector(), Vector(3, 0, 0), 12},
        {"large radius alone", {{Vector(), rest, 1, 7}}, 0, Vector(), Vector(), 28},
        {"opposite momenta",
         {{Vector(0, 3, 0), Vector(2, 0, 0), 1, 1}, {Vector(0, -3, 0), Vector(-1, 0, 0), 2, 1}},
         3 - 1.0 / 3, Vector(0, 0, 0), Vector(0, -1, 0), 16},
        // Masses cancelling to zero leave the weighted sum undivided.
        {"all masses zero",
         {{Vector(8, 1, 0), Vector(1, 1, 0), 0, 1}, {Vector(-2, 5, 0), rest, 0, 1}},
         0, Vector(), Vector(), 4 * std::sqrt(65.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        for (const BodySetup& setup : c.bodies) {
            addBody(world, setup.position, setup.velocity, setup.mass, setup.radius);
        }
        EXPECT_DOUBLE_EQ(world.getEnergy(), c.energy);
        const Vector momentum = world.getMomentum();
        EXPECT_DOUBLE_EQ(momentum.x, c.momentum.x);
        EXPECT_DOUBLE_EQ(momentum.y, c.momentum.y);
        const Vector center = world.getCenterOfMass();
        EXPECT_DOUBLE_EQ(center.x, c.center.x);
        EXPECT_DOUBLE_EQ(center.y, c.center.y);
        EXPECT_EQ(center.z, 0);
        EXPECT_DOUBLE_EQ(world.getSize(), c.size);
    }
}

TEST(Measurement, GravityConstantScalesPotential)
{
    World world;
    world.gravityConstant = 2.5;
    world.createBody()->position = Vector(-1, 0, 0);
    world.createBody()->position = Vector(1, 0, 0);
    // Unit masses 2 apart: −2.5 · 1 · 1 / 2.
    EXPECT_DOUBLE_EQ(world.getEnergy(), -1.25);
}

TEST(Measurement, PairsTooCloseToPullHoldNoEnergy)
{
    struct Case {
        const char* name;
        double distance;
        double energy;
    };
    // Two bodies of mass 2 moving at speed 1: kinetic energy 2. Gravity skips
    // pairs at most 1e-6 apart, so the potential energy does too.
    const Case cases[] = {
        {"same place", 0, 2},
        {"closer than the guard", 5e-7, 2},
        {"at the guard", 1e-6, 2},
        {"beyond the guard", 4e-6, 2 - 4 / 4e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        for (double x : {0.0, c.distance})
            addBody(world, Vector(x, 0, 0), Vector(0, 1, 0), 2, 0);
        // Beyond the guard the pair holds −2·2 / 4e-6 = −1,000,000, against a kinetic energy of 2.
        EXPECT_DOUBLE_EQ(world.getEnergy(), c.energy);
    }
}

TEST(Measurement, StepControlSeesFiniteEnergyOfCoincidentBodies)
{
    // Point bodies at one place never merge; their energy was once -inf.
    World world;
    for (int k = 0; k < 2; ++k) {
        Body* b = world.createBody();
        b->radius = 0;
        b->velocity = Vector(k, 0, 0);
    }
    world.update();
    // Exact: the body at speed 1 has ½, and the pair adds no potential term.
    EXPECT_EQ(world.energyAfterUpdate, 0.5);
}

TEST(Measurement, EveryBodyCountsWhateverItsFlag)
{
    World world;
    world.createBody()->position = Vector(0, 0, 0);
    Body* marked = world.createBody();
    marked->position = Vector(2, 0, 0);
    marked->alive = false;
    // Equal masses at 0 and 2. Leaving out the marked body would give centre 0 and no energy.
    EXPECT_EQ(world.getCenterOfMass().x, 1);
    EXPECT_EQ(world.getEnergy(), -0.5);
}

TEST(Measurement, SizeSkipsNaNDistance)
{
    World world;
    world.createBody()->position = Vector(2, 0, 0);
    Body* lost = world.createBody();
    lost->position = Vector(std::numeric_limits<double>::quiet_NaN(), 0, 0);
    // Zero mass does not shield the weighted sum: 0 · NaN is NaN.
    lost->mass = 0;
    // The centre of mass is NaN too, so every distance is; the radius floor remains.
    EXPECT_EQ(world.getSize(), 4);
}
