#pragma once

#include "Vector.h"

class Body;
class World;

/// A circular orbit of one body about the body that pulls it hardest.
struct CircularOrbit {
    /// The body that pulls hardest, or null when no other body can be orbited.
    const Body* primary = nullptr;
    /// The velocity of the exact two-body circular orbit about `primary`.
    Vector velocity;
    /// False when no such orbit exists: no primary, or a speed that is not a
    /// finite number (a negative G or mass makes the pull repulsive).
    bool possible = false;
};

/// The body that pulls `body` hardest: the largest G·M / r² among the other
/// alive bodies, ties to the one nearer the head of the list. A body at the
/// same centre (no direction to circle in) and a pull that is not a number are
/// passed over. Null when no body remains.
const Body* strongestPull(const World& world, const Body& body);

/// The orbit of `body` about strongestPull: the primary's velocity plus
/// √(G·(m + M) / r) at right angles to the line between them, counter-clockwise
/// (positive angular momentum about the primary).
CircularOrbit circularOrbitFor(const World& world, const Body& body);

/// Sets the velocity of `body` to its circular orbit; false, with nothing
/// changed, when the orbit is not possible.
bool putOnCircularOrbit(const World& world, Body& body);
