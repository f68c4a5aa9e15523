#include "OrbitElements.h"
#include "OrbitWatch.h"
#include "SweptAreas.h"
#include "World.h"
#include "WorldText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace {

constexpr double kPi = 3.14159265358979323846;

/// The exact two-body ellipse (μ, a, e), periapsis along +x, counter-clockwise,
/// at a time from periapsis: Kepler's equation solved by Newton's method.
struct Ellipse {
    double mu, a, e;

    double period() const { return 2 * kPi * std::sqrt(a * a * a / mu); }
    double area() const { return kPi * a * a * std::sqrt(1 - e * e); }

    SweptAreas::Sample at(double time) const
    {
        const double n = 2 * kPi / period();
        const double mean = n * time;
        double ecc = mean;
        for (int i = 0; i < 50; ++i)
            ecc -= (ecc - e * std::sin(ecc) - mean) / (1 - e * std::cos(ecc));
        const double b = a * std::sqrt(1 - e * e);
        const double rate = n / (1 - e * std::cos(ecc));
        return {time, Vector(a * (std::cos(ecc) - e), b * std::sin(ecc), 0),
            Vector(-a * std::sin(ecc) * rate, b * std::cos(ecc) * rate, 0)};
    }
};

} // namespace

TEST(SweptAreas, WedgesOfEqualTimeHaveEqualAreasWhereverTheMomentsFall)
{
    const Ellipse orbit{1.0, 1.0, 0.6};
    const double T = orbit.period();
    SweptAreas areas;
    areas.start(T, orbit.at(0.1));
    // Moments at uneven spacing, some many to a wedge, some hardly one.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(T / 400, T / 100);
    for (double t = 0.1; t < 0.1 + 1.5 * T;) {
        t += step(random);
        areas.add(orbit.at(t));
    }
    // A period's worth kept, the one being swept last; each starts where the one before ended.
    ASSERT_EQ(areas.wedges().size(), size_t(SweptAreas::kWedgesPerPeriod));
    for (std::size_t i = 0; i + 1 < areas.wedges().size(); ++i) {
        const SweptAreas::Wedge& w = areas.wedges()[i];
        const SweptAreas::Wedge& next = areas.wedges()[i + 1];
        EXPECT_TRUE(w.complete);
        EXPECT_EQ(next.number, w.number + 1);
        EXPECT_EQ(next.rim.front().x, w.rim.back().x);
        EXPECT_EQ(next.rim.front().y, w.rim.back().y);
        // A twelfth of the ellipse's area; the rim ends where the body was at the wedge's end.
        EXPECT_NEAR(w.area, orbit.area() / 12, 1e-6 * orbit.area()) << "wedge " << w.number;
        const Vector end = orbit.at(next.startTime).offset;
        EXPECT_NEAR(w.rim.back().x, end.x, 1e-5);
        EXPECT_NEAR(w.rim.back().y, end.y, 1e-5);
    }
    EXPECT_FALSE(areas.wedges().back().complete);
    EXPECT_EQ(areas.wedges().back().number, 18);
}

TEST(SweptAreas, SweepNothingWithoutAPeriodAndStartAgainAfterAGapOfAPeriod)
{
    const Ellipse orbit{1.0, 1.0, 0.2};
    SweptAreas areas;
    for (double period : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
        areas.start(period, orbit.at(0));
        areas.add(orbit.at(0.1));
        EXPECT_FALSE(areas.started());
        EXPECT_TRUE(areas.wedges().empty());
    }
    areas.start(orbit.period(), orbit.at(0));
    areas.add(orbit.at(0.1));
    areas.add(orbit.at(0.05)); // earlier: passed over
    areas.add(orbit.at(0.1 + 1.5 * orbit.period()));
    ASSERT_EQ(areas.wedges().size(), size_t(1));
    EXPECT_EQ(areas.wedges().front().number, 0);
    EXPECT_EQ(areas.wedges().front().area, 0.0);
}

namespace {

std::string exampleText(const char* name)
{
    std::ifstream file(std::string(ORBITELLE_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

// Kepler's second and third laws on the example that teaches them, run as the
// clock runs it: equal areas in equal times within what the integrator keeps
// (the planets pull each other a little too), and the measured period. Measured:
// the areas within 3.2e-6 of each other, the period 4.3e-6 short.
TEST(OrbitWatch, SeesKeplersLawsOnTheExample)
{
    World world;
    ASSERT_GT(readWorldText(world, exampleText("09-keplers-laws.txt")), 0u);
    const Body* planet = world.getBody(world.selectedId);
    ASSERT_NE(planet, nullptr);
    EXPECT_STREQ(planet->name, "Stretched");
    const BodyOrbit orbit = bodyOrbit(world, *planet);
    ASSERT_EQ(orbit.primary, world.getBody("Star"));
    EXPECT_NEAR(orbit.elements.eccentricity, 0.6, 1e-6);
    const double predicted = orbit.elements.period;

    OrbitWatch watch;
    watch.follow(world, false);
    EXPECT_EQ(watch.bodyId(), planet->id);
    EXPECT_TRUE(watch.sweptAreas().wedges().empty());
    watch.follow(world, true);
    std::vector<double> areas;
    long long counted = -1;
    while (watch.completedTurns() < 2) {
        world.update();
        watch.follow(world, true);
        const auto& wedges = watch.sweptAreas().wedges();
        if (wedges.size() >= 2 && wedges[wedges.size() - 2].number > counted) {
            counted = wedges[wedges.size() - 2].number;
            areas.push_back(wedges[wedges.size() - 2].area);
        }
        ASSERT_LT(world.elapsedTime, 3 * predicted);
    }
    ASSERT_GE(areas.size(), 20u);
    const auto [least, most] = std::minmax_element(areas.begin(), areas.end());
    EXPECT_LT((*most - *least) / *most, 2e-5) << "least " << *least << " most " << *most;
    EXPECT_NEAR(watch.meanPeriod(), predicted, 1e-4 * predicted);
}

TEST(OrbitWatch, StartsAgainAtStartAtAnotherSelectionOrPrimaryAndWhenTimeGoesBack)
{
    World world;
    ASSERT_GT(readWorldText(world, exampleText("09-keplers-laws.txt")), 0u);
    OrbitWatch watch;
    auto runFor = [&](int updates) {
        watch.follow(world, true);
        for (int i = 0; i < updates; ++i) {
            world.update();
            watch.follow(world, true);
        }
    };
    runFor(100);
    const std::size_t sweeping = watch.sweptAreas().changes();
    EXPECT_GE(watch.sweptAreas().wedges().size(), 2u);

    // Stopped, the wedges stay; another run starts them again.
    watch.follow(world, false);
    EXPECT_EQ(watch.sweptAreas().changes(), sweeping);
    runFor(1);
    EXPECT_EQ(watch.sweptAreas().wedges().size(), 1u);

    runFor(100);
    world.selectedId = world.getBody("Oval")->id;
    watch.follow(world, true);
    EXPECT_EQ(watch.bodyId(), world.selectedId);
    EXPECT_EQ(watch.sweptAreas().wedges().size(), 1u);
    EXPECT_EQ(watch.sweptAreas().wedges().front().rim.size(), 1u);

    runFor(100);
    world.elapsedTime -= 50;
    watch.follow(world, true);
    EXPECT_EQ(watch.sweptAreas().wedges().front().rim.size(), 1u);

    // A heavier body next to the planet becomes its primary.
    runFor(10);
    Body* oval = world.getBody("Oval");
    Body* giant = world.createBody("Giant");
    giant->position = oval->position + Vector(5, 0, 0);
    giant->mass = 40;
    watch.follow(world, true);
    EXPECT_EQ(watch.primaryId(), giant->id);
    EXPECT_EQ(watch.sweptAreas().wedges().front().rim.size(), 1u);

    world.selectedId = 0;
    watch.follow(world, true);
    EXPECT_EQ(watch.bodyId(), 0);
    EXPECT_TRUE(watch.sweptAreas().wedges().empty());
}
