#pragma once

#include "PairPath.h"

/// Pair loops over bodies gathered into flat arrays. Each kernel keeps the order
/// of additions of the object loops of World exactly, so both give the same bits;
/// they differ only in how many pairs one instruction handles.
///
/// Arrays hold `n` bodies and are readable up to `padded` entries (padded is n
/// rounded up to kPairLanes); past n the positions are NaN and the rest may hold
/// anything.

/// Widest vector any kernel uses, in doubles.
constexpr int kPairLanes = 8;

/// The pair loops over flat arrays that one instruction set provides.
struct PairKernels {
    /// Adds the gravity of every pair i < j to ax, ay in the order of the object
    /// loop: body k first gets -F(j, k) for j < k, then F(k, j) for j > k.
    /// `rows` is scratch of 4 * padded doubles.
    void (*gravity)(int n, int padded, const double* px, const double* py, const double* mass,
        double g, double* ax, double* ay, double* rows);
    /// Sum over pairs i < j, in row order, of (g * m_i) * m_j / distance.
    double (*potential)(int n, int padded, const double* px, const double* py, const double* mass,
        double g);
    /// The least finite squared distance over squared relative speed, and the
    /// least finite distance over mutual acceleration, of all pairs (+inf when none).
    void (*stepBounds)(int n, int padded, const double* px, const double* py, const double* vx,
        const double* vy, const double* mass, double g, double* leastTimeRatio, double* leastFallTime);
    /// The first j >= from (j > i) such that bodies i and j touch now or touched
    /// on their paths from lx, ly; -1 when none. Bodies with alive[j] == 0 are
    /// skipped, and alive must be 0 from n to padded.
    int (*firstContact)(int i, int from, int n, int padded, const double* px, const double* py,
        const double* lx, const double* ly, const double* radius, const double* alive);
};

/// The kernels for a world of `count` bodies, or null when the object loops
/// should run.
const PairKernels* pairKernelsFor(int count);

/// n rounded up to whole vectors.
inline int paddedCount(int n)
{
    return (n + kPairLanes - 1) / kPairLanes * kPairLanes;
}
