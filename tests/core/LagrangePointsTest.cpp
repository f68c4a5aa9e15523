/*
 * Tests collinearPoints and lagrangePoints against different kinds of truth. The roots found from
 * a mass ratio alone are compared with stored reference values. The points placed for a real pair
 * are checked by physics instead, by summing gravity and centrifugal acceleration there, and then
 * L4 and L5 are told apart by the sense of turning. Input that describes no valid pair must give
 * an empty result.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "LagrangePoints.h"

namespace {

struct MassRatio {
    const char* pair;
    // The lighter body's share of the total mass. Lengths are in units of the separation, with the
    // centre of mass at 0, the heavier body at −mu and the lighter at 1 − mu, so equal masses put
    // L1 at 0 and L2 and L3 at ±1.198.
    double mu;
    // Roots computed independently with 40-digit arithmetic; they agree with
    // the tables' six digits (Sun–Jupiter L1 0.932366, L2 1.068831, L3 −1.000397).
    double l1, l2, l3;
};

const MassRatio kRatios[] = {
    {"Sun-Jupiter", 0.000953875, 0.9323655958417469596, 1.0688305125749086583, -1.0003974478694695925},
    {"Earth-Moon", 0.01215058560962404, 0.83691512577235715454, 1.155682165444884122, -1.005062645810277843},
    {"equal masses", 0.5, 0.0, 1.198406144554920004, -1.198406144554920004},
};

double relativeError(double value, double expected)
{
    // Equal masses have L1 at exactly 0, where a ratio would divide by zero, so the absolute error
    // stands in.
    return expected == 0.0 ? std::abs(value) : std::abs(value / expected - 1.0);
}

} // namespace

TEST(LagrangePoints, CollinearPointsMatchTheReferenceRoots)
{
    for (const MassRatio& ratio : kRatios) {
        const CollinearPoints points = collinearPoints(ratio.mu);
        EXPECT_LT(relativeError(points.l1, ratio.l1), 1e-9) << ratio.pair;
        EXPECT_LT(relativeError(points.l2, ratio.l2), 1e-9) << ratio.pair;
        EXPECT_LT(relativeError(points.l3, ratio.l3), 1e-9) << ratio.pair;
    }
}

// The pair turned, moved, scaled and given in either order: each point is
// still where gravity and the frame's rotation balance, and L4 leads the
// lighter body in the sense the pair turns.
TEST(LagrangePoints, EveryPointIsAnEquilibriumOfTheRotatingPair)
{
    const double heavyMass = 1.0, lightMass = 0.000953875;
    const double angle = 0.7, distance = 5.2;
    const Vector heavy(3.0, -2.0, 0.0);
    const Vector light(heavy.x + distance * std::cos(angle), heavy.y + distance * std::sin(angle), 0.0);
    // Kepler's third law with G = 1: 1.000953875 / 5.2³ ≈ 0.00712.
    const double omega2 = (heavyMass + lightMass) / (distance * distance * distance);
    const Vector centre((heavyMass * heavy.x + lightMass * light.x) / (heavyMass + lightMass),
                        (heavyMass * heavy.y + lightMass * light.y) / (heavyMass + lightMass), 0.0);

    for (bool lightFirst : {false, true}) {
        const auto points = lightFirst ? lagrangePoints(light, lightMass, heavy, heavyMass, 1.0)
                                       : lagrangePoints(heavy, heavyMass, light, lightMass, 1.0);
        ASSERT_TRUE(points);
        for (const Vector& p : *points) {
            // Start from the centrifugal term, which points away from the centre of mass; the loop
            // adds both pulls, and the sum vanishes at an equilibrium.
            double ax = omega2 * (p.x - centre.x), ay = omega2 * (p.y - centre.y);
            for (auto [body, mass] : {std::pair{heavy, heavyMass}, std::pair{light, lightMass}}) {
                const double dx = body.x - p.x, dy = body.y - p.y;
                const double r3 = std::pow(std::hypot(dx, dy), 3);
                ax += mass * dx / r3;
                ay += mass * dy / r3;
            }
            EXPECT_LT(std::hypot(ax, ay), 1e-12 * omega2 * distance) << p.x << ", " << p.y;
        }
    }

    // Balance alone would not notice L4 and L5 exchanged, so their places are checked here:
    // indices 3 and 4 hold L4 and L5, and reversing the turn swaps them.
    const auto forward = lagrangePoints(heavy, heavyMass, light, lightMass, 1.0);
    const auto backward = lagrangePoints(heavy, heavyMass, light, lightMass, -1.0);
    const double ahead = angle + M_PI / 3;
    EXPECT_NEAR((*forward)[3].x, heavy.x + distance * std::cos(ahead), 1e-12);
    EXPECT_NEAR((*forward)[3].y, heavy.y + distance * std::sin(ahead), 1e-12);
    EXPECT_NEAR((*backward)[4].x, (*forward)[3].x, 1e-12);
    EXPECT_NEAR((*backward)[3].y, (*forward)[4].y, 1e-12);
}

TEST(LagrangePoints, NoPointsForAPairThatHasNone)
{
    const Vector a(0, 0, 0), b(1, 0, 0);
    EXPECT_FALSE(lagrangePoints(a, 1.0, a, 1.0, 1.0)) << "coincident";
    EXPECT_FALSE(lagrangePoints(a, 0.0, b, 1.0, 1.0)) << "massless";
    EXPECT_FALSE(lagrangePoints(a, -1.0, b, 1.0, 1.0)) << "negative mass";
    EXPECT_FALSE(lagrangePoints(a, NAN, b, 1.0, 1.0)) << "NaN mass";
    EXPECT_FALSE(lagrangePoints(a, 1.0, Vector(INFINITY, 0, 0), 1.0, 1.0)) << "infinite place";
    // The sum, 2e308, exceeds the largest double, about 1.8e308, though both masses are finite.
    EXPECT_FALSE(lagrangePoints(a, 1e308, b, 1e308, 1.0)) << "masses overflow";
}
