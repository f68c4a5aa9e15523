#include "GravityTree.h"

#include "TreePulls.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A cell of this many bodies or fewer is not split further...
constexpr int kLeafSize = 16;
// ...and one of this many or fewer is walked as a group, sharing one list of
// pulls. Larger groups share longer lists: this size gave the shortest walk of
// 100,000 bodies, and the least error.
constexpr int kGroupSize = 64;
// Each coordinate is cut into 2^32 steps of the bounding square: cells stop
// splitting at that depth, so bodies closer than that share a leaf however
// many they are.
constexpr int kKeyBits = 32;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The 32 bits of v on the even bits of the result.
std::uint64_t spreadBits(std::uint32_t v)
{
    std::uint64_t x = v;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
    x = (x | (x << 4)) & 0x0F0F0F0F0F0F0F0Full;
    x = (x | (x << 2)) & 0x3333333333333333ull;
    x = (x | (x << 1)) & 0x5555555555555555ull;
    return x;
}

// Where `value` falls among the 2^32 steps from `low` of a side whose half is
// `halfSpan`; halves keep the span finite however far apart the bodies are.
std::uint32_t quantise(double value, double low, double halfSpan)
{
    if (!(halfSpan > 0.0))
        return 0;
    const double step = (value * 0.5 - low * 0.5) / halfSpan * 4294967296.0;
    if (!(step > 0.0))
        return 0;
    if (step >= 4294967295.0)
        return 4294967295u;
    return static_cast<std::uint32_t>(step);
}

} // namespace

// What pulls one group: cells that pull as a whole, and leaves whose bodies
// pull one by one, both in the order of the walk.
struct GravityTree::PullList {
    std::vector<int> cells, leaves;
    std::vector<int> stack;
};

void GravityTree::build(int n, const double* x, const double* y, const double* mass, double theta)
{
    original.clear();
    leftOut.clear();
    for (int k = 0; k < n; ++k) {
        if (std::isfinite(x[k]) && std::isfinite(y[k]))
            original.push_back(k);
        else
            leftOut.push_back(k);
    }
    const int count = static_cast<int>(original.size());
    double minX = kInfinity, minY = kInfinity, maxX = -kInfinity, maxY = -kInfinity;
    for (int k : original) {
        minX = std::min(minX, x[k]);
        maxX = std::max(maxX, x[k]);
        minY = std::min(minY, y[k]);
        maxY = std::max(maxY, y[k]);
    }
    const double halfSpan = std::max(maxX * 0.5 - minX * 0.5, maxY * 0.5 - minY * 0.5);

    // Sorted along the Z-order curve, the bodies of every cell form one run.
    std::vector<std::pair<std::uint64_t, int>> order(count);
    for (int k = 0; k < count; ++k) {
        const int i = original[k];
        const std::uint64_t key
            = spreadBits(quantise(x[i], minX, halfSpan)) << 1 | spreadBits(quantise(y[i], minY, halfSpan));
        order[k] = {key, i};
    }
    std::sort(order.begin(), order.end());
    keys.resize(count);
    sx.resize(count);
    sy.resize(count);
    smass.resize(count);
    for (int k = 0; k < count; ++k) {
        const int i = order[k].second;
        keys[k] = order[k].first;
        original[k] = i;
        sx[k] = x[i];
        sy[k] = y[i];
        smass[k] = mass[i];
    }

    cells.clear();
    groups.clear();
    if (count == 0)
        return;
    cells.emplace_back();
    buildCell(0, 0, count, 0, theta);
    // A group is the first cell on the way down that is small enough.
    std::vector<int> stack = {0};
    while (!stack.empty()) {
        const Cell& cell = cells[stack.back()];
        const int index = stack.back();
        stack.pop_back();
        if (cell.count <= kGroupSize || cell.childCount == 0) {
            groups.push_back(index);
            continue;
        }
        for (int c = cell.childCount - 1; c >= 0; --c)
            stack.push_back(cell.firstChild + c);
    }
}

// Fills cell `index` with bodies [first, first + count), whose keys share
// their top 2 * depth bits, and builds its children after the cells there are.
void GravityTree::buildCell(int index, int first, int count, int depth, double theta)
{
    cells[index].first = first;
    cells[index].count = count;
    setExpansion(cells[index], theta);
    if (count <= kLeafSize)
        return;
    const auto begin = keys.begin() + first;
    const auto end = begin + count;
    for (; depth < kKeyBits; ++depth) {
        const int shift = 2 * (kKeyBits - 1 - depth);
        int bounds[5] = {first, 0, 0, 0, first + count};
        for (int q = 1; q < 4; ++q) {
            const auto at = std::partition_point(
                begin, end, [shift, q](std::uint64_t key) { return static_cast<int>((key >> shift) & 3u) < q; });
            bounds[q] = static_cast<int>(at - keys.begin());
        }
        int filled = 0;
        for (int q = 0; q < 4; ++q)
            filled += bounds[q + 1] > bounds[q] ? 1 : 0;
        // A quadrant that holds every body is no cell of its own: one level down.
        if (filled < 2)
            continue;
        const int firstChild = static_cast<int>(cells.size());
        cells.resize(cells.size() + filled);
        cells[index].firstChild = firstChild;
        cells[index].childCount = filled;
        int child = firstChild;
        for (int q = 0; q < 4; ++q) {
            if (bounds[q + 1] > bounds[q])
                buildCell(child++, bounds[q], bounds[q + 1] - bounds[q], depth + 1, theta);
        }
        return;
    }
}

// Straight from the cell's bodies: each body is visited once per cell that
// holds it, so the build costs n times the depth, well below the walk.
void GravityTree::setExpansion(Cell& cell, double theta) const
{
    const int first = cell.first;
    const int last = first + cell.count;
    double minX = kInfinity, minY = kInfinity, maxX = -kInfinity, maxY = -kInfinity;
    bool positive = false, negative = false;
    for (int k = first; k < last; ++k) {
        minX = std::min(minX, sx[k]);
        maxX = std::max(maxX, sx[k]);
        minY = std::min(minY, sy[k]);
        maxY = std::max(maxY, sy[k]);
        positive = positive || smass[k] > 0.0;
        negative = negative || smass[k] < 0.0;
    }
    cell.minX = minX;
    cell.minY = minY;
    cell.maxX = maxX;
    cell.maxY = maxY;
    bool nonzero = positive || negative;
    for (int k = first; k < last && !nonzero; ++k)
        nonzero = smass[k] != 0.0; // NaN
    cell.massless = !nonzero;

    // Taken from the box's centre, the sums lose less to cancellation.
    const double bx = minX * 0.5 + maxX * 0.5;
    const double by = minY * 0.5 + maxY * 0.5;
    double m = 0.0, mx = 0.0, my = 0.0;
    for (int k = first; k < last; ++k) {
        m += smass[k];
        mx += smass[k] * (sx[k] - bx);
        my += smass[k] * (sy[k] - by);
    }
    double* const e = cell.expansion;
    static_assert(sizeof cell.expansion == kTreeCellStride * sizeof(double), "a cell holds what the pull loops read");
    std::fill(e, e + kTreeCellStride, 0.0);
    e[kCentreX] = bx + mx / m;
    e[kCentreY] = by + my / m;
    e[kMass] = m;
    for (int k = first; k < last; ++k) {
        const double dx = sx[k] - e[kCentreX];
        const double dy = sy[k] - e[kCentreY];
        const double mxx = smass[k] * dx * dx;
        const double mxy = smass[k] * dx * dy;
        const double myy = smass[k] * dy * dy;
        e[kQxx] += mxx;
        e[kQxy] += mxy;
        e[kQyy] += myy;
        e[kOxxx] += mxx * dx;
        e[kOxxy] += mxx * dy;
        e[kOxyy] += mxy * dy;
        e[kOyyy] += myy * dy;
        e[kHxxxx] += mxx * dx * dx;
        e[kHxxxy] += mxx * dx * dy;
        e[kHxxyy] += mxx * dy * dy;
        e[kHxyyy] += mxy * dy * dy;
        e[kHyyyy] += myy * dy * dy;
    }
    bool finite = true;
    for (int k = 0; k < kTreeCellStride; ++k)
        finite = finite && std::isfinite(e[k]);

    // The expansion holds only where all masses pull the same way (their
    // centre then lies among them, and the cell's own bodies always open it).
    if ((positive && negative) || m == 0.0 || !finite || !(theta > 0.0)) {
        cell.acceptDistance2 = kInfinity;
        return;
    }
    const double size = std::max(maxX - minX, maxY - minY);
    const double offset = std::hypot(e[kCentreX] - bx, e[kCentreY] - by);
    const double reach = size / theta + offset;
    // Nearer than the direct sum lets two bodies pull, a cell is opened too.
    cell.acceptDistance2 = std::max(reach * reach, kTreeNearestPair * kTreeNearestPair);
}

void GravityTree::collectPulls(const Cell& group, PullList& pulls) const
{
    pulls.cells.clear();
    pulls.leaves.clear();
    pulls.stack.assign(1, 0);
    while (!pulls.stack.empty()) {
        const int index = pulls.stack.back();
        pulls.stack.pop_back();
        const Cell& cell = cells[index];
        if (cell.massless)
            continue;
        const double cx = cell.expansion[kCentreX];
        const double cy = cell.expansion[kCentreY];
        const double dx = std::max({group.minX - cx, cx - group.maxX, 0.0});
        const double dy = std::max({group.minY - cy, cy - group.maxY, 0.0});
        if (dx * dx + dy * dy > cell.acceptDistance2) {
            pulls.cells.push_back(index);
        } else if (cell.childCount == 0) {
            pulls.leaves.push_back(index);
        } else {
            for (int c = cell.childCount - 1; c >= 0; --c)
                pulls.stack.push_back(cell.firstChild + c);
        }
    }
}

void GravityTree::walkGroups(int first, int last, double g, double* ax, double* ay, double* potential) const
{
    if (first == 0) {
        for (int k : leftOut) {
            ax[k] = 0.0;
            ay[k] = 0.0;
            if (potential != nullptr)
                potential[k] = 0.0;
        }
    }
    const TreePullsLoop pullGroup = treePullsLoop();
    PullList pulls;
    std::vector<double> x, y, sums, expansions, bodyX, bodyY, bodyMass;
    for (int gi = first; gi < last; ++gi) {
        const Cell& group = cells[groups[gi]];
        collectPulls(group, pulls);

        const int count = group.count;
        const int lanes = (count + kTreeLanes - 1) / kTreeLanes * kTreeLanes;
        x.assign(lanes, sx[group.first]);
        y.assign(lanes, sy[group.first]);
        std::copy_n(sx.begin() + group.first, count, x.begin());
        std::copy_n(sy.begin() + group.first, count, y.begin());
        sums.assign(3 * lanes, 0.0);
        expansions.resize(pulls.cells.size() * kTreeCellStride);
        for (std::size_t c = 0; c < pulls.cells.size(); ++c)
            std::copy_n(cells[pulls.cells[c]].expansion, kTreeCellStride, expansions.begin() + c * kTreeCellStride);
        bodyX.clear();
        bodyY.clear();
        bodyMass.clear();
        for (int leaf : pulls.leaves) {
            const int from = cells[leaf].first;
            const int to = from + cells[leaf].count;
            bodyX.insert(bodyX.end(), sx.begin() + from, sx.begin() + to);
            bodyY.insert(bodyY.end(), sy.begin() + from, sy.begin() + to);
            bodyMass.insert(bodyMass.end(), smass.begin() + from, smass.begin() + to);
        }

        TreePulls p;
        p.lanes = lanes;
        p.x = x.data();
        p.y = y.data();
        p.sumX = sums.data();
        p.sumY = sums.data() + lanes;
        p.sumPotential = sums.data() + 2 * lanes;
        p.cellCount = static_cast<int>(pulls.cells.size());
        p.cells = expansions.data();
        p.bodyCount = static_cast<int>(bodyX.size());
        p.bodyX = bodyX.data();
        p.bodyY = bodyY.data();
        p.bodyMass = bodyMass.data();
        p.nearest2 = kTreeNearestPair * kTreeNearestPair;
        pullGroup(p);

        for (int i = 0; i < count; ++i) {
            const int k = original[group.first + i];
            ax[k] = g * p.sumX[i];
            ay[k] = g * p.sumY[i];
            if (potential != nullptr)
                potential[k] = -g * p.sumPotential[i];
        }
    }
}

void GravityTree::walk(double g, double* ax, double* ay, double* potential) const
{
    walkGroups(0, groupCount(), g, ax, ay, potential);
}

GravityTree::Interactions GravityTree::interactionsOf(int group) const
{
    PullList pulls;
    const Cell& cell = cells[groups[group]];
    collectPulls(cell, pulls);
    long long bodies = 0;
    for (int leaf : pulls.leaves)
        bodies += cells[leaf].count;
    return {static_cast<long long>(pulls.cells.size()) * cell.count, bodies * cell.count};
}
