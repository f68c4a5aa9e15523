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

/// Where a cell's numbers stand among its kTreeCellStride: its centre of mass
/// and mass, then its moments about that centre in complex form, s being the
/// way from it to a body as a complex number and the sums over its bodies:
/// b2 = Σ m |s|² / 4 (also times 3), c4 = 9 Σ m |s|⁴ / 64, a2 = 3 Σ m s² / 4,
/// b3 = 3 Σ m |s|² s / 8, a3 = 5 Σ m s³ / 8, b4 = 5 Σ m |s|² s² / 16 and
/// a4 = 35 Σ m s⁴ / 64 (real and imaginary parts): the Legendre terms of
/// orders 2 to 4, each split by its harmonics in the plane.
enum TreeExpansion {
    kCentreX, kCentreY, kMass,
    kB2, kB2Times3, kC4,
    kA2x, kA2y, kB3x, kB3y, kA3x, kA3y, kB4x, kB4y, kA4x, kA4y,
    kTreeCellStride, // 16: a cell fills two cache lines
};

using TreePullsLoop = void (*)(const TreePulls&);

/// The loops for the instruction set that the pair loops use (PairPath): the
/// widest the processor runs unless a test or benchmark chose another. Every
/// choice gives the same bits.
TreePullsLoop treePullsLoop();
