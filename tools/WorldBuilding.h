#pragma once
// What the example worlds and the templates are built with: bodies planned by
// value, placed on orbits, and numbers drawn from a generator whose output the
// standard fixes, so that a world comes out the same on every machine.

#include "Vector.h"

#include <cstdint>
#include <random>
#include <string>

class Body;
class World;

namespace building {

constexpr double kPi = 3.14159265358979323846;

struct Colour {
    float r, g, b;
};

struct BodyPlan {
    std::string name;
    Vector position;
    Vector velocity;
    double mass;
    double radius;
    Colour colour;
    bool trace = true;
    bool vector = false;
};

/// The point at distance r and `angle` from the origin.
Vector polar(double r, double angle);

/// The velocity of a circular orbit of radius r around a mass gm / G at the
/// origin, for a body at `angle`, counter-clockwise.
Vector circularVelocity(double gm, double r, double angle);

/// A new body of `world` as planned, named as setName names.
Body* addBody(World& world, const BodyPlan& plan);

/// Moves the world into the frame of its centre of mass, so that it stays
/// where the saved view looks.
void centreOnMass(World& world);

/// The world's constants and its view, centred at (x, y), fixed.
void setView(World& world, double g, double speed, double size, double x, double y, double grid);

/// Uniform doubles in [0, 1) from a generator whose output the standard fixes,
/// so the worlds do not depend on a library's distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine(seed) {}
    double uniform() { return static_cast<double>(engine() >> 11) * 0x1.0p-53; }
    double uniform(double low, double high) { return low + (high - low) * uniform(); }

private:
    std::mt19937_64 engine;
};

/// A point spread evenly over a disc of radius r.
Vector inDisc(Random& random, double r);

/// A colour of bright, varied hue, so that merged bodies show their mixture.
Colour brightColour(Random& random);

/// The n-th (from 1) of the names made of small marks only, shortest first:
/// a crowd of labels then stays light on the screen.
std::string markName(int n);

} // namespace building
