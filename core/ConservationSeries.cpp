/*
 * Keeps a run's measurements in a bounded list of buckets, each with its last sample and the
 * finite extremes of its span. record() fills the newest bucket up to perBucket samples and then
 * opens another; when the list is full, fold() merges neighbours, so a long run loses resolution
 * but not its extremes. The start sample is held apart, as the reference that value() measures
 * changes from.
 */
#include "ConservationSeries.h"

#include "World.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr SeriesExtreme kNoValue{kNaN, kNaN};

// NaN never wins, so a span keeps its finite extremes.
SeriesExtreme lower(const SeriesExtreme& a, const SeriesExtreme& b)
{
    if (!std::isfinite(b.value))
        return a;
    return !std::isfinite(a.value) || b.value < a.value ? b : a;
}

SeriesExtreme higher(const SeriesExtreme& a, const SeriesExtreme& b)
{
    if (!std::isfinite(b.value))
        return a;
    return !std::isfinite(a.value) || b.value > a.value ? b : a;
}

} // namespace

// Rounded up to an even number of at least 2, so that fold() leaves no bucket without a partner: 5
// becomes 6.
ConservationSeries::ConservationSeries(std::size_t capacity)
    : capacity_(capacity < 2 ? 2 : capacity + capacity % 2)
{
    buckets_.reserve(capacity_);
}

void ConservationSeries::clear()
{
    hasStart = false;
    start_ = Measurements();
    buckets_.clear();
    perBucket = 1;
    nonFinite = 0;
}

void ConservationSeries::start(const World& world, double energy)
{
    clear();
    const int bodies = world.bodies->getElements();
    start_ = measure(world, 0, energy, energy, bodies);
    hasStart = true;
}

void ConservationSeries::record(const World& world, int updates)
{
    // Without a start, this call only sets the reference, at update 0.
    if (!hasStart) {
        start(world, world.energyAfterUpdate);
        return;
    }
    // The count goes on from the newest bucket, so after cutAfter() it resumes at what was kept.
    const long long update = (buckets_.empty() ? 0 : buckets_.back().last.update) + updates;
    record(measure(world, update, world.energyAfterUpdate, start_.energy, start_.bodies));
}

void ConservationSeries::record(const Measurements& sample)
{
    SeriesBucket one;
    one.last = sample;
    one.samples = 1;
    bool finite = true;
    for (int c = 0; c < kGraphChannels; ++c) {
        const double v = value(static_cast<GraphChannel>(c), sample);
        finite = finite && std::isfinite(v);
        one.low[c] = one.high[c] = std::isfinite(v) ? SeriesExtreme{v, sample.time} : kNoValue;
    }
    // A sample counts once, however many of its channels are not finite.
    if (!finite) {
        ++nonFinite;
        one.nonFinite = 1;
    }

    if (!buckets_.empty() && buckets_.back().samples < perBucket) {
        SeriesBucket& into = buckets_.back();
        into.last = sample;
        ++into.samples;
        into.nonFinite += one.nonFinite;
        for (int c = 0; c < kGraphChannels; ++c) {
            into.low[c] = lower(into.low[c], one.low[c]);
            into.high[c] = higher(into.high[c], one.high[c]);
        }
        return;
    }
    // With a capacity of 4, the fifth sample folds four buckets of 1 into two of 2, then opens a
    // third that takes 2.
    if (buckets_.size() == capacity_)
        fold();
    buckets_.push_back(one);
}

void ConservationSeries::fold()
{
    // Each two neighbours become one: the newer one's row, both spans' extremes.
    const std::size_t half = buckets_.size() / 2;
    // Merging in place works because slot i is never ahead of 2i, so no bucket is overwritten
    // before it is read.
    for (std::size_t i = 0; i < half; ++i) {
        const SeriesBucket& a = buckets_[2 * i];
        const SeriesBucket& b = buckets_[2 * i + 1];
        SeriesBucket merged = b;
        merged.samples = a.samples + b.samples;
        merged.nonFinite = a.nonFinite + b.nonFinite;
        for (int c = 0; c < kGraphChannels; ++c) {
            merged.low[c] = lower(a.low[c], b.low[c]);
            merged.high[c] = higher(a.high[c], b.high[c]);
        }
        buckets_[i] = merged;
    }
    buckets_.resize(half);
    perBucket *= 2;
}

void ConservationSeries::cutAfter(long long update)
{
    // Whole buckets go: one covering updates 5 to 8 is dropped by a cut after 6.
    while (!buckets_.empty() && buckets_.back().last.update > update) {
        nonFinite -= buckets_.back().nonFinite;
        buckets_.pop_back();
    }
}

double ConservationSeries::value(GraphChannel channel, const Measurements& sample) const
{
    switch (channel) {
    case GraphChannel::EnergyError: {
        const double change = std::fabs(sample.energy - start_.energy);
        return energyErrorIsRelative() ? change / std::fabs(start_.energy) : change;
    }
    case GraphChannel::MomentumChange:
        return std::hypot(sample.momentumX - start_.momentumX, sample.momentumY - start_.momentumY);
    case GraphChannel::Bodies:
        return sample.bodies;
    }
    return kNaN;
}

std::string ConservationSeries::csvText() const
{
    std::string text = csvHeader() + '\n';
    if (!hasStart)
        return text;
    text += csvRow(start_) + '\n';
    for (const SeriesBucket& bucket : buckets_)
        text += csvRow(bucket.last) + '\n';
    return text;
}
