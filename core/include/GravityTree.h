#pragma once

#include "QuadCells.h"

#include <cstddef>
#include <vector>

/// A Barnes–Hut quadtree over point masses in the plane: the gravity of all
/// masses on each, at a cost near n log n instead of n², to a precision set by
/// the opening angle θ.
///
/// A cell of the tree pulls as a whole, through its mass and its moments up to
/// the fourth order about its centre of mass, when it is far enough from the
/// bodies it pulls: farther than size / θ + offset, where size is the longer
/// side of the box around its bodies and offset the distance of its centre of
/// mass from that box's centre (so a lopsided cell is opened sooner).
/// Otherwise it is opened, down to single bodies, which pull as in the direct
/// sum: pairs at most kTreeNearestPair apart not at all. θ = 0 opens every
/// cell: the direct sum, in the tree's order.
///
/// Bodies are walked in groups, each a cell of a few dozen bodies that shares
/// one list of what pulls it, so the decision to open a cell is taken for the
/// nearest point of the group's box. A group's results depend only on the
/// tree, so a walk split over threads gives the same bits as one in a row.
///
/// A body whose position is not finite is left out: it neither pulls nor is
/// pulled (its results are 0). Cells whose masses differ in sign, or whose
/// moments are not finite, are always opened.
class GravityTree {
public:
    /// Builds the tree over the n bodies at (x[k], y[k]) of mass mass[k] for
    /// opening angle theta (0 or more; the cells' test holds for theta below
    /// √2 only). The arrays are copied.
    void build(int n, const double* x, const double* y, const double* mass, double theta);

    /// How many groups the walk of the last build has; walking groups
    /// [0, groupCount()) covers every body once.
    int groupCount() const { return static_cast<int>(groups.size()); }

    /// For every body k of groups [first, last): its acceleration (ax[k], ay[k])
    /// by the gravity of all others with constant g, and, when `potential` is
    /// not null, its potential -g Σ m / r there (the potential energy of all
    /// pairs is half of Σ mass[k] * potential[k]). Arrays are indexed as at
    /// build(); the walk that starts at group 0 also writes the 0s of the bodies
    /// left out.
    void walkGroups(int first, int last, double g, double* ax, double* ay, double* potential) const;

    /// walkGroups over every group, on this thread.
    void walk(double g, double* ax, double* ay, double* potential) const;

    /// How many cells and single bodies pull the bodies of group `group`,
    /// summed over its bodies: the work of its walk, for benchmarks.
    struct Interactions {
        long long cells = 0;
        long long bodies = 0;
    };
    Interactions interactionsOf(int group) const;

private:
    // When a cell pulls as a whole: what the walk tests, kept apart from the
    // expansions so that a walk down the tree reads few cache lines.
    struct Opening {
        double centreX, centreY; // centre of mass
        // Squared distance beyond which the cell pulls as a whole; +inf when it
        // must always be opened.
        double acceptDistance2;
        bool massless; // every mass exactly 0: pulls nothing
    };
    // What the build needs of a cell besides its expansion.
    struct Extent {
        double minX, minY, maxX, maxY; // box around its bodies
        bool positive, negative; // some mass above 0, some below
    };
    struct PullList;

    double* expansionOf(int cell) { return expansions.data() + static_cast<std::size_t>(cell) * kExpansionSize; }
    void setPull(int cell, double theta);
    void setLeafPull(int cell, bool& massless);
    void setParentPull(int cell, bool& massless);
    void collectPulls(int group, PullList& pulls) const;

    // Centre of mass, mass and moments of a cell, laid out as the pull loops read them.
    static constexpr int kExpansionSize = 16;

    QuadCells quad;
    // Positions and masses in the order of quad.order.
    std::vector<double> sx, sy, smass;
    std::vector<double> expansions; // kExpansionSize per cell of quad
    std::vector<Opening> openings; // one per cell of quad
    std::vector<Extent> extents; // one per cell of quad
    std::vector<int> groups;
};

/// Bodies this close or closer exert no force on each other and hold no
/// potential energy, as in the direct sum.
constexpr double kTreeNearestPair = 1e-6;
