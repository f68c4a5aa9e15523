// The runner's table rows and progress line.
#include "Measurements.h"
#include "ProgressBar.h"

#include "World.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits at each comma, with no regard for quotes. std::getline yields nothing after a trailing
// comma: "a,b," comes back as two fields, so an empty last column would show up in the count.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ','))
        out.push_back(field);
    return out;
}

TEST(RunTable, HeaderNamesTheColumnsInOrder)
{
    EXPECT_EQ(csvHeader(),
        "update,time,energy,relative_energy_error,momentum_x,momentum_y,center_of_mass_x,center_of_mass_y,"
        "bodies,merges");
}

TEST(RunTable, NumbersReadBackExactlyInEveryLocale)
{
    // A decimal-comma locale must not turn the points into commas.
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    Measurements m;
    // Too large for 32 bits, so a counter narrowed on its way to the text would show.
    m.update = 123456789012LL;
    // The sum is 0.30000000000000004, which takes 17 significant digits; written as 0.3 it would
    // read back as a different double.
    m.time = 0.1 + 0.2;
    m.energy = -1.0000000022358799e-300;
    m.relativeEnergyError = std::numeric_limits<double>::quiet_NaN();
    m.momentumX = std::numeric_limits<double>::infinity();
    // Negative zero compares equal to zero, so its sign is checked in the text, not as a number.
    m.momentumY = -0.0;
    m.centerOfMassX = 1234567.0;
    m.centerOfMassY = 6.67e-11;
    m.bodies = 200;
    m.merges = 17;
    const std::vector<std::string> f = fields(csvRow(m));
    // Restored after the row is made but before strtod, which obeys the locale too and would stop
    // at the point where a comma is expected.
    std::setlocale(LC_ALL, "C");
    ASSERT_EQ(f.size(), 10u) << csvRow(m) << (german ? "" : " (no German locale here)");
    EXPECT_EQ(f[0], "123456789012");
    EXPECT_EQ(std::strtod(f[1].c_str(), nullptr), 0.1 + 0.2);
    EXPECT_EQ(std::strtod(f[2].c_str(), nullptr), -1.0000000022358799e-300);
    EXPECT_EQ(f[3], "nan");
    EXPECT_EQ(f[4], "inf");
    EXPECT_EQ(f[5], "-0");
    EXPECT_EQ(f[6], "1234567");
    EXPECT_EQ(f[7], "6.67e-11");
    EXPECT_EQ(f[8], "200");
    EXPECT_EQ(f[9], "17");
}

TEST(RunTable, MeasuresTheWorld)
{
    World world;
    Body* a = world.createBody();
    a->mass = 1;
    a->position = Vector(-5, 0, 0);
    a->velocity = Vector(0, 2, 0);
    Body* b = world.createBody();
    b->mass = 3;
    b->position = Vector(3, 4, 0);
    world.elapsedTime = 2.5;

    // By mass, the centre is x = (1 * -5 + 3 * 3) / 4 = 1 and y = 3 * 4 / 4 = 3. The energy is 0.5
    // away from a start of -2, hence 0.25, and 5 starting bodies less the 2 present give 3 merges.
    const Measurements m = measure(world, 40, -1.5, -2.0, 5);
    EXPECT_EQ(m.update, 40);
    EXPECT_EQ(m.time, 2.5);
    EXPECT_EQ(m.energy, -1.5);
    EXPECT_EQ(m.relativeEnergyError, 0.25);
    EXPECT_EQ(m.momentumX, 0);
    EXPECT_EQ(m.momentumY, 2);
    EXPECT_EQ(m.centerOfMassX, 1);
    EXPECT_EQ(m.centerOfMassY, 3);
    EXPECT_EQ(m.bodies, 2);
    EXPECT_EQ(m.merges, 3);
    // No relative error against a start energy of zero.
    EXPECT_TRUE(std::isnan(measure(world, 0, 1.0, 0.0, 2).relativeEnergyError));
}

TEST(ProgressLine, ShowsUpdatesRateAndTimeLeft)
{
    Progress byCount;
    byCount.updatesDone = 5000;
    byCount.updatesTotal = 10000;
    byCount.fraction = 0.5;
    byCount.updatesPerSecond = 1234.4;
    byCount.secondsLeft = 4.2;
    // The bar is 24 cells wide: a fraction of 0.5 gives 12 equals signs, then the arrow.
    EXPECT_EQ(progressLine(byCount), "[============>           ]  50%  5000/10000 updates  1234 updates/s  0:04 left");

    Progress byTime;
    byTime.updatesDone = 800;
    byTime.simulatedTime = 25;
    byTime.untilTime = 100;
    byTime.fraction = 0.25;
    byTime.updatesPerSecond = 99.6;
    // 3725 seconds are 3600 + 2 * 60 + 5, shown as 1:02:05; hours appear once there are some.
    byTime.secondsLeft = 3725;
    EXPECT_EQ(progressLine(byTime), "[======>                 ]  25%  time 25/100  800 updates  100 updates/s  1:02:05 left");

    // Unknown time left and an absurd fraction keep the line sane.
    Progress odd;
    // secondsLeft keeps its default here, and the line then ends after the rate.
    odd.fraction = std::numeric_limits<double>::quiet_NaN();
    odd.updatesTotal = 7;
    EXPECT_EQ(progressLine(odd), "[>                       ]   0%  0/7 updates  0 updates/s");
}

} // namespace
