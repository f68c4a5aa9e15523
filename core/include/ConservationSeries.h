#pragma once

#include "Measurements.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

class World;

/// What the conservation graph plots, each against the elapsed time.
enum class GraphChannel {
    /// |E - E0| / |E0|; |E - E0| itself when E0 is 0 (see energyErrorIsRelative).
    EnergyError,
    /// |P - P0|: the length of the change of the total momentum vector. An
    /// absolute value, because P0 is often zero (a world at rest as a whole).
    MomentumChange,
    /// The number of bodies.
    Bodies,
};
constexpr int kGraphChannels = 3;

/// A channel's lowest or highest value within a bucket and when it was taken.
struct SeriesExtreme {
    double value;
    double time;
};

/// One or more consecutive samples folded together.
struct SeriesBucket {
    /// The newest sample of the span: the bucket's row in the table, a real
    /// moment with every column from the same update.
    Measurements last;
    int samples = 0;
    /// Per channel, the lowest and highest finite value; NaN values (with
    /// time NaN) when no sample of the span had a finite one.
    std::array<SeriesExtreme, kGraphChannels> low;
    std::array<SeriesExtreme, kGraphChannels> high;
    /// Samples of the span whose energy or momentum was not finite.
    int nonFinite = 0;
};

/// The measurements of one run of the clock, since a start sample, kept in a
/// bounded number of buckets for the conservation graph and its table.
///
/// Every sample costs what the clock has already computed (the energy of the
/// last update's check) and two passes over the bodies (momentum, centre of
/// mass); never one over the pairs. When the buckets are all in use, each two
/// neighbours are folded into one, keeping the lowest and highest value of
/// every channel, and from then on a bucket takes twice as many samples: the
/// spacing stays even, the extremes stay, and hours of simulated time take no
/// more memory than a minute.
class ConservationSeries {
public:
    static constexpr std::size_t kDefaultCapacity = 2048;

    /// `capacity` buckets at most (raised to an even number of at least 2).
    explicit ConservationSeries(std::size_t capacity = kDefaultCapacity);

    /// Forgets everything, the start sample too.
    void clear();
    bool started() const { return hasStart; }
    /// Takes `world` as it stands as the start: update 0, its energy `energy`
    /// (World::getEnergy(), which the caller computes once), its momentum and
    /// its bodies. Forgets any earlier samples.
    void start(const World& world, double energy);
    /// One sample of `world` after `updates` more updates, with the energy the
    /// last update's check computed (World::energyAfterUpdate). Starts from
    /// that sample when nothing started yet.
    void record(const World& world, int updates);
    /// One sample as measured; the start row must be there.
    void record(const Measurements& sample);
    /// Forgets the samples taken after `update`, as when a run goes back
    /// there. A span that reaches past it goes whole, its earlier samples
    /// with it: the caller records the moment itself again.
    void cutAfter(long long update);

    const Measurements& startRow() const { return start_; }
    const std::vector<SeriesBucket>& buckets() const { return buckets_; }
    std::size_t capacity() const { return capacity_; }
    /// How many samples a full bucket holds now: 1, doubled at each folding.
    long long samplesPerBucket() const { return perBucket; }
    /// Samples whose energy or momentum was not finite: kept in the table,
    /// left out of the plot.
    long long nonFiniteSamples() const { return nonFinite; }
    /// False when E0 is 0, so the energy channel is |E - E0| rather than relative.
    bool energyErrorIsRelative() const { return start_.energy != 0.0; }

    /// What `channel` plots for `sample`, measured from the start row; NaN or
    /// infinite when the sample or the start is.
    double value(GraphChannel channel, const Measurements& sample) const;

    /// The table with the runner's columns: a header line, the start row, then
    /// one row per bucket (its newest sample), each ended by "\n".
    std::string csvText() const;

private:
    void fold();

    std::size_t capacity_;
    bool hasStart = false;
    Measurements start_;
    std::vector<SeriesBucket> buckets_;
    long long perBucket = 1;
    long long nonFinite = 0;
};
