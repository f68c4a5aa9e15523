#pragma once

#include "Vector.h"

#include <cstddef>
#include <deque>
#include <vector>

/// Kepler's second law made visible: the area the line from a primary to a
/// body sweeps, cut into wedges of equal time, a twelfth of a period each.
/// Fed with the body's offset and velocity relative to the primary at moments
/// of a run; between two moments the path is the cubic that matches both
/// (Hermite), so a wedge ends exactly at its time and its area is that of the
/// curve, not of the chords, whatever the spacing of the moments.
class SweptAreas {
public:
    static constexpr int kWedgesPerPeriod = 12;
    /// Points of a wedge's rim beyond which every other one is dropped: the
    /// picture keeps its shape, the memory its bound.
    static constexpr std::size_t kMaxRimPoints = 1024;

    struct Sample {
        double time = 0.0;
        Vector offset;   ///< body − primary
        Vector velocity; ///< body − primary
    };

    struct Wedge {
        /// Counted from 0 at the start; even and odd wedges take the two shades.
        long long number = 0;
        double startTime = 0.0;
        /// Area swept so far: positive counter-clockwise.
        double area = 0.0;
        /// The body's offsets from the primary along the rim, from the
        /// wedge's start on; the wedge is the fan from the primary over them.
        std::vector<Vector> rim;
        bool complete = false;
    };

    /// Starts afresh at `first`, wedges of `period` / 12; without a positive
    /// finite period nothing is swept.
    void start(double period, const Sample& first);
    /// Sweeps on to `sample`; a moment not later than the last is passed over.
    void add(const Sample& sample);
    void clear();

    bool started() const { return sweeping; }
    /// The newest wedges, oldest first: at most a period's worth, the one
    /// being swept last.
    const std::deque<Wedge>& wedges() const { return kept; }
    /// Changes with every change of what wedges() holds.
    std::size_t changes() const { return changeCount; }

private:
    void beginWedge(long long number, const Vector& offset);
    double boundary(long long number) const;

    bool sweeping = false;
    double startTime = 0.0;
    double wedgeTime = 0.0;
    Sample last;
    std::deque<Wedge> kept;
    std::size_t changeCount = 0;
};
