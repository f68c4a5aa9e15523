/*
 * Works out the velocities that put a body on an orbit of given eccentricity around the body that
 * pulls it most, with its present place as the nearest or farthest point. orbitVelocitiesFor only
 * computes, and putOnOrbit writes the result if it is possible.
 */
#include "OrbitByNumbers.h"

#include "OrbitElements.h"
#include "World.h"

#include <cmath>

OrbitVelocities orbitVelocitiesFor(const World& world, const Body& body, const OrbitRequest& request)
{
    OrbitVelocities result;
    const double e = request.eccentricity;
    const bool apoapsis = request.place == OrbitRequest::Place::Apoapsis;
    // The negated tests also refuse NaN. An orbit with e of 1 or more has no farthest point.
    if (!(e >= 0) || !std::isfinite(e) || (apoapsis && !(e < 1)))
        return result;
    const Body* primary = orbitPrimary(world, body);
    if (primary == nullptr)
        return result;
    const double mu = world.gravityConstant * (body.mass + primary->mass);
    const Vector offset = body.position - primary->position;
    const double r = std::hypot(offset.x, offset.y);
    // The vis-viva speed at either apsis, where the motion is square to the offset.
    const double speed = std::sqrt(mu * (apoapsis ? 1.0 - e : 1.0 + e) / r);
    const double sense = request.counterClockwise ? 1.0 : -1.0;
    // The offset turned by a right angle and scaled to the speed. With mu = 100, r = 4 and e =
    // 0.44 at periapsis the speed is 6, so an offset of (4, 0) gives (0, 6) counterclockwise.
    const Vector relative(-sense * speed * offset.y / r, sense * speed * offset.x / r, 0.0);

    Vector primaryVelocity = primary->velocity;
    if (request.keepCentreOfMass) {
        // m vb + M vp is kept while vb − vp becomes `relative`.
        const double m = body.mass;
        const double total = body.mass + primary->mass;
        const Vector momentum = body.velocity * m + primary->velocity * primary->mass;
        // With m = 1, M = 3, both at rest and a relative velocity of (0, 6), the primary gets -1.5
        // and the body 4.5 in y, so the momentum stays zero.
        primaryVelocity = Vector((momentum.x - m * relative.x) / total, (momentum.y - m * relative.y) / total, 0.0);
    }
    result.primary = primary;
    result.body = Vector(primaryVelocity.x + relative.x, primaryVelocity.y + relative.y, 0.0);
    result.primaryVelocity = primaryVelocity;
    result.possible = std::isfinite(result.body.x) && std::isfinite(result.body.y)
        && std::isfinite(primaryVelocity.x) && std::isfinite(primaryVelocity.y);
    return result;
}

bool putOnOrbit(World& world, Body& body, const OrbitRequest& request)
{
    const OrbitVelocities v = orbitVelocitiesFor(world, body, request);
    if (!v.possible)
        return false;
    body.velocity = v.body;
    // The result holds the primary as const, so the writable body is looked up by id.
    world.getBody(v.primary->id)->velocity = v.primaryVelocity;
    return true;
}
