/*
 * Finds the five points where a small third body can keep its place relative to two bodies
 * circling each other. The pair is first ordered by mass so that the lighter one's share mu is at
 * most 0.5. Three quintics are then solved for the points on the line, in units of the separation,
 * and the results are scaled back to world coordinates. The two triangle points need no solving.
 */
#include "LagrangePoints.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// The quintics in the distance γ from the nearer body (Szebehely's form).
// Each is negative at `low` and positive at `high` for μ in (0, 0.5], so
// bisection guarded Newton always converges on the one root between.
struct Quintic {
    double c[6]; // c[0] γ^5 + ... + c[5]
    double value(double g) const
    {
        double v = c[0];
        for (int i = 1; i < 6; ++i)
            v = v * g + c[i];
        return v;
    }
    double slope(double g) const
    {
        // Horner's scheme on the derivative: the factors 5, 4, 3, 2, 1 fall on c[0] to c[4], and
        // c[5] drops out.
        double v = 5 * c[0];
        for (int i = 1; i < 5; ++i)
            v = v * g + (5 - i) * c[i];
        return v;
    }
};

double rootBetween(const Quintic& q, double low, double high)
{
    double g = 0.5 * (low + high);
    for (int i = 0; i < 200; ++i) {
        const double v = q.value(g);
        if (v == 0.0)
            return g;
        if (v < 0.0)
            low = g;
        else
            high = g;
        const double slope = q.slope(g);
        double next = slope != 0.0 ? g - v / slope : 0.5 * (low + high);
        // A Newton step counts only if it lands strictly inside the bracket; written as a
        // negation, the test also replaces a NaN with the midpoint.
        if (!(next > low && next < high))
            next = 0.5 * (low + high);
        if (next == g || high - low <= 4 * std::numeric_limits<double>::epsilon() * high)
            return next;
        g = next;
    }
    return g;
}

} // namespace

CollinearPoints collinearPoints(double mu)
{
    const Quintic l1{{1, -(3 - mu), 3 - 2 * mu, -mu, 2 * mu, -mu}};
    const Quintic l2{{1, 3 - mu, 3 - 2 * mu, -mu, -2 * mu, -mu}};
    const Quintic l3{{1, 2 + mu, 1 + 2 * mu, -(1 - mu), -2 * (1 - mu), -(1 - mu)}};
    CollinearPoints points;
    // The origin is the centre of mass, with the heavier body at -mu and the lighter at 1 - mu.
    // For mu = 0.5 the first guess, 0.5, solves l1 exactly, which puts the point at 0, halfway
    // between.
    points.l1 = 1 - mu - rootBetween(l1, 0.0, 1.0);
    points.l2 = 1 - mu + rootBetween(l2, 0.0, 1.0);
    points.l3 = -mu - rootBetween(l3, 0.0, 2.0);
    return points;
}

std::optional<std::array<Vector, 5>> lagrangePoints(const Vector& a, double massA,
                                                    const Vector& b, double massB,
                                                    double turn)
{
    // The negated comparisons also turn away NaN masses.
    if (!(massA > 0.0) || !(massB > 0.0) || !std::isfinite(massA + massB))
        return std::nullopt;
    Vector heavy = a;
    Vector light = b;
    double heavyMass = massA;
    double lightMass = massB;
    // The brackets in collinearPoints hold only for mu up to 0.5, so the heavier body must come
    // first; with equal masses a stays first.
    if (lightMass > heavyMass) {
        std::swap(heavy, light);
        std::swap(heavyMass, lightMass);
    }
    const double dx = light.x - heavy.x;
    const double dy = light.y - heavy.y;
    const double distance = std::hypot(dx, dy);
    if (!(distance > 0.0) || !std::isfinite(distance))
        return std::nullopt;

    const double mu = lightMass / (heavyMass + lightMass);
    const CollinearPoints line = collinearPoints(mu);
    const double ux = dx / distance;
    const double uy = dy / distance;
    const double centreX = heavy.x + mu * dx;
    const double centreY = heavy.y + mu * dy;
    auto onLine = [&](double s) { return Vector(centreX + s * distance * ux, centreY + s * distance * uy, 0.0); };

    // L4 and L5 make equilateral triangles with the pair; L4 is the one the
    // lighter body moves towards.
    const double side = turn < 0.0 ? -1.0 : 1.0;
    const double c = 0.5;
    const double s = std::sqrt(3.0) / 2.0 * side;
    // The separation turned by 60 degrees about the heavier body. With heavy at (0, 0), light at
    // (2, 0) and turn not negative, ahead is about (1, 1.73) and behind (1, -1.73); a negative
    // turn swaps them.
    const Vector ahead(heavy.x + c * dx - s * dy, heavy.y + s * dx + c * dy, 0.0);
    const Vector behind(heavy.x + c * dx + s * dy, heavy.y - s * dx + c * dy, 0.0);
    return std::array<Vector, 5>{onLine(line.l1), onLine(line.l2), onLine(line.l3), ahead, behind};
}
