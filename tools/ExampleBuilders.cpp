// The example worlds that ship with the program: how each is built, from fixed
// seeds and published values, so the files come out the same on every run.

#include "ExampleBuilders.h"

#include "Units.h"
#include "World.h"
#include "WorldBuilding.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace building;

// The gravitational acceleration of each of the masses at `positions` due to
// all the others: the one pair loop of the builders.
std::vector<Vector> gravityAt(const std::vector<Vector>& positions, const std::vector<double>& masses, double g)
{
    const std::size_t n = positions.size();
    std::vector<Vector> a(n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const Vector d = positions[j] - positions[i];
            const double r2 = d.magnitudeSquared();
            const Vector f = d * (g / (r2 * std::sqrt(r2)));
            a[i] += f * masses[j];
            a[j] -= f * masses[i];
        }
    }
    return a;
}

std::vector<Vector> positionsOf(const std::vector<BodyPlan>& bodies)
{
    std::vector<Vector> positions;
    for (const BodyPlan& b : bodies)
        positions.push_back(b.position);
    return positions;
}

std::vector<double> massesOf(const std::vector<BodyPlan>& bodies)
{
    std::vector<double> masses;
    for (const BodyPlan& b : bodies)
        masses.push_back(b.mass);
    return masses;
}

// --- the worlds ---

// A star, three planets and a moon on circular orbits, in round numbers.
void starPlanetsMoon(World& world)
{
    const double g = 1.0;
    const double star = 1000.0;
    setView(world, g, 5, 110, 0, 0, 10);
    addBody(world, {"Star", Vector(), Vector(), star, 3.0, {1.0f, 0.8f, 0.1f}, true, false});
    const double cinder = 0.3 * kPi;
    addBody(world, {"Cinder", polar(15, cinder), circularVelocity(g * star, 15, cinder), 0.5, 0.6,
                       {0.6f, 0.45f, 0.4f}, true, true});
    const double terraMass = 10.0;
    const double moonMass = 0.05;
    const double terraAngle = 1.2 * kPi;
    // Terra and its moon circle their common centre, which circles the star.
    const Vector pairPosition = polar(45, terraAngle);
    const Vector pairVelocity = circularVelocity(g * (star + terraMass + moonMass), 45, terraAngle);
    const double moonDistance = 2.2;
    const double moonAngle = 0.5 * kPi;
    const Vector relative = polar(moonDistance, moonAngle);
    const Vector relativeVelocity = circularVelocity(g * (terraMass + moonMass), moonDistance, moonAngle);
    const double moonShare = moonMass / (terraMass + moonMass);
    addBody(world, {"Terra", pairPosition - relative * moonShare, pairVelocity - relativeVelocity * moonShare,
                       terraMass, 0.8, {0.2f, 0.45f, 1.0f}, true, true});
    addBody(world, {"Moon", pairPosition + relative * (1.0 - moonShare),
                       pairVelocity + relativeVelocity * (1.0 - moonShare), moonMass, 0.3,
                       {0.55f, 0.55f, 0.55f}, true, true});
    const double ochre = 1.75 * kPi;
    addBody(world, {"Ochre", polar(26, ochre), circularVelocity(g * star, 26, ochre), 1.0, 0.7,
                       {0.85f, 0.35f, 0.1f}, true, true});
    centreOnMass(world);
}

// Two stars on a mildly eccentric orbit and a planet circling both, far
// enough out (four times the stars' distance) to stay on a steady orbit.
void binaryStar(World& world)
{
    const double g = 1.0;
    const double massA = 600.0;
    const double massB = 400.0;
    const double total = massA + massB;
    setView(world, g, 4, 110, 0, 0, 10);
    // The stars start at apoastron: separation a (1 + e), speed below circular.
    const double a = 10.0;
    const double e = 0.1;
    const double apart = a * (1.0 + e);
    const double relativeSpeed = std::sqrt(g * total * (1.0 - e) / apart);
    addBody(world, {"Alpha", Vector(-apart * massB / total, 0, 0), Vector(0, -relativeSpeed * massB / total, 0),
                       massA, 2.5, {1.0f, 0.6f, 0.1f}, true, false});
    addBody(world, {"Beta", Vector(apart * massA / total, 0, 0), Vector(0, relativeSpeed * massA / total, 0),
                       massB, 2.0, {0.9f, 0.2f, 0.15f}, true, false});
    const double r = 4.0 * a;
    const double angle = 0.5 * kPi;
    addBody(world, {"Planet", polar(r, angle), circularVelocity(g * total, r, angle), 1.0, 0.8,
                       {0.2f, 0.5f, 1.0f}, true, true});
    centreOnMass(world);
}

// The figure-eight orbit of three equal masses (Chenciner and Montgomery,
// initial values by Simo), with G = 1 and masses 1 as published.
void figureEight(World& world)
{
    setView(world, 1.0, 3, 3, 0, 0, 0.5);
    const Vector x1(0.97000436, -0.24308753, 0);
    const Vector v3(-0.93240737, -0.86473146, 0);
    addBody(world, {"A", x1, v3 * -0.5, 1.0, 0.04, {0.9f, 0.1f, 0.1f}, true, false});
    addBody(world, {"B", x1 * -1.0, v3 * -0.5, 1.0, 0.04, {0.1f, 0.6f, 0.1f}, true, false});
    addBody(world, {"C", Vector(), v3, 1.0, 0.04, {0.1f, 0.2f, 0.9f}, true, false});
}

// Six small bodies near the two triangle points of a giant planet, 60 degrees
// ahead of it and 60 degrees behind it on its orbit, each displaced a little
// so that it swings around its point instead of sitting on it. Seen from the
// frame that turns with the giant, each Trojan's trace draws its tadpole.
void trojans(World& world)
{
    const double g = 1.0;
    const double star = 1000.0;
    const double giant = 10.0;
    const double a = 50.0;
    setView(world, g, 1, 130, 0, 0, 10);
    // The whole triangle turns rigidly about the centre of mass.
    const double omega = std::sqrt(g * (star + giant) / (a * a * a));
    const double giantAngle = 0.25 * kPi;
    const Vector starPosition = polar(-a * giant / (star + giant), giantAngle);
    auto turning = [&](const Vector& p) { return Vector(-omega * p.y, omega * p.x, 0); };
    addBody(world, {"Sun", starPosition, turning(starPosition), star, 3.0, {1.0f, 0.8f, 0.1f}, false, false});
    const Vector giantPosition = polar(a * star / (star + giant), giantAngle);
    addBody(world, {"Giant", giantPosition, turning(giantPosition), giant, 1.5, {0.8f, 0.5f, 0.3f}, true, false});
    struct Offset {
        const char* name;
        double degrees;     // from the triangle point, along the orbit
        double radial;      // relative change of the distance to the star
    };
    const Offset ahead[] = {{"Achilles", 4.0, 0.0}, {"Hector", -12.0, 0.0}, {"Nestor", 20.0, 0.0}};
    const Offset behind[] = {{"Patroclus", -4.0, 0.0}, {"Priamus", 12.0, 0.0}, {"Aeneas", -20.0, 0.0}};
    auto place = [&](const Offset& o, double point, Colour colour) {
        const double angle = giantAngle + (point + o.degrees) * kPi / 180.0;
        const Vector p = starPosition + polar(a * (1.0 + o.radial), angle);
        addBody(world, {o.name, p, turning(p), 0.001, 0.2, colour, true, false});
    };
    for (const Offset& o : ahead)
        place(o, 60.0, {0.1f, 0.5f, 0.9f});
    for (const Offset& o : behind)
        place(o, -60.0, {0.1f, 0.7f, 0.3f});
    centreOnMass(world);
    world.frame = Frame::Rotating;
    world.opening.select = "Giant";
}

// Classical Runge-Kutta with a small fixed step, for setting worlds up from a
// moment other than their start; independent of the program's own stepping.
void integrate(std::vector<BodyPlan>& bodies, double g, double time, double dt)
{
    const std::size_t n = bodies.size();
    const std::vector<double> masses = massesOf(bodies);
    auto accelerations = [&](const std::vector<Vector>& x) { return gravityAt(x, masses, g); };
    const int steps = static_cast<int>(std::ceil(std::fabs(time) / dt));
    const double h = time / steps;
    std::vector<Vector> x(n), v(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = bodies[i].position;
        v[i] = bodies[i].velocity;
    }
    for (int s = 0; s < steps; ++s) {
        std::vector<Vector> x2(n), x3(n), x4(n), v2(n), v3(n), v4(n);
        const std::vector<Vector> a1 = accelerations(x);
        for (std::size_t i = 0; i < n; ++i) {
            x2[i] = x[i] + v[i] * (h / 2);
            v2[i] = v[i] + a1[i] * (h / 2);
        }
        const std::vector<Vector> a2 = accelerations(x2);
        for (std::size_t i = 0; i < n; ++i) {
            x3[i] = x[i] + v2[i] * (h / 2);
            v3[i] = v[i] + a2[i] * (h / 2);
        }
        const std::vector<Vector> a3 = accelerations(x3);
        for (std::size_t i = 0; i < n; ++i) {
            x4[i] = x[i] + v3[i] * h;
            v4[i] = v[i] + a3[i] * h;
        }
        const std::vector<Vector> a4 = accelerations(x4);
        for (std::size_t i = 0; i < n; ++i) {
            x[i] += (v[i] + (v2[i] + v3[i]) * 2.0 + v4[i]) * (h / 6);
            v[i] += (a1[i] + (a2[i] + a3[i]) * 2.0 + a4[i]) * (h / 6);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        bodies[i].position = x[i];
        bodies[i].velocity = v[i];
    }
}

// A probe on a bound orbit that meets a giant planet and passes just behind
// it: the planet pulls it along and flings it out of the system. Set up at the
// moment of closest approach and run backwards to a start well before it.
void slingshot(World& world)
{
    const double g = 1.0;
    const double star = 1000.0;
    const double giant = 30.0;
    const double a = 60.0;
    setView(world, g, 2, 180, 0, 0, 10);
    const double giantAngle = 0.6 * kPi;
    const Vector giantPosition = polar(a, giantAngle);
    const Vector giantVelocity = circularVelocity(g * (star + giant), a, giantAngle);
    // Closest approach: behind the giant along its path, moving outwards.
    const double closest = 4.0;
    const double farSpeed = 2.0;
    const double closestSpeed = std::sqrt(farSpeed * farSpeed + 2.0 * g * giant / closest);
    const Vector behind = giantVelocity * (-1.0 / giantVelocity.magnitude());
    const Vector outwards = giantPosition * (1.0 / a);
    std::vector<BodyPlan> bodies = {
        {"Sun", Vector(), Vector(), star, 3.0, {1.0f, 0.8f, 0.1f}, false, false},
        {"Giant", giantPosition, giantVelocity, giant, 1.5, {0.8f, 0.5f, 0.3f}, true, true},
        {"Probe", giantPosition + behind * closest, giantVelocity + outwards * closestSpeed, 0.001, 0.3,
            {0.1f, 0.4f, 0.9f}, true, true},
    };
    const double before = 70.0;
    for (BodyPlan& b : bodies)
        b.velocity = b.velocity * -1.0;
    integrate(bodies, g, before, 1e-3);
    for (BodyPlan& b : bodies) {
        b.velocity = b.velocity * -1.0;
        addBody(world, b);
    }
    centreOnMass(world);
}

// Places `count` points in a disc of radius r, none closer than `apart` to another.
std::vector<Vector> spreadInDisc(Random& random, int count, double r, double apart)
{
    std::vector<Vector> points;
    while (static_cast<int>(points.size()) < count) {
        const Vector p = inDisc(random, r);
        bool free = true;
        for (const Vector& q : points)
            free = free && (p - q).magnitudeSquared() >= apart * apart;
        if (free)
            points.push_back(p);
    }
    return points;
}

// 200 equal small bodies at rest in a slowly turning disc: gravity pulls them
// together, they collide and merge into a few large bodies that keep the
// cloud's spin.
void collapsingCloud(World& world)
{
    const double g = 1.0;
    const int count = 200;
    const double r = 40.0;
    setView(world, g, 2, 100, 0, 0, 10);
    Random random(20240607);
    const std::vector<Vector> points = spreadInDisc(random, count, r, 3.5);
    // A third of the spin that would hold the disc up against its own weight.
    const double spin = 0.3 * std::sqrt(g * count / (r * r * r));
    for (int i = 0; i < count; ++i) {
        const Vector& p = points[i];
        const Vector v(-spin * p.y + random.uniform(-0.15, 0.15), spin * p.x + random.uniform(-0.15, 0.15), 0);
        addBody(world, {std::to_string(i + 1), p, v, 1.0, 0.4, brightColour(random), false, false});
    }
    centreOnMass(world);
}

constexpr int kClusterStars = 499;
constexpr double kClusterCore = 100.0;
constexpr double kClusterStar = 0.005;

// One star cluster: a heavy core and light stars on circular orbits around it,
// turning counter-clockwise, placed at `centre` and moving with `velocity`.
// The stars sit on rings, evenly spaced along each: neighbouring rings are
// farther apart than two stars' radii, so the stars pass each other untouched
// until the other cluster comes.
void addCluster(World& world, Random& random, const std::string& prefix, Vector centre, Vector velocity,
    Colour coreColour, Colour starColour)
{
    const double g = world.gravityConstant;
    const int stars = kClusterStars;
    const int rings = 12;
    const double core = kClusterCore;
    const double star = kClusterStar;
    const double inner = 5.0;
    const double outer = 25.0;
    std::vector<BodyPlan> cluster = {{prefix, Vector(), Vector(), core, 1.0, coreColour, true, false}};
    // Each ring holds stars in proportion to its radius: the same spacing on all.
    double radiusSum = 0.0;
    for (int k = 0; k < rings; ++k)
        radiusSum += inner + (outer - inner) * k / (rings - 1);
    int placed = 0;
    for (int k = 0; k < rings; ++k) {
        const double r = inner + (outer - inner) * k / (rings - 1);
        const int onRing = k == rings - 1 ? stars - placed : static_cast<int>(std::lround(stars * r / radiusSum));
        const double phase = 2.0 * kPi * random.uniform();
        for (int j = 0; j < onRing; ++j) {
            ++placed;
            cluster.push_back({markName(placed + (prefix == "A" ? 0 : stars)), polar(r, phase + 2.0 * kPi * j / onRing), Vector(),
                star, 0.2, starColour, false, false});
        }
    }
    // Each star moves at the speed that its actual pull towards the core,
    // stars included, holds on a circle.
    const std::vector<Vector> a = gravityAt(positionsOf(cluster), massesOf(cluster), g);
    for (std::size_t i = 1; i < cluster.size(); ++i) {
        const Vector& p = cluster[i].position;
        const double r = p.magnitude();
        const double inward = -(a[i].x * p.x + a[i].y * p.y) / r;
        const double speed = std::sqrt(inward * r);
        cluster[i].velocity = Vector(-speed * p.y / r, speed * p.x / r, 0);
    }
    for (BodyPlan& b : cluster) {
        b.position += centre;
        b.velocity += velocity;
        addBody(world, b);
    }
}

// Two clusters of 500 bodies on a collision course, both turning the way
// they orbit each other: their tides pull out bridges and long tails, and
// stars that touch merge.
void collidingClusters(World& world)
{
    const double g = 1.0;
    setView(world, g, 2, 240, 0, 0, 20);
    Random random(19721115);
    // They close at 1.4 times the speed at which they would just escape each
    // other: they meet soon, tear through each other's outer rings and part.
    const double apart = 80.0;
    const double offset = 60.0;
    const double total = 2.0 * (kClusterCore + kClusterStars * kClusterStar);
    const double speed = 0.7 * std::sqrt(2.0 * g * total / std::hypot(apart, offset));
    addCluster(world, random, "A", Vector(-apart / 2, -offset / 2, 0), Vector(speed, 0, 0), {0.1f, 0.2f, 0.8f},
        {0.2f, 0.45f, 1.0f});
    addCluster(world, random, "B", Vector(apart / 2, offset / 2, 0), Vector(-speed, 0, 0), {0.8f, 0.35f, 0.05f},
        {1.0f, 0.6f, 0.1f});
    centreOnMass(world);
}

// The Sun, the four inner planets and Jupiter on 1 January 2000, at their
// real masses, sizes and distances, projected onto the plane of the Earth's
// orbit, in astronomical units, days and solar masses.
void solarSystem(World& world)
{
    const double g = unitSystem(Units::AuDaySolarMass).gravityConstant;
    const double sunGm = 1.32712440018e11; // km^3/s^2
    const double au = 149597870.700;       // km
    setView(world, g, 10, 12.0, 0, 0, 1.0);
    world.units = Units::AuDaySolarMass;
    addBody(world, {"Sun", Vector(), Vector(), 1.0, 695700.0 / au, {1.0f, 0.8f, 0.1f}, true, false});
    // Gravitational parameters GM in km^3/s^2, as fractions of the Sun's the
    // masses; radii in km. Mean orbital elements at J2000 (Standish):
    // semi-major axis in au, eccentricity, mean longitude and longitude of
    // perihelion in degrees.
    struct Planet {
        const char* name;
        double gm, radius, a, e, meanLongitude, perihelion;
        Colour colour;
    };
    const Planet planets[] = {
        {"Mercury", 22031.86, 2439.7, 0.38709927, 0.20563593, 252.25032350, 77.45779628, {0.55f, 0.55f, 0.55f}},
        {"Venus", 324858.59, 6051.8, 0.72333566, 0.00677672, 181.97909950, 131.60246718, {0.85f, 0.7f, 0.3f}},
        // The Earth together with the Moon: the elements are those of their centre.
        {"Earth", 403503.24, 6371.0, 1.00000261, 0.01671123, 100.46457166, 102.93768193, {0.2f, 0.45f, 1.0f}},
        {"Mars", 42828.37, 3389.5, 1.52371034, 0.09339410, -4.55343205, -23.94362959, {0.85f, 0.3f, 0.15f}},
        {"Jupiter", 126712764.0, 69911.0, 5.20288700, 0.04838624, 34.39644051, 14.72847983, {0.75f, 0.55f, 0.35f}},
    };
    for (const Planet& p : planets) {
        const double mass = p.gm / sunGm;
        const double mu = g * (1.0 + mass);
        const double a = p.a;
        const double toRadians = kPi / 180.0;
        const double meanAnomaly = (p.meanLongitude - p.perihelion) * toRadians;
        double eccentricAnomaly = meanAnomaly;
        for (int i = 0; i < 20; ++i)
            eccentricAnomaly -= (eccentricAnomaly - p.e * std::sin(eccentricAnomaly) - meanAnomaly)
                / (1.0 - p.e * std::cos(eccentricAnomaly));
        const double rate = std::sqrt(mu / (a * a * a)) / (1.0 - p.e * std::cos(eccentricAnomaly));
        const double minor = std::sqrt(1.0 - p.e * p.e);
        // In the orbit's own frame (perihelion along x), then turned into place.
        const Vector x(a * (std::cos(eccentricAnomaly) - p.e), a * minor * std::sin(eccentricAnomaly), 0);
        const Vector v(-a * std::sin(eccentricAnomaly) * rate, a * minor * std::cos(eccentricAnomaly) * rate, 0);
        const double c = std::cos(p.perihelion * toRadians);
        const double s = std::sin(p.perihelion * toRadians);
        addBody(world, {p.name, Vector(c * x.x - s * x.y, s * x.x + c * x.y, 0),
                           Vector(c * v.x - s * v.y, s * v.x + c * v.y, 0), mass, p.radius / au, p.colour, true, false});
    }
    centreOnMass(world);
}

// A star and three light planets whose two-body periods are in the ratio
// 1 : 2 : 4, at eccentricities 0.6, 0.3 and 0, their periapses all towards +x:
// each orbit lies wholly inside the next, so they never meet. The most
// eccentric is selected, its orbit and swept areas shown.
void keplersLaws(World& world)
{
    const double g = 1.0;
    const double star = 40.0;
    const double planet = 1e-5;
    const double innerPeriod = 1000.0;
    setView(world, g, 2, 640, 0, 0, 50);
    addBody(world, {"Star", Vector(), Vector(), star, 6.0, {1.0f, 0.8f, 0.1f}, false, false});
    struct Planet {
        const char* name;
        double periods, e, trueAnomaly;
        Colour colour;
    };
    const Planet planets[] = {
        {"Stretched", 1, 0.6, 0.0, {0.85f, 0.3f, 0.15f}},
        {"Oval", 2, 0.3, 2.4, {0.2f, 0.6f, 0.3f}},
        {"Round", 4, 0.0, 4.2, {0.2f, 0.45f, 1.0f}},
    };
    for (const Planet& p : planets) {
        const double mu = g * (star + planet);
        const double period = p.periods * innerPeriod;
        const double a = std::cbrt(mu * period * period / (4.0 * kPi * kPi));
        const double semiLatus = a * (1.0 - p.e * p.e);
        const double r = semiLatus / (1.0 + p.e * std::cos(p.trueAnomaly));
        const double speed = std::sqrt(mu / semiLatus);
        const Vector velocity(-speed * std::sin(p.trueAnomaly), speed * (p.e + std::cos(p.trueAnomaly)), 0);
        addBody(world, {p.name, polar(r, p.trueAnomaly), velocity, planet, 3.0, p.colour, true, false});
    }
    centreOnMass(world);
    world.opening.select = "Stretched";
    world.opening.orbit = true;
    world.opening.sweptAreas = true;
}

// The collection, in the order of its files.
const Example kExampleTable[] = {
    {"01-star-planets-moon.txt", "A star, three planets and a moon",
        "Each planet's velocity (solid line) runs along its orbit while its acceleration (dotted)\n"
        "points at the star; the inner planets go round faster. Terra carries its moon along.",
        starPlanetsMoon},
    {"02-binary-star.txt", "A binary star and a circumbinary planet",
        "Two stars circle each other every 6 time units; a planet four times farther out\n"
        "circles both on a steady orbit that wobbles a little with every turn of the pair.",
        binaryStar},
    {"03-figure-eight.txt", "The figure-eight orbit of three equal masses",
        "Three equal bodies chase each other along one figure eight (Chenciner and Montgomery,\n"
        "initial values by Simo, G = 1). After one period, 6.3259 time units, all three are\n"
        "back where they started.",
        figureEight},
    {"04-trojans.txt", "Trojans at the triangle points of a giant planet",
        "Small bodies 60 degrees ahead of and behind a giant planet share its orbit: each swings\n"
        "slowly about its triangle point with the star and the giant, and none drifts away.\n"
        "The view turns with the giant (Frame in the View dock), so the star and the giant stand\n"
        "still and the grey crosses mark the five Lagrange points L1 to L5. Watch each Trojan's\n"
        "trace: it draws a tadpole about L4 (ahead of the giant) or L5 (behind it), the wider\n"
        "the farther the Trojan started from its point. Choose the Fixed frame to see the same\n"
        "motion as smeared rings.",
        trojans},
    {"05-slingshot.txt", "A slingshot past a giant planet",
        "A probe on a bound orbit passes just behind a giant planet, which pulls it along: it\n"
        "leaves faster than it came and escapes the star. Watch the length of its velocity line.",
        slingshot},
    {"06-solar-system.txt", "The Sun, the inner planets and Jupiter",
        "Where they were on 1 January 2000, with their real masses and sizes, in astronomical\n"
        "units, days and solar masses; a grid square is one astronomical unit. The planets are far\n"
        "too small to see at this scale: their dots mark them. Select one and compare its measured\n"
        "period with its semi-major axis: the period squared over the axis cubed is the same for all.",
        solarSystem},
    {"07-collapsing-cloud.txt", "A collapsing cloud of 200 bodies",
        "Equal bodies in a slowly turning disc fall together under their own gravity. Bodies\n"
        "that touch merge: names join, colours mix, and a few large bodies are left.",
        collapsingCloud},
    {"08-colliding-clusters.txt", "Two colliding star clusters",
        "Two clusters of 500 bodies, each a heavy core with stars on rings around it, meet on a\n"
        "grazing course. Tides pull out bridges and long tails; stars that touch merge.",
        collidingClusters},
    {"09-keplers-laws.txt", "Kepler's laws",
        "A star and three planets. Stretched (selected), Oval and Round have eccentricities 0.6,\n"
        "0.3 and 0, and go round in 1000, 2000 and 4000 time units.\n"
        "\n"
        "First law: each orbit is an ellipse with the star at one focus. The thin line is the\n"
        "selected planet's orbit, with both foci marked, P its periapsis and A its apoapsis.\n"
        "\n"
        "Second law: press Start. The line from the star sweeps a wedge every twelfth of the\n"
        "period: fast and short near P, slow and long near A, and all of the same area.\n"
        "\n"
        "Third law: select each planet and compare its Period and Semi-major axis in the\n"
        "Simulation dock, and after a turn its Measured period there: twice the period, the\n"
        "axis 1.587 (the cube root of 4) times as long.",
        keplersLaws},
};

// `x` with ten significant digits: the file then reads easily, and the
// change is far below anything the worlds are sensitive to.
double tenDigits(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", x);
    return std::strtod(text, nullptr);
}

} // namespace

void makeWorld(const Example& example, World& world)
{
    example.build(world);
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next) {
        Body* b = bodyOf(node);
        b->position = Vector(tenDigits(b->position.x), tenDigits(b->position.y), 0);
        b->velocity = Vector(tenDigits(b->velocity.x), tenDigits(b->velocity.y), 0);
        b->mass = tenDigits(b->mass);
        b->radius = tenDigits(b->radius);
    }
    // A world that names its units keeps their G exactly.
    if (world.units == Units::None)
        world.gravityConstant = tenDigits(world.gravityConstant);
    world.gridWidth = tenDigits(world.gridWidth);
}

const std::vector<Example>& exampleWorlds()
{
    static const std::vector<Example> all(std::begin(kExampleTable), std::end(kExampleTable));
    return all;
}
