#pragma once
// Generated worlds for the benchmarks: a heavy central body with light bodies
// on near-circular orbits, spaced so that merges stay rare.
#include "World.h"

#include <cmath>
#include <random>

namespace orbitingworld {


constexpr double kCentralMass = 1000.0;
constexpr double kInnerOrbit = 10.0;
constexpr double kOrbitSpacing = 0.5;

// A body appended the way createBody() does it, keeping the constructor's name
// "Body n": unique from the start, so building a large world stays linear.
inline Body* addBody(World& world)
{
    Body* body = new Body(world.nextId - 100);
    body->id = world.nextId++;
    world.bodies->addNode(new ListNode(body));
    return body;
}

inline void fillOrbitingWorld(World& world, int count)
{
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> angle(0.0, 2.0 * M_PI);
    std::uniform_real_distribution<double> jitter(-0.1, 0.1);

    Body* central = addBody(world);
    central->mass = kCentralMass;
    central->radius = 2.0;
    for (int i = 1; i < count; ++i) {
        Body* body = addBody(world);
        const double r = kInnerOrbit + kOrbitSpacing * i + jitter(random);
        const double theta = angle(random);
        // Slightly off the circular speed, so the orbits are not all exact circles.
        const double speed = std::sqrt(world.gravityConstant * kCentralMass / r) * (1.0 + 0.01 * jitter(random));
        body->position = Vector(r * std::cos(theta), r * std::sin(theta), 0.0);
        body->velocity = Vector(-speed * std::sin(theta), speed * std::cos(theta), 0.0);
        body->mass = 1e-3;
        body->radius = 0.01;
    }
    world.viewSize = 4.0 * (kInnerOrbit + kOrbitSpacing * count);
}

} // namespace orbitingworld
