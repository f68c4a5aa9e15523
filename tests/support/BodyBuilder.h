#pragma once
// The one way the tests put a body into a world.

#include "World.h"

/// A new body of `world` at `position`, which is also where its update starts
/// from (lastPosition), with the given velocity, mass and radius; every other
/// field keeps the default of World::createBody.
inline Body* addBody(World& world, Vector position, Vector velocity = Vector(), double mass = 1.0,
                     double radius = 1.0)
{
    Body* body = world.createBody();
    body->position = position;
    body->lastPosition = position;
    body->velocity = velocity;
    body->mass = mass;
    body->radius = radius;
    return body;
}
