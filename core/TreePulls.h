#pragma once

/// The pulls on one group of bodies in a walk of the gravity tree, in flat
/// arrays for the loops that each instruction set compiles
/// (TreePullsImpl.inc). Sums are of m / r and its gradient, without G.
struct TreePulls {
    /// Bodies of the group, a whole number of kTreeLanes blocks (the caller
    /// fills the last block up with copies of a body and drops their results).
    int lanes;
    const double* x;
    const double* y;
    /// Zeroed by the caller; the pulls are added in the order of the lists.
    double* sumX;
    double* sumY;
    double* sumPotential;
    /// Cells that pull as a whole: their numbers in `expansions`,
    /// kTreeCellStride each (TreeExpansion).
    int cellCount;
    const int* cells;
    const double* expansions;
    /// Bodies that pull one by one: runs [runs[2k], runs[2k + 1]) of the
    /// bodies' arrays.
    int runCount;
    const int* runs;
    const double* bodyX;
    const double* bodyY;
    const double* bodyMass;
    /// Squared distance at or below which a body pulls nothing.
    double nearest2;
};

/// The bodies of a group are taken in blocks of this many, the widest vector.
constexpr int kTreeLanes = 8;

/// Where a cell's numbers stand among its kTreeCellStride: its centre of
/// mass, its mass, then the moments Σ m s s, Σ m s s s and Σ m s s s s about
/// that centre (s from it to a body), component by component.
enum TreeExpansion {
    kCentreX, kCentreY, kMass,
    kQxx, kQxy, kQyy,
    kOxxx, kOxxy, kOxyy, kOyyy,
    kHxxxx, kHxxxy, kHxxyy, kHxyyy, kHyyyy,
    kTreeCellStride = 16, // one spare, so a cell fills two cache lines
};

using TreePullsLoop = void (*)(const TreePulls&);

/// The loops for the instruction set that the pair loops use (PairPath): the
/// widest the processor runs unless a test or benchmark chose another. Every
/// choice gives the same bits.
TreePullsLoop treePullsLoop();
