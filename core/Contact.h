#pragma once

#include "Body.h"

#include <cmath>

/// Whether a and b touch now, or touched on the straight paths they took since
/// the update began (from lastPosition): the contact test of the contact pass.
inline bool inContact(const Body* a, const Body* b)
{
    const double r = a->radius + b->radius;
    // Point bodies never collide with each other.
    if (a->radius == 0.0 && b->radius == 0.0)
        return false;
    if ((a->position - b->position).magnitude() <= r)
        return true;
    const Vector p0 = a->lastPosition - b->lastPosition;
    const Vector d = (a->position - a->lastPosition) - (b->position - b->lastPosition);
    const double bb = p0 * d;
    const double c = p0 * p0;
    const double e = d * d;
    if (e == 0.0)
        return false;
    if (c - bb * bb / e > r * r)
        return false;
    const double t = (-bb - std::sqrt(bb * bb - (c - r * r) * e)) / e;
    return t >= 0.0 && t <= 1.0;
}
