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

/// Centres this close or closer exert no force and hold no potential energy:
/// the kernels' copy of the vector guard of the object loops (the two are
/// checked equal where both are visible).
constexpr double kNearestPair = 1e-6;

// When World gathers, and when it hands a pass to its object loops instead.
// Each hand-over exists because the flat arrays keep only x and y, or because
// the loops' order of pairs would show in the result; both paths must give the
// same bits in every case.
//
// All passes: the automatic choice gathers worlds of kFewestGathered bodies or
//   more (dead ones counted); a forced path gathers at every size. Only bodies
//   with `alive` set are gathered, except for the potential energy.
// Step bounds (update): hand over when an alive body has position.z or
//   velocity.z other than +-0, or when the least time scale is zero (its sign
//   depends on which pair gave it first). Candidates that are not finite are
//   passed over on both paths.
// Gravity: hand over when an alive body has position.z other than +-0 or a
//   worldForce.z of -0 (the loops' +0 would turn it into +0), and afterwards,
//   with nothing written, when any summed force is not finite (an infinite
//   factor times the zero third component is NaN in the loops). Pairs at most
//   kNearestPair apart, or at a distance that is NaN, are skipped.
// Potential energy: every body of the list, alive or not; hand over when one has
//   position.z other than +-0. Pairs at most kNearestPair apart are skipped; a
//   NaN distance still counts. The kinetic energy always sums over the bodies.
// Contacts: hand over when an alive body has position.z or lastPosition.z other
//   than +-0. Merges run on the bodies; when one moves the survivor off the
//   plane, the object loop resumes with the pair after it. Without `resolve`
//   the scan ends at the first contact.

/// The pair loops over flat arrays that one instruction set provides.
struct PairKernels {
    /// Adds the gravity of every pair i < j to ax, ay in the order of the object
    /// loop: body k first gets -F(j, k) for j < k, then F(k, j) for j > k.
    /// `rows` is scratch of 4 * padded doubles.
    void (*gravity)(int n, int padded, const double* px, const double* py, const double* mass,
        double g, double* ax, double* ay, double* rows);
    /// The same additions over the rows [rowBegin, rowEnd) and the columns
    /// [columnBegin, columnEnd) (columnBegin a multiple of kPairLanes), for
    /// threads that share the pass out. Each pair adds -F to its column's total
    /// in columnX, columnY (indexed column - columnBegin), rows in order. Each
    /// row's terms are summed in column order onto its sum so far, from fromX,
    /// fromY (indexed row - rowBegin) for rows above the columns, or, when
    /// fromX is null, from the row's own column total; the sums go to toX, toY
    /// (indexed row - rowBegin). `rows` is scratch of 4 * (columnEnd -
    /// columnBegin) doubles.
    void (*gravityRange)(int rowBegin, int rowEnd, int columnBegin, int columnEnd, const double* px,
        const double* py, const double* mass, double g, double* columnX, double* columnY, const double* fromX,
        const double* fromY, double* toX, double* toY, double* rows);
    /// Sum over pairs i < j more than kNearestPair apart, in row order, of
    /// (g * m_i) * m_j / distance.
    double (*potential)(int n, int padded, const double* px, const double* py, const double* mass,
        double g);
    /// The least finite squared distance over squared relative speed, and the
    /// least finite distance over mutual acceleration, of the pairs i < j with i
    /// in [rowBegin, rowEnd) (+inf when none).
    void (*stepBounds)(int rowBegin, int rowEnd, int n, int padded, const double* px, const double* py,
        const double* vx, const double* vy, const double* mass, double g, double* leastTimeRatio,
        double* leastFallTime);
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
