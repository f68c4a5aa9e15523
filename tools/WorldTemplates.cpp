// The templates: galaxies, a protoplanetary disc and a cold cloud of any size,
// placed from a seed, with G = 1 and lengths of about a hundred.

#include "WorldTemplates.h"

#include "GravityTree.h"
#include "World.h"
#include "WorldBuilding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace building;

// The opening angle every template sets: the research codes' usual choice.
constexpr double kTemplateTheta = 0.5;
// The tree that sets the stars' speeds is finer than the one that steps them.
constexpr double kSettingTheta = 0.3;

// Points none closer than `apart` to another, kept in a grid of cells of that
// width so each new point is checked against its neighbours only.
class SpacedPoints {
public:
    explicit SpacedPoints(double apart) : apart(apart) {}

    // Adds p unless it lies too close to a point already there.
    bool add(const Vector& p)
    {
        const long long cx = static_cast<long long>(std::floor(p.x / apart));
        const long long cy = static_cast<long long>(std::floor(p.y / apart));
        for (long long x = cx - 1; x <= cx + 1; ++x) {
            for (long long y = cy - 1; y <= cy + 1; ++y) {
                const auto cell = cells.find(key(x, y));
                if (cell == cells.end())
                    continue;
                for (int k : cell->second) {
                    if ((points[k] - p).magnitudeSquared() < apart * apart)
                        return false;
                }
            }
        }
        cells[key(cx, cy)].push_back(static_cast<int>(points.size()));
        points.push_back(p);
        return true;
    }

    std::vector<Vector> points;

private:
    static long long key(long long x, long long y) { return x * 4000037LL + y; }
    double apart;
    std::unordered_map<long long, std::vector<int>> cells;
};

// `count` points drawn by `draw` and kept at least `apart` from each other.
// A point that finds no room in many draws shows the spacing too tight for
// the crowd: it is then halved, so the placing always ends.
template <typename Draw>
std::vector<Vector> spacedPoints(int count, double apart, Draw draw)
{
    SpacedPoints placed(apart);
    int misses = 0;
    while (static_cast<int>(placed.points.size()) < count) {
        if (placed.add(draw())) {
            misses = 0;
        } else if (++misses == 1000) {
            SpacedPoints wider(apart *= 0.5);
            for (const Vector& p : placed.points)
                wider.add(p);
            placed = wider;
            misses = 0;
        }
    }
    return placed.points;
}

// The pull on each of the planned bodies from all of them, through the tree.
std::vector<Vector> pullsOn(const std::vector<BodyPlan>& bodies, double g)
{
    const int n = static_cast<int>(bodies.size());
    std::vector<double> x(n), y(n), m(n), ax(n), ay(n);
    for (int k = 0; k < n; ++k) {
        x[k] = bodies[k].position.x;
        y[k] = bodies[k].position.y;
        m[k] = bodies[k].mass;
    }
    GravityTree tree;
    tree.build(n, x.data(), y.data(), m.data(), kSettingTheta);
    tree.walk(g, ax.data(), ay.data(), nullptr);
    std::vector<Vector> pulls(n);
    for (int k = 0; k < n; ++k)
        pulls[k] = Vector(ax[k], ay[k], 0.0);
    return pulls;
}

// Sets each body but the first on the circle, about the first, that its
// actual pull holds it on, turning counter-clockwise (or clockwise), then
// stirs it by up to `stir` of that speed along and across its way.
void setOnCircles(std::vector<BodyPlan>& bodies, double g, double turn, double stir, Random& random)
{
    const std::vector<Vector> pulls = pullsOn(bodies, g);
    const Vector centre = bodies.front().position;
    for (std::size_t k = 1; k < bodies.size(); ++k) {
        const Vector p = bodies[k].position - centre;
        const double r = p.magnitude();
        const double inward = -(pulls[k].x * p.x + pulls[k].y * p.y) / r;
        const double speed = std::sqrt(std::fmax(inward, 0.0) * r);
        const Vector along(-turn * p.y / r, turn * p.x / r, 0.0);
        const Vector out(p.x / r, p.y / r, 0.0);
        bodies[k].velocity = along * (speed * (1.0 + stir * random.uniform(-1.0, 1.0)))
            + out * (speed * stir * random.uniform(-1.0, 1.0));
    }
}

void addAll(World& world, const std::vector<BodyPlan>& bodies, const Vector& shift, const Vector& drift)
{
    for (BodyPlan b : bodies) {
        b.position += shift;
        b.velocity += drift;
        addBody(world, b);
    }
}

// A colour between two, by a share from 0 to 1.
Colour between(const Colour& a, const Colour& b, double share)
{
    const float s = static_cast<float>(std::clamp(share, 0.0, 1.0));
    return {a.r + (b.r - a.r) * s, a.g + (b.g - a.g) * s, a.b + (b.b - a.b) * s};
}

struct GalaxyPlan {
    std::string core; // the name of the heavy centre
    int stars;
    int firstName; // the first star's number among the mark names
    double turn; // +1 counter-clockwise, -1 clockwise
    Colour inner, outer;
};

constexpr double kGalaxyRadius = 100.0;
constexpr double kCoreMass = 1.0;
constexpr double kDiscMass = 0.25;

// A heavy centre in an exponential disc of stars (scale a third of its
// radius) on the circles their pull holds them on, a little stirred: a disc
// heavy enough to wind itself into spiral arms.
std::vector<BodyPlan> galaxy(const GalaxyPlan& plan, double g, Random& random)
{
    const double scale = kGalaxyRadius / 3.0;
    const double inner = 0.1 * kGalaxyRadius;
    // The stars' spacing at the dense centre sets how near they may start.
    const double spacing = scale * std::sqrt(2.0 * kPi / std::max(plan.stars, 1));
    const std::vector<Vector> places = spacedPoints(plan.stars, 0.5 * spacing, [&] {
        for (;;) {
            // The sum of two exponential lengths has the radial spread of an
            // exponential disc.
            const double r = -scale * std::log((1.0 - random.uniform()) * (1.0 - random.uniform()));
            if (r >= inner && r <= kGalaxyRadius)
                return polar(r, 2.0 * kPi * random.uniform());
        }
    });
    std::vector<BodyPlan> bodies = {{plan.core, Vector(), Vector(), kCoreMass, 0.01 * kGalaxyRadius,
        {1.0f, 0.95f, 0.8f}, false, false}};
    const double starMass = kDiscMass / std::max(plan.stars, 1);
    const double starRadius = 0.05 * spacing;
    for (int k = 0; k < plan.stars; ++k) {
        const double share = places[k].magnitude() / kGalaxyRadius;
        bodies.push_back({markName(plan.firstName + k), places[k], Vector(), starMass, starRadius,
            between(plan.inner, plan.outer, share), false, false});
    }
    setOnCircles(bodies, g, plan.turn, 0.05, random);
    return bodies;
}

void setTemplateView(World& world, double size, double grid)
{
    setView(world, 1.0, 1.0, size, 0.0, 0.0, grid);
    world.gravityTheta = kTemplateTheta;
}

void discGalaxy(World& world, int bodies, std::uint64_t seed)
{
    Random random(seed);
    setTemplateView(world, 2.6 * kGalaxyRadius, 0.2 * kGalaxyRadius);
    const GalaxyPlan plan{"Core", bodies - 1, 1, 1.0, {1.0f, 0.85f, 0.55f}, {0.45f, 0.6f, 1.0f}};
    addAll(world, galaxy(plan, world.gravityConstant, random), Vector(), Vector());
    centreOnMass(world);
}

// Two galaxies on a grazing course, both turning the way they orbit each
// other, which pulls out the longest tails.
void collidingGalaxies(World& world, int bodies, std::uint64_t seed)
{
    Random random(seed);
    setTemplateView(world, 7.0 * kGalaxyRadius, 0.5 * kGalaxyRadius);
    const int starsA = (bodies - 2) / 2;
    const int starsB = bodies - 2 - starsA;
    const GalaxyPlan a{"A", starsA, 1, 1.0, {1.0f, 0.85f, 0.55f}, {0.45f, 0.6f, 1.0f}};
    const GalaxyPlan b{"B", starsB, 1 + starsA, 1.0, {1.0f, 0.7f, 0.45f}, {1.0f, 0.45f, 0.35f}};
    const double g = world.gravityConstant;
    const std::vector<BodyPlan> first = galaxy(a, g, random);
    const std::vector<BodyPlan> second = galaxy(b, g, random);
    // They start three radii apart along x and one across, closing at the
    // speed at which they would just escape each other: a slow, deep passage.
    const double apart = 3.0 * kGalaxyRadius;
    const double offset = 1.2 * kGalaxyRadius;
    const double mass = 2.0 * (kCoreMass + kDiscMass);
    const double speed = 0.5 * std::sqrt(2.0 * g * mass / std::hypot(apart, offset));
    addAll(world, first, Vector(-apart / 2, -offset / 2, 0), Vector(speed, 0, 0));
    addAll(world, second, Vector(apart / 2, offset / 2, 0), Vector(-speed, 0, 0));
    centreOnMass(world);
}

// A young star and a ring of small bodies on nearly circular orbits around
// it, large for their mass, so that they meet, merge and grow into planets.
void protoplanetaryDisc(World& world, int bodies, std::uint64_t seed)
{
    Random random(seed);
    const double g = 1.0;
    const double star = 1.0;
    const double inner = 20.0;
    const double outer = 100.0;
    setTemplateView(world, 2.6 * outer, 20.0);
    addBody(world, {"Star", Vector(), Vector(), star, 2.0, {1.0f, 0.85f, 0.4f}, false, false});
    const int count = bodies - 1;
    const double spacing = std::sqrt(kPi * (outer * outer - inner * inner) / std::max(count, 1));
    // As many per width of ring at every distance: denser inside, where the
    // orbits are quicker.
    const std::vector<Vector> places = spacedPoints(count, 0.6 * spacing, [&] {
        return polar(inner + (outer - inner) * random.uniform(), 2.0 * kPi * random.uniform());
    });
    const double mass = 0.01 * star / std::max(count, 1);
    for (int k = 0; k < count; ++k) {
        const double r = places[k].magnitude();
        const double angle = std::atan2(places[k].y, places[k].x);
        // Eccentricities up to about 0.02, as a stirred disc has.
        const Vector v = circularVelocity(g * star, r, angle) * (1.0 + 0.01 * random.uniform(-1.0, 1.0));
        addBody(world, {markName(k + 1), places[k], v + polar(0.01 * v.magnitude() * random.uniform(), 2.0 * kPi * random.uniform()),
            mass, 0.25 * spacing, brightColour(random), false, false});
    }
    centreOnMass(world);
}

// Equal bodies almost at rest in a disc: their own gravity pulls them into
// clumps that fall together and merge.
void coldCloud(World& world, int bodies, std::uint64_t seed)
{
    Random random(seed);
    const double r = 100.0;
    setTemplateView(world, 2.6 * r, 20.0);
    const double spacing = r * std::sqrt(kPi / std::max(bodies, 1));
    const std::vector<Vector> places = spacedPoints(bodies, 0.5 * spacing, [&] { return inDisc(random, r); });
    const double total = 1.0;
    // A stir of a tenth of the speed a body at the edge would fall in at.
    const double stir = 0.1 * std::sqrt(world.gravityConstant * total / r);
    for (int k = 0; k < bodies; ++k) {
        const Vector v(stir * random.uniform(-1.0, 1.0), stir * random.uniform(-1.0, 1.0), 0.0);
        addBody(world, {markName(k + 1), places[k], v, total / bodies, 0.2 * spacing,
            between({0.6f, 0.75f, 1.0f}, {1.0f, 1.0f, 1.0f}, random.uniform()), false, false});
    }
    centreOnMass(world);
}

const WorldTemplate kTemplates[] = {
    {"Disc galaxy",
        "A heavy core in a disc of stars on nearly circular orbits. The disc is heavy enough to\n"
        "wind itself into spiral arms; stars that touch merge.",
        20000, discGalaxy},
    {"Colliding galaxies",
        "Two disc galaxies on a grazing course. Tides pull out bridges and long tails as they\n"
        "pass through each other.",
        20000, collidingGalaxies},
    {"Protoplanetary disc",
        "A young star ringed by small bodies on nearly circular orbits. Those that meet merge\n"
        "and grow into planets, their colours mixing.",
        10000, protoplanetaryDisc},
    {"Cold cloud",
        "Equal bodies almost at rest in a disc. Their own gravity gathers them into clumps that\n"
        "fall together and merge.",
        10000, coldCloud},
};

} // namespace

const std::vector<WorldTemplate>& worldTemplates()
{
    static const std::vector<WorldTemplate> all(std::begin(kTemplates), std::end(kTemplates));
    return all;
}

void buildFromTemplate(const WorldTemplate& from, World& world, int bodies, std::uint64_t seed)
{
    from.build(world, std::clamp(bodies, kFewestTemplateBodies, kMostTemplateBodies), seed);
}
