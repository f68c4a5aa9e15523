#include "OrbitElements.h"

#include "CircularOrbit.h"
#include "World.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;
// The energy is a difference of two terms; within a few of their last bits of
// zero it is zero, and the orbit the parabola between the two kinds.
constexpr double kEnergyRounding = 8 * std::numeric_limits<double>::epsilon();

double cross(const Vector& a, const Vector& b)
{
    return a.x * b.y - a.y * b.x;
}

double dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y;
}

} // namespace

OrbitElements orbitElements(const Vector& offset, const Vector& velocity, double mu)
{
    OrbitElements o;
    o.mu = mu;
    const double r = std::hypot(offset.x, offset.y);
    const double v2 = dot(velocity, velocity);
    const double kinetic = 0.5 * v2;
    const double potential = mu / r;
    const double energy = kinetic - potential;
    o.angularMomentum = cross(offset, velocity);

    // The eccentricity vector points at periapsis: ((v² − μ/r) r − (r·v) v) / μ.
    const double rv = dot(offset, velocity);
    const Vector e((v2 - potential) * offset.x / mu - rv * velocity.x / mu,
        (v2 - potential) * offset.y / mu - rv * velocity.y / mu, 0.0);
    o.eccentricity = std::hypot(e.x, e.y);
    o.periapsisDirection = o.eccentricity > 0 ? Vector(e.x / o.eccentricity, e.y / o.eccentricity, 0.0)
                                              : Vector(offset.x / r, offset.y / r, 0.0);
    // h² / μ(1 + e) holds for every conic and loses nothing near e = 1,
    // where a(1 − e) would.
    o.periapsis = o.angularMomentum * o.angularMomentum / (mu * (1.0 + o.eccentricity));

    if (std::fabs(energy) <= kEnergyRounding * (kinetic + potential)) {
        o.semiMajorAxis = kInfinity;
        o.bound = false;
    } else {
        o.semiMajorAxis = -mu / (2.0 * energy);
        o.bound = energy < 0;
    }
    if (o.bound) {
        const double a = o.semiMajorAxis;
        o.period = 2.0 * kPi * std::sqrt(a * a * a / mu);
        // A fall straight in is bound at e = 1 and turns round at 2a.
        o.apoapsis = 2.0 * a - o.periapsis;
    } else {
        o.period = kNaN;
        o.apoapsis = kNaN;
    }
    return o;
}

Vector pointOnConic(const OrbitElements& orbit, double angle)
{
    const double p = orbit.angularMomentum * orbit.angularMomentum / orbit.mu;
    const double denominator = 1.0 + orbit.eccentricity * std::cos(angle);
    const double r = denominator > 0 ? p / denominator : kInfinity;
    // The sense of motion: clockwise orbits turn the other way from periapsis.
    const double turn = orbit.angularMomentum < 0 ? -angle : angle;
    const Vector& d = orbit.periapsisDirection;
    const double c = std::cos(turn), s = std::sin(turn);
    return Vector(r * (c * d.x - s * d.y), r * (s * d.x + c * d.y), 0.0);
}

const Body* orbitPrimary(const World& world, const Body& body)
{
    const Body* primary = strongestPull(world, body);
    if (primary == nullptr)
        return nullptr;
    const Vector d = body.position - primary->position;
    const double pull = world.gravityConstant * primary->mass / (d.x * d.x + d.y * d.y);
    return pull > 0 ? primary : nullptr;
}

BodyOrbit bodyOrbit(const World& world, const Body& body)
{
    BodyOrbit orbit;
    const Body* primary = orbitPrimary(world, body);
    if (primary == nullptr)
        return orbit;
    const double mu = world.gravityConstant * (body.mass + primary->mass);
    if (!(mu > 0) || !std::isfinite(mu))
        return orbit;
    orbit.primary = primary;
    orbit.elements = orbitElements(body.position - primary->position, body.velocity - primary->velocity, mu);
    return orbit;
}
