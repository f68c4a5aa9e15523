/*
 * Checks the conversion between a body's motion and its orbit in both directions. Conic builds
 * position and velocity from known elements, and orbitElements has to recover them. bodyOrbit is
 * then tested in whole worlds, where it must first choose the primary by pull and use the motion
 * relative to it. Last, putOnOrbit sets velocities for a requested orbit and bodyOrbit reads the
 * result back, so those tests rest on the earlier ones.
 */
#include "BodyBuilder.h"
#include "OrbitByNumbers.h"
#include "OrbitElements.h"
#include "World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kClose = 1e-12;

void expectClose(double actual, double expected, const char* what)
{
    // The tolerance is relative, so an expected value of 0 would allow no error; such cases use
    // absolute bounds of their own.
    EXPECT_NEAR(actual, expected, kClose * std::fabs(expected)) << what;
}

/// A conic in closed form: μ, semi-latus rectum p, eccentricity e, the body at
/// true anomaly `angle`, periapsis towards `turn`, going round clockwise or not.
struct Conic {
    // Becomes part of the test's name, so it is limited to letters, digits and underscores and
    // must be unique in the suite.
    std::string name;
    double mu, p, e, angle, turn;
    bool clockwise = false;

    Vector offset() const
    {
        // The denominator must stay positive: on a hyperbola the angle has to lie between the
        // asymptotes. For e = 2 and angle 0.5 it is 2.755, giving r = 4 / 2.755 ≈ 1.45.
        const double r = p / (1.0 + e * std::cos(angle));
        return turned(Vector(r * std::cos(angle), r * std::sin(angle), 0));
    }
    Vector velocity() const
    {
        // Equals μ over the angular momentum √(μp). With μ = p = 1 and e = 0.6 at periapsis, the
        // speed is 1.6 at distance 0.625, whose product is 1 again.
        const double s = std::sqrt(mu / p);
        return turned(Vector(-s * std::sin(angle), s * (e + std::cos(angle)), 0));
    }
    Vector turned(Vector v) const
    {
        // Mirror first, then rotate: the mirror leaves the periapsis axis in place, so it still
        // ends up towards turn. In the other order it would point towards −turn.
        if (clockwise)
            v.y = -v.y;
        return Vector(v.x * std::cos(turn) - v.y * std::sin(turn), v.x * std::sin(turn) + v.y * std::cos(turn), 0);
    }
};

// GoogleTest finds this by argument-dependent lookup, so it belongs in the namespace of Conic.
void PrintTo(const Conic& c, std::ostream* os)
{
    *os << c.name;
}

class ClosedFormConics : public testing::TestWithParam<Conic> {};

} // namespace

TEST_P(ClosedFormConics, GiveTheirElements)
{
    const Conic c = GetParam();
    const OrbitElements o = orbitElements(c.offset(), c.velocity(), c.mu);
    if (c.e == 0)
        EXPECT_LT(o.eccentricity, kClose);
    else
        expectClose(o.eccentricity, c.e, "eccentricity");
    expectClose(o.periapsis, c.p / (1 + c.e), "periapsis");
    expectClose(o.angularMomentum, (c.clockwise ? -1 : 1) * std::sqrt(c.mu * c.p), "angular momentum");
    if (c.e < 1) {
        // For p = 1 and e = 0.6, a = 1.5625, midway between periapsis 0.625 and apoapsis 2.5.
        const double a = c.p / (1 - c.e * c.e);
        EXPECT_TRUE(o.bound);
        expectClose(o.semiMajorAxis, a, "semi-major axis");
        expectClose(o.apoapsis, c.p / (1 - c.e), "apoapsis");
        expectClose(o.period, 2 * kPi * std::sqrt(a * a * a / c.mu), "period");
    } else {
        // An open conic does not return, so it has no apoapsis or period and both are NaN. The
        // semi-major axis is infinite for a parabola and negative for a hyperbola: 4 / (1 − 2²) =
        // −4/3.
        EXPECT_FALSE(o.bound);
        EXPECT_TRUE(std::isnan(o.period));
        EXPECT_TRUE(std::isnan(o.apoapsis));
        if (c.e == 1)
            EXPECT_TRUE(std::isinf(o.semiMajorAxis));
        else
            expectClose(o.semiMajorAxis, c.p / (1 - c.e * c.e), "semi-major axis");
    }
    if (c.e > 0) {
        // The periapsis found is the conic's own, and the drawn conic passes
        // through the body.
        const Vector towards = c.turned(Vector(1, 0, 0));
        EXPECT_NEAR(o.periapsisDirection.x, towards.x, kClose);
        EXPECT_NEAR(o.periapsisDirection.y, towards.y, kClose);
        // The angle counts from periapsis in the direction of travel, so the same value serves
        // clockwise conics.
        const Vector on = pointOnConic(o, c.angle);
        EXPECT_NEAR(on.x, c.offset().x, kClose * c.p * 10);
        EXPECT_NEAR(on.y, c.offset().y, kClose * c.p * 10);
    }
}

// The parabola is taken at periapsis: r = 2 and speed² = 2, so the energy v²/2 − μ/r is 1 − 1 = 0,
// right between bound and unbound.
INSTANTIATE_TEST_SUITE_P(Orbits, ClosedFormConics,
    testing::Values(Conic{"circular", 3.0, 2.0, 0.0, 0.7, 0.0},
        Conic{"circular_clockwise", 3.0, 2.0, 0.0, 0.7, 0.0, true},
        Conic{"eccentric_at_periapsis", 1.0, 1.0, 0.6, 0.0, 0.3},
        Conic{"eccentric_on_the_way", 1000.0, 7.0, 0.6, 2.0, -1.2},
        Conic{"eccentric_clockwise", 1000.0, 7.0, 0.3, 4.0, 2.5, true},
        Conic{"nearly_radial", 5.0, 1e-3, 0.999, 3.0, 0.0},
        Conic{"parabolic_edge", 2.0, 4.0, 1.0, 0.0, 1.0},
        Conic{"hyperbolic", 2.0, 4.0, 2.0, 0.5, 1.0},
        Conic{"hyperbolic_clockwise", 2.0, 4.0, 1.5, -0.5, 0.0, true}),
    [](const testing::TestParamInfo<Conic>& info) { return info.param.name; });

TEST(OrbitElements, AFallStraightOutTurnsAtTwiceTheSemiMajorAxis)
{
    // Moving away at speed v from distance r: it stops where μ/R = μ/r − v²/2.
    const double mu = 4.0, r = 2.0, v = 1.5;
    const Vector out(0.6, 0.8, 0);
    const OrbitElements o = orbitElements(out * r, out * v, mu);
    const double top = mu / (mu / r - v * v / 2);
    // Without sideways motion the ellipse collapses to a line: eccentricity 1, yet bound.
    // Boundness therefore cannot be read from the eccentricity; the energy decides. Here top = 4 /
    // (2 − 1.125) ≈ 4.571.
    EXPECT_TRUE(o.bound);
    EXPECT_NEAR(o.eccentricity, 1.0, kClose);
    EXPECT_NEAR(o.periapsis, 0.0, kClose * top);
    expectClose(o.apoapsis, top, "apoapsis");
    expectClose(o.semiMajorAxis, top / 2, "semi-major axis");
    expectClose(o.period, 2 * kPi * std::sqrt(std::pow(top / 2, 3) / mu), "period");
    // Periapsis is at the primary, on the far side from where the body turns.
    EXPECT_NEAR(o.periapsisDirection.x, -out.x, kClose);
    EXPECT_NEAR(o.periapsisDirection.y, -out.y, kClose);
}

TEST(OrbitElements, OfABodyAreAboutItsPrimaryWhereverThatIsAndHoweverItMoves)
{
    // μ of the relative motion takes both masses: 1.5 · (2 + 0.5) = 3.75.
    const Conic c{"eccentric", 1.5 * (2.0 + 0.5), 6.0, 0.5, 1.0, 0.4};
    World world;
    world.gravityConstant = 1.5;
    // Shared by star and planet, so both must cancel out of the elements.
    const Vector place(-3000, 1250, 0), drift(7, -4, 0);
    Body* star = addBody(world, place, drift, 2.0);
    Body* planet = addBody(world, place + c.offset(), drift + c.velocity(), 0.5);
    // A far heavy body pulls less than the star does here.
    addBody(world, place + Vector(1e4, 0, 0), Vector(), 1000.0);

    const BodyOrbit orbit = bodyOrbit(world, *planet);
    // Chosen by pull, not by mass: the star gives 2 / 4.72² ≈ 0.09, the heavy body about 1000 /
    // 10000² = 1e-5, both before G.
    ASSERT_EQ(orbit.primary, star);
    expectClose(orbit.elements.mu, c.mu, "mu");
    expectClose(orbit.elements.eccentricity, c.e, "eccentricity");
    expectClose(orbit.elements.periapsis, c.p / (1 + c.e), "periapsis");
    expectClose(orbit.elements.period, 2 * kPi * std::sqrt(std::pow(c.p / (1 - c.e * c.e), 3) / c.mu), "period");
}

TEST(OrbitElements, FollowAPrimaryThatChanges)
{
    World world;
    Body* light = addBody(world, Vector(0, 0, 0), Vector(), 10.0);
    Body* heavy = addBody(world, Vector(100, 0, 0), Vector(0, 1, 0), 90.0);
    Body* probe = addBody(world, Vector(5, 0, 0), Vector(0, 1, 0), 1.0);
    BodyOrbit orbit = bodyOrbit(world, *probe);
    // Pull at 5: 10 / 5² = 0.4 from the light body against 90 / 95² ≈ 0.01.
    ASSERT_EQ(orbit.primary, light);
    EXPECT_EQ(orbit.elements.mu, 11.0);
    expectClose(orbit.elements.apoapsis, orbitElements(Vector(5, 0, 0), Vector(0, 1, 0), 11.0).apoapsis, "apoapsis");

    // At 60 the order flips: 90 / 40² ≈ 0.056 against 10 / 60² ≈ 0.003.
    probe->position = Vector(60, 0, 0);
    orbit = bodyOrbit(world, *probe);
    ASSERT_EQ(orbit.primary, heavy);
    EXPECT_EQ(orbit.elements.mu, 91.0);
    // At rest relative to it: a fall straight in from 40.
    expectClose(orbit.elements.apoapsis, 40.0, "apoapsis");
}

TEST(OrbitElements, NoPrimaryWithoutAPull)
{
    struct Case {
        const char* name;
        double g, otherMass;
        bool second;
    };
    // In these worlds nothing attracts the body: the pull is absent, zero or, for a negative mass,
    // outward.
    for (const Case& c : {Case{"alone", 1, 1, false}, Case{"no gravity", 0, 1, true}, Case{"massless other", 1, 0, true},
             Case{"repelling other", 1, -5, true}}) {
        World world;
        world.gravityConstant = c.g;
        Body* body = addBody(world, Vector(1, 0, 0), Vector(0, 1, 0), 1.0);
        if (c.second)
            addBody(world, Vector(), Vector(), c.otherMass);
        EXPECT_EQ(bodyOrbit(world, *body).primary, nullptr) << c.name;
    }
}

namespace {

struct Request {
    double e;
    OrbitRequest::Place place;
    bool counterClockwise;
    // Whether the pair's momentum is kept by letting the primary recoil; otherwise the primary's
    // velocity stays untouched.
    bool keep;
};

void PrintTo(const Request& r, std::ostream* os)
{
    *os << "e " << r.e << (r.place == OrbitRequest::Place::Periapsis ? " periapsis" : " apoapsis")
        << (r.counterClockwise ? " ccw" : " cw") << (r.keep ? " keep" : " move");
}

class OrbitByNumbers : public testing::TestWithParam<Request> {};

} // namespace

TEST_P(OrbitByNumbers, GivesTheOrbitAskedForFromWhereTheBodyIs)
{
    const Request r = GetParam();
    World world;
    world.gravityConstant = 1.5;
    Body* star = addBody(world, Vector(3, -2, 0), Vector(0.5, 0.25, 0), 50.0);
    Body* planet = addBody(world, Vector(10, 2, 0), Vector(1, 1, 0), 2.0);
    const Vector starVelocity = star->velocity;
    const Vector momentum = star->velocity * star->mass + planet->velocity * planet->mass;
    const double distance = (planet->position - star->position).magnitude();

    OrbitRequest request;
    request.eccentricity = r.e;
    request.place = r.place;
    request.counterClockwise = r.counterClockwise;
    request.keepCentreOfMass = r.keep;
    ASSERT_TRUE(putOnOrbit(world, *planet, request));

    const BodyOrbit orbit = bodyOrbit(world, *planet);
    ASSERT_EQ(orbit.primary, star);
    if (r.e == 0)
        EXPECT_LT(orbit.elements.eccentricity, kClose);
    else
        expectClose(orbit.elements.eccentricity, r.e, "eccentricity");
    // The body stays where it is, so its present distance, √(7² + 4²) ≈ 8.06, becomes the
    // periapsis or the apoapsis.
    expectClose(r.place == OrbitRequest::Place::Periapsis ? orbit.elements.periapsis : orbit.elements.apoapsis,
        distance, "the body's distance");
    EXPECT_EQ(orbit.elements.angularMomentum > 0, r.counterClockwise);
    if (r.keep) {
        const Vector after = star->velocity * star->mass + planet->velocity * planet->mass;
        EXPECT_NEAR(after.x, momentum.x, kClose * momentum.magnitude());
        EXPECT_NEAR(after.y, momentum.y, kClose * momentum.magnitude());
    } else {
        EXPECT_EQ(star->velocity.x, starVelocity.x);
        EXPECT_EQ(star->velocity.y, starVelocity.y);
    }
}

// The hyperbola is requested at periapsis, since it has no apoapsis.
INSTANTIATE_TEST_SUITE_P(Requests, OrbitByNumbers,
    testing::Values(Request{0.0, OrbitRequest::Place::Periapsis, true, true},
        Request{0.5, OrbitRequest::Place::Periapsis, true, true},
        Request{0.9, OrbitRequest::Place::Periapsis, false, true},
        Request{0.0, OrbitRequest::Place::Apoapsis, false, true},
        Request{0.5, OrbitRequest::Place::Apoapsis, true, true},
        Request{0.9, OrbitRequest::Place::Apoapsis, true, true},
        Request{0.5, OrbitRequest::Place::Periapsis, true, false},
        Request{0.9, OrbitRequest::Place::Apoapsis, false, false},
        Request{1.5, OrbitRequest::Place::Periapsis, true, true}));

TEST(OrbitByNumbers, RefusesWhatNoOrbitCanBeAndChangesNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double e;
        OrbitRequest::Place place;
        bool alone;
    };
    // A parabola's apoapsis lies at infinity. The last case asks for a valid ellipse, so its
    // refusal comes from the missing primary alone.
    for (const Case& c : {Case{"negative", -0.1, OrbitRequest::Place::Periapsis, false},
             Case{"not a number", nan, OrbitRequest::Place::Periapsis, false},
             Case{"infinite", inf, OrbitRequest::Place::Periapsis, false},
             Case{"apoapsis of a parabola", 1.0, OrbitRequest::Place::Apoapsis, false},
             Case{"no primary", 0.5, OrbitRequest::Place::Periapsis, true}}) {
        World world;
        Body* planet = addBody(world, Vector(10, 0, 0), Vector(1, 2, 0), 1.0);
        if (!c.alone)
            addBody(world, Vector(), Vector(3, 4, 0), 100.0);
        OrbitRequest request;
        request.eccentricity = c.e;
        request.place = c.place;
        EXPECT_FALSE(putOnOrbit(world, *planet, request)) << c.name;
        // Exact comparison: a refusal must leave the planet's velocity as it was set above.
        EXPECT_EQ(planet->velocity.x, 1.0) << c.name;
        EXPECT_EQ(planet->velocity.y, 2.0) << c.name;
    }
}
