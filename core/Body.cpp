/*
 * Clears a body's forces and saves its position, from which the contact test sweeps.
 */
#include "Body.h"

#include <cstdio>

Body::Body(int n)
{
    std::snprintf(name, sizeof name, "Body %i", n);
}

void Body::update()
{
    lastPosition = position;
    worldForce.zero();
    force.zero();
}

Vector Body::getAcceleration() const
{
    return divideUnlessZero(force + worldForce, mass);
}
