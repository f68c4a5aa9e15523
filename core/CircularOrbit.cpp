#include "CircularOrbit.h"

#include "World.h"

#include <cmath>

namespace {

struct Separation {
    Vector offset; // from the primary to the body
    double distanceSquared;
};

Separation separation(const Body& body, const Body& primary)
{
    const Vector d = body.position - primary.position;
    return {d, d.x * d.x + d.y * d.y};
}

} // namespace

const Body* strongestPull(const World& world, const Body& body)
{
    const Body* strongest = nullptr;
    double strongestPull = 0.0;
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next) {
        const Body* other = bodyOf(node);
        if (other == &body || !other->alive)
            continue;
        const double r2 = separation(body, *other).distanceSquared;
        if (!(r2 > 0.0))
            continue;
        const double pull = world.gravityConstant * other->mass / r2;
        if (std::isnan(pull))
            continue;
        // Strictly greater: a tie stays with the body nearer the head.
        if (strongest == nullptr || pull > strongestPull) {
            strongest = other;
            strongestPull = pull;
        }
    }
    return strongest;
}

CircularOrbit circularOrbitFor(const World& world, const Body& body)
{
    CircularOrbit orbit;
    orbit.primary = strongestPull(world, body);
    if (orbit.primary == nullptr)
        return orbit;
    const Body& primary = *orbit.primary;
    const Separation s = separation(body, primary);
    const double r = std::sqrt(s.distanceSquared);
    // Two bodies circle their common centre of mass; relative to the primary
    // the body circles at the speed of a body of mass m + M about a fixed one.
    const double speed = std::sqrt(world.gravityConstant * (body.mass + primary.mass) / r);
    // The offset turned a quarter counter-clockwise, at unit length.
    const Vector along(-s.offset.y / r, s.offset.x / r, 0.0);
    orbit.velocity = primary.velocity + along * speed;
    orbit.velocity.z = 0.0;
    orbit.possible = std::isfinite(orbit.velocity.x) && std::isfinite(orbit.velocity.y);
    return orbit;
}

bool putOnCircularOrbit(const World& world, Body& body)
{
    const CircularOrbit orbit = circularOrbitFor(world, body);
    if (!orbit.possible)
        return false;
    body.velocity = orbit.velocity;
    return true;
}
