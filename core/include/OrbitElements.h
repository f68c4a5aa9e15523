#pragma once

#include "Vector.h"

class Body;
class World;

/// The osculating two-body orbit of a body about its primary: the conic it
/// would follow if the two were alone, from where it is and how it moves
/// relative to the primary now, with μ = G(m + M).
struct OrbitElements {
    double mu = 0.0;
    /// Negative for a hyperbola, infinite for a parabola.
    double semiMajorAxis = 0.0;
    double eccentricity = 0.0;
    /// Bound orbits only (negative energy); NaN otherwise.
    double period = 0.0;
    /// Least distance from the primary: 0 for a fall straight in or out.
    double periapsis = 0.0;
    /// Bound orbits only; NaN otherwise.
    double apoapsis = 0.0;
    /// From the primary towards periapsis, of unit length; along the body for
    /// a circle, which has no periapsis of its own.
    Vector periapsisDirection;
    /// z of (offset × velocity): positive when the body goes round counter-clockwise.
    double angularMomentum = 0.0;
    /// Energy below zero: the body comes back. A parabola is not bound.
    bool bound = false;
};

/// The orbit of a body at `offset` from its primary and moving at `velocity`
/// relative to it, about μ.
OrbitElements orbitElements(const Vector& offset, const Vector& velocity, double mu);

/// The point of the conic at true anomaly `angle` (radians from periapsis in
/// the sense of motion), relative to the primary; infinitely far beyond the
/// asymptotes of an unbound orbit. Not for a fall straight in (no angular momentum).
Vector pointOnConic(const OrbitElements& orbit, double angle);

/// The body an orbit of `body` is about: strongestPull (CircularOrbit.h), when
/// it pulls at all (G·M / r² above zero). Null when no body does.
const Body* orbitPrimary(const World& world, const Body& body);

/// The orbit of `body` about its primary, or none (primary null) when it has
/// no primary or μ is not a positive number.
struct BodyOrbit {
    const Body* primary = nullptr;
    OrbitElements elements;
};
BodyOrbit bodyOrbit(const World& world, const Body& body);
