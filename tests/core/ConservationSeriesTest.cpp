// The conservation graph's series: its values against the world's own
// measurements, the folding that bounds it, and its table.
#include "BodyBuilder.h"
#include "Clock.h"
#include "ConservationSeries.h"
#include "World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

/// A sample whose energy is `energy` at time `time`, everything else at rest.
Measurements sample(long long update, double time, double energy, int bodies = 3)
{
    Measurements m;
    m.update = update;
    m.time = time;
    m.energy = energy;
    m.bodies = bodies;
    return m;
}

/// The highest value of `channel` over every bucket, with its time.
SeriesExtreme highest(const ConservationSeries& series, GraphChannel channel)
{
    SeriesExtreme best{-1.0, kNaN};
    for (const SeriesBucket& b : series.buckets())
        if (b.high[int(channel)].value > best.value)
            best = b.high[int(channel)];
    return best;
}

SeriesExtreme lowest(const ConservationSeries& series, GraphChannel channel)
{
    SeriesExtreme best{1e300, kNaN};
    for (const SeriesBucket& b : series.buckets())
        if (b.low[int(channel)].value < best.value)
            best = b.low[int(channel)];
    return best;
}

} // namespace

TEST(ConservationSeries, SamplesAgreeWithTheWorldsOwnMeasurements)
{
    // A binary with a light planet on an eccentric orbit: the energy error moves.
    World world;
    addBody(world, Vector(-1, 0, 0), Vector(0, -0.7, 0), 1.0, 0.05);
    addBody(world, Vector(1, 0, 0), Vector(0, 0.7, 0), 1.0, 0.05);
    addBody(world, Vector(0, 6, 0), Vector(0.5, 0.1, 0), 1e-3, 0.01);
    const double e0 = world.getEnergy();
    const Vector p0 = world.getMomentum();
    ConservationSeries series;
    series.start(world, e0);

    long long updates = 0;
    for (int tick = 1; tick <= 300; ++tick) {
        clockTick(world, 2.0);
        series.record(world, 2);
        updates += 2;
        if (tick % 50 != 0)
            continue;
        SCOPED_TRACE(tick);
        const Measurements& row = series.buckets().back().last;
        const double energy = world.getEnergy();
        const Vector p = world.getMomentum();
        EXPECT_EQ(row.update, updates);
        EXPECT_EQ(row.time, world.elapsedTime);
        // The clock's own energy check and a fresh pass give the same bits.
        EXPECT_EQ(row.energy, energy);
        EXPECT_EQ(series.value(GraphChannel::EnergyError, row), std::fabs(energy - e0) / std::fabs(e0));
        EXPECT_EQ(series.value(GraphChannel::MomentumChange, row), std::hypot(p.x - p0.x, p.y - p0.y));
        EXPECT_EQ(series.value(GraphChannel::Bodies, row), 3);
        EXPECT_EQ(row.momentumX, p.x);
        EXPECT_EQ(row.centerOfMassY, world.getCenterOfMass().y);
    }
    // The error is neither zero nor gross: the graph has something to show.
    const double worst = highest(series, GraphChannel::EnergyError).value;
    EXPECT_GT(worst, 0.0);
    EXPECT_LT(worst, 1e-3);
}

TEST(ConservationSeries, AMergeIsAStepInTheBodyCount)
{
    // Two bodies falling head on merge within a few updates; momentum survives.
    World world;
    addBody(world, Vector(-3, 0, 0), Vector(1, 0, 0), 1.0, 0.5);
    addBody(world, Vector(3, 0, 0), Vector(-0.5, 0, 0), 2.0, 0.5);
    ConservationSeries series;
    series.start(world, world.getEnergy());
    for (int tick = 0; tick < 200; ++tick) {
        clockTick(world, 1.0);
        series.record(world, 1);
    }
    ASSERT_EQ(world.bodies->getElements(), 1);
    std::vector<int> counts;
    for (const SeriesBucket& b : series.buckets())
        counts.push_back(int(b.last.bodies));
    EXPECT_EQ(counts.front(), 2);
    EXPECT_EQ(counts.back(), 1);
    // One step down, never back up.
    int steps = 0;
    for (std::size_t i = 1; i < counts.size(); ++i) {
        EXPECT_LE(counts[i], counts[i - 1]);
        steps += counts[i] != counts[i - 1];
    }
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(series.buckets().back().last.merges, 1);
    EXPECT_LT(highest(series, GraphChannel::MomentumChange).value, 1e-12);
}

TEST(ConservationSeries, FoldingBoundsTheBucketsAndKeepsTheExtremes)
{
    struct Case {
        const char* name;
        int samples;
        int spikeAt;
        int dipAt;
    };
    const Case cases[] = {
        {"extremes at the very start", 1000, 1, 2},
        {"extremes in the middle", 1000, 517, 518},
        {"extremes in the newest sample and one before", 1000, 1000, 999},
        {"exactly one folding", 9, 4, 9},
        {"hours of ticks", 200000, 123457, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConservationSeries series(8);
        series.start(World(), -1.0);
        for (int i = 1; i <= c.samples; ++i) {
            // Noise about 1e-9 of the energy, one spike up and one dip to exactness.
            double energy = -1.0 + 1e-9 * (1 + (i % 7));
            if (i == c.spikeAt)
                energy = -1.0 + 1e-3;
            if (i == c.dipAt)
                energy = -1.0;
            series.record(sample(i, 0.5 * i, energy));
        }
        EXPECT_LE(series.buckets().size(), 8u);
        EXPECT_GE(series.buckets().size(), 4u);
        long long total = 0;
        for (const SeriesBucket& b : series.buckets())
            total += b.samples;
        EXPECT_EQ(total, c.samples);
        const SeriesExtreme high = highest(series, GraphChannel::EnergyError);
        EXPECT_DOUBLE_EQ(high.value, 1e-3);
        EXPECT_EQ(high.time, 0.5 * c.spikeAt);
        const SeriesExtreme low = lowest(series, GraphChannel::EnergyError);
        EXPECT_EQ(low.value, 0.0);
        EXPECT_EQ(low.time, 0.5 * c.dipAt);
        // The newest sample stays the last row, the start the first.
        EXPECT_EQ(series.buckets().back().last.update, c.samples);
        EXPECT_EQ(series.startRow().update, 0);
    }
}

TEST(ConservationSeries, ZeroStartEnergyAndValuesThatAreNotFinite)
{
    ConservationSeries series(4);
    series.start(World(), 0.0);
    // E0 = 0: no relative error exists, the absolute change is plotted.
    EXPECT_FALSE(series.energyErrorIsRelative());
    series.record(sample(1, 1.0, 0.25));
    EXPECT_EQ(series.value(GraphChannel::EnergyError, series.buckets().back().last), 0.25);

    // Not finite: counted, kept in the table, never an extreme of the plot.
    series.record(sample(2, 2.0, kNaN));
    Measurements runaway = sample(3, 3.0, 0.5);
    runaway.momentumX = std::numeric_limits<double>::infinity();
    series.record(runaway);
    for (int i = 4; i <= 12; ++i)
        series.record(sample(i, i, 0.125));
    EXPECT_EQ(series.nonFiniteSamples(), 2);
    for (const SeriesBucket& b : series.buckets()) {
        for (int c = 0; c < kGraphChannels; ++c) {
            EXPECT_FALSE(std::isnan(b.low[c].value)) << "channel " << c;
            EXPECT_TRUE(std::isfinite(b.high[c].value)) << "channel " << c;
        }
    }
    EXPECT_EQ(highest(series, GraphChannel::EnergyError).value, 0.5);
    EXPECT_EQ(highest(series, GraphChannel::MomentumChange).value, 0.0);

    // A span with no finite value at all has no extremes to draw.
    ConservationSeries broken(4);
    broken.start(World(), -1.0);
    broken.record(sample(1, 1.0, kNaN));
    EXPECT_TRUE(std::isnan(broken.buckets().back().high[int(GraphChannel::EnergyError)].value));
}

TEST(ConservationSeries, TableHasTheRunnersColumnsAndOneRowPerBucket)
{
    ConservationSeries series(4);
    EXPECT_EQ(series.csvText(), csvHeader() + "\n");

    World world;
    addBody(world, Vector(0, 0, 0), Vector(0, 0, 0), 1.0, 0.1);
    addBody(world, Vector(4, 0, 0), Vector(0, 0.5, 0), 1.0, 0.1);
    series.start(world, world.getEnergy());
    for (int tick = 0; tick < 9; ++tick) {
        clockTick(world, 1.0);
        series.record(world, 1);
    }
    const std::vector<std::string> rows = lines(series.csvText());
    ASSERT_EQ(rows.size(), 2 + series.buckets().size());
    EXPECT_EQ(rows[0], csvHeader());
    EXPECT_EQ(rows[1], csvRow(series.startRow()));
    EXPECT_EQ(rows[1].substr(0, 2), "0,");
    EXPECT_EQ(rows.back(), csvRow(series.buckets().back().last));
    EXPECT_EQ(rows.back().substr(0, 2), "9,");
    // Relative error column as the runner writes it: signed, zero at the start.
    EXPECT_EQ(series.startRow().relativeEnergyError, 0.0);
}

TEST(ConservationSeries, CuttingForgetsTheSamplesAfterAnUpdateAndRecordsOnFromThere)
{
    ConservationSeries series(8);
    series.start(World(), -1.0);
    for (int i = 1; i <= 40; ++i)
        series.record(sample(i, 0.5 * i, i == 30 ? kNaN : -1.0 + 1e-6 * i));
    ASSERT_EQ(series.samplesPerBucket(), 8);
    ASSERT_EQ(series.nonFiniteSamples(), 1);

    // Update 27 lies within the span of 25 to 32: the span goes whole, the
    // non-finite sample at 30 with it.
    series.cutAfter(27);
    ASSERT_FALSE(series.buckets().empty());
    EXPECT_EQ(series.buckets().back().last.update, 24);
    EXPECT_EQ(series.nonFiniteSamples(), 0);
    EXPECT_EQ(highest(series, GraphChannel::EnergyError).time, 0.5 * 24);

    series.record(sample(27, 13.5, -1.0 + 1e-3));
    EXPECT_EQ(series.buckets().back().last.update, 27);
    EXPECT_EQ(highest(series, GraphChannel::EnergyError).time, 13.5);

    series.cutAfter(0);
    EXPECT_TRUE(series.buckets().empty());
    EXPECT_TRUE(series.started());
}
