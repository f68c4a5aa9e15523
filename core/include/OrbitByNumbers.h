#pragma once

#include "Vector.h"

class Body;
class World;

/// An orbit asked for by its numbers: the body stays where it is, which
/// becomes the orbit's periapsis or apoapsis about its primary (OrbitElements.h).
struct OrbitRequest {
    /// 0 is the circular orbit; below 1 an ellipse; 1 and above (periapsis only)
    /// a parabola or a hyperbola.
    double eccentricity = 0.0;
    enum class Place { Periapsis, Apoapsis };
    Place place = Place::Periapsis;
    bool counterClockwise = true;
    /// The primary takes the momentum opposite to the change of the body's, so
    /// the pair's centre of mass moves on as it did; otherwise the primary is
    /// left as it is.
    bool keepCentreOfMass = true;
};

/// The velocities of the body and of its primary that give the orbit asked
/// for; possible is false, with the velocities unset, when there is no primary
/// or no such orbit (an eccentricity that is negative or not finite, an
/// apoapsis of an orbit that is not an ellipse, velocities that overflow).
struct OrbitVelocities {
    const Body* primary = nullptr;
    Vector body;
    Vector primaryVelocity;
    bool possible = false;
};

OrbitVelocities orbitVelocitiesFor(const World& world, const Body& body, const OrbitRequest& request);

/// Sets the two velocities; false, with nothing changed, when the orbit is not possible.
bool putOnOrbit(World& world, Body& body, const OrbitRequest& request);
