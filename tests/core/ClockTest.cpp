/*
 * Compares a world advanced by one clock tick with a twin advanced by hand, and checks how a speed
 * setting is brought into the range 1 to 10. Both tests walk a table of speeds that includes zero,
 * negative and NaN.
 */
#include "BodyBuilder.h"
#include "Camera.h"
#include "Clock.h"
#include "ValueRanges.h"
#include "World.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void fillPair(World& world)
{
    addBody(world, Vector(-1, 0, 0), Vector(0, -0.5, 0));
    addBody(world, Vector(1, 0, 0), Vector(0, 0.5, 0));
}

} // namespace

TEST(Clock, ATickMakesTheUpdatesItReports)
{
    // A speed of 2.5 makes 3 updates here, whereas speedWithinRange cuts it to 2.
    const struct {
        double speed;
        int updates;
    } cases[] = {{1, 1}, {3, 3}, {2.5, 3}, {0, 0}, {-2, 0}, {kNaN, 0}};
    for (const auto& c : cases) {
        World ticked;
        fillPair(ticked);
        World stepped;
        fillPair(stepped);
        EXPECT_EQ(clockTick(ticked, c.speed), c.updates) << "speed " << c.speed;
        for (int i = 0; i < c.updates; ++i)
            stepped.update();
        applyFrameToWorld(stepped);
        // Exact equality is fair because both worlds start from the same pair.
        EXPECT_EQ(ticked.elapsedTime, stepped.elapsedTime) << "speed " << c.speed;
    }
}

TEST(ValueRanges, SpeedIsWholeUpdatesWithinTheSlider)
{
    const struct {
        double speed;
        int kept;
    } cases[] = {{1, 1}, {2.5, 2}, {10, 10}, {0, 1}, {-3, 1}, {25, 10}, {1e300, 10}, {kNaN, 1},
                 {std::numeric_limits<double>::infinity(), 10}};
    for (const auto& c : cases)
        EXPECT_EQ(speedWithinRange(c.speed), c.kept) << c.speed;
}
