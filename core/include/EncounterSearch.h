#pragma once

#include "QuadCells.h"

#include <vector>

/// The shortest time scale of any pair of bodies, as the step rule of
/// World::update() takes it: the least, over pairs, of sqrt(D / V) (the time
/// to cover their distance at their relative speed) and sqrt(D) / ((mA + mB) G
/// / D) (the distance over their mutual acceleration), D being the squared
/// distance and V the squared relative speed, and a candidate that is not
/// finite never counting. Each candidate is computed as the loop over all
/// pairs computes it, so the least is that loop's to the bit.
///
/// A quadtree skips the cells whose nearest body could not beat the least
/// found so far, given the box of their positions and velocities and their
/// largest mass: near-linear for the worlds one steps. That bound holds for G
/// and masses of 0 or more; otherwise every pair is visited.
class EncounterSearch {
public:
    void build(int n, const double* x, const double* y, const double* vx, const double* vy, const double* mass,
        double g);

    /// How many groups of bodies the search goes through (bodies not at a
    /// finite place give no finite candidate and are in none).
    int groupCount() const { return static_cast<int>(groups.size()); }

    /// The least of `h` and the candidates of every pair whose earlier body,
    /// in the search's order, is in one of the groups [first, last). Parts of
    /// [0, groupCount()) searched apart and joined with the lesser give the whole.
    double least(int first, int last, double h) const;

private:
    struct Bounds {
        double minX, minY, maxX, maxY; // positions
        double minVx, minVy, maxVx, maxVy; // velocities
        double heaviest;
    };
    int size() const { return static_cast<int>(quad.order.size()); }
    int groupCell(const QuadCell& group) const { return static_cast<int>(&group - quad.cells.data()); }
    double leastBySearch(const QuadCell& group, double h, std::vector<int>& stack) const;
    double leastOfAll(const QuadCell& group, double h) const;
    void visit(const QuadCell& group, const QuadCell& cell, double& h, std::vector<int>& stack) const;
    void candidates(int a, int b, double& h) const;

    QuadCells quad;
    std::vector<double> sx, sy, svx, svy, smass; // in the order of quad.order
    std::vector<Bounds> bounds; // one per cell
    std::vector<int> groups; // the leaves, in order
    double g = 0.0;
    bool bounded = true; // G and every mass at 0 or more
};
