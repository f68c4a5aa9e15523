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

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Where the build keeps a cell's moments Σ m dx^p dy^q about its centre of
// mass, p + q from 2 to 4, which shift from child to parent simply; the centre
// and the mass stand as in the pull loops' form, which replaces the moments
// once the whole tree has them.
enum CartesianMoment {
    kQxx = static_cast<int>(kMass) + 1, kQxy, kQyy,
    kOxxx, kOxxy, kOxyy, kOyyy,
    kHxxxx, kHxxxy, kHxxyy, kHxyyy, kHyyyy,
};
static_assert(static_cast<int>(kHyyyy) < static_cast<int>(kTreeCellStride), "the moments fit a cell");

// Where the moment Σ m dx^p dy^q stands in a cell's numbers, for p + q from 2
// to 4.
constexpr int kMomentAt[5][5] = {
    {-1, -1, kQyy, kOyyy, kHyyyy},
    {-1, kQxy, kOxyy, kHxyyy, -1},
    {kQxx, kOxxy, kHxxyy, -1, -1},
    {kOxxx, kHxxxy, -1, -1, -1},
    {kHxxxx, -1, -1, -1, -1},
};

// The cell's Cartesian moments in e, turned into the pull loops' complex form
// (TreeExpansion): s = dx + i dy, so Σ m s² = Qxx - Qyy + 2i Qxy and so on.
void toPullForm(double* e)
{
    const double qxx = e[kQxx], qxy = e[kQxy], qyy = e[kQyy];
    const double oxxx = e[kOxxx], oxxy = e[kOxxy], oxyy = e[kOxyy], oyyy = e[kOyyy];
    const double hxxxx = e[kHxxxx], hxxxy = e[kHxxxy], hxxyy = e[kHxxyy], hxyyy = e[kHxyyy], hyyyy = e[kHyyyy];
    const double squares = qxx + qyy;
    e[kB2] = squares * 0.25;
    e[kB2Times3] = squares * 0.75;
    e[kC4] = (hxxxx + 2.0 * hxxyy + hyyyy) * (9.0 / 64.0);
    e[kA2x] = (qxx - qyy) * 0.75;
    e[kA2y] = qxy * 1.5;
    e[kB3x] = (oxxx + oxyy) * 0.375;
    e[kB3y] = (oxxy + oyyy) * 0.375;
    e[kA3x] = (oxxx - 3.0 * oxyy) * 0.625;
    e[kA3y] = (3.0 * oxxy - oyyy) * 0.625;
    e[kB4x] = (hxxxx - hyyyy) * 0.3125;
    e[kB4y] = (hxxxy + hxyyy) * 0.625;
    e[kA4x] = (hxxxx - 6.0 * hxxyy + hyyyy) * (35.0 / 64.0);
    e[kA4y] = (hxxxy - hxyyy) * (35.0 / 16.0);
}

} // namespace

// What pulls one group: cells that pull as a whole, and runs of bodies (the
// leaves' [first, end)) that pull one by one, both in the order of the walk.
struct GravityTree::PullList {
    std::vector<int> cells, runs;
    std::vector<int> stack;
};

void GravityTree::build(int n, const double* x, const double* y, const double* mass, double theta)
{
    static_assert(kExpansionSize == kTreeCellStride, "a cell holds what the pull loops read");
    quad.build(n, x, y, kLeafSize);
    const int count = static_cast<int>(quad.order.size());
    sx.resize(count);
    sy.resize(count);
    smass.resize(count);
    for (int k = 0; k < count; ++k) {
        sx[k] = x[quad.order[k]];
        sy[k] = y[quad.order[k]];
        smass[k] = mass[quad.order[k]];
    }
    const std::size_t cells = quad.cells.size();
    expansions.resize(cells * kExpansionSize);
    openings.resize(cells);
    extents.resize(cells);
    // Children stand after their parents.
    for (int c = static_cast<int>(cells) - 1; c >= 0; --c)
        setPull(c, theta);
    for (std::size_t c = 0; c < cells; ++c)
        toPullForm(expansionOf(static_cast<int>(c)));
    groups = quad.groups(kGroupSize);
}

// A leaf's numbers come straight from its bodies, a larger cell's from its
// children's, so the build visits each body once.
void GravityTree::setPull(int cell, double theta)
{
    double* const e = expansionOf(cell);
    std::fill(e, e + kExpansionSize, 0.0);
    Opening& opening = openings[cell];
    if (quad.cells[cell].childCount == 0)
        setLeafPull(cell, opening.massless);
    else
        setParentPull(cell, opening.massless);
    opening.centreX = e[kCentreX];
    opening.centreY = e[kCentreY];
    const Extent& extent = extents[cell];
    const double m = e[kMass];
    double form[kExpansionSize];
    std::copy_n(e, kExpansionSize, form);
    toPullForm(form);
    bool finite = true;
    for (int k = 0; k < kExpansionSize; ++k)
        finite = finite && std::isfinite(e[k]) && std::isfinite(form[k]);

    // The expansion holds only where all masses pull the same way (their
    // centre then lies among them, and the cell's own bodies always open it).
    if ((extent.positive && extent.negative) || m == 0.0 || !finite || !(theta > 0.0)) {
        opening.acceptDistance2 = kInfinity;
        return;
    }
    const double size = std::max(extent.maxX - extent.minX, extent.maxY - extent.minY);
    const double offset = std::hypot(e[kCentreX] - (extent.minX * 0.5 + extent.maxX * 0.5),
        e[kCentreY] - (extent.minY * 0.5 + extent.maxY * 0.5));
    const double reach = size / theta + offset;
    // Nearer than the direct sum lets two bodies pull, a cell is opened too.
    opening.acceptDistance2 = std::max(reach * reach, kTreeNearestPair * kTreeNearestPair);
}

void GravityTree::setLeafPull(int cell, bool& massless)
{
    const int first = quad.cells[cell].first;
    const int last = first + quad.cells[cell].count;
    Extent& extent = extents[cell];
    extent.minX = extent.minY = kInfinity;
    extent.maxX = extent.maxY = -kInfinity;
    extent.positive = extent.negative = false;
    bool nonzero = false;
    for (int k = first; k < last; ++k) {
        extent.minX = std::min(extent.minX, sx[k]);
        extent.maxX = std::max(extent.maxX, sx[k]);
        extent.minY = std::min(extent.minY, sy[k]);
        extent.maxY = std::max(extent.maxY, sy[k]);
        extent.positive = extent.positive || smass[k] > 0.0;
        extent.negative = extent.negative || smass[k] < 0.0;
        nonzero = nonzero || smass[k] != 0.0; // NaN too
    }
    massless = !nonzero;

    // Taken from the box's centre, the sums lose less to cancellation.
    const double bx = extent.minX * 0.5 + extent.maxX * 0.5;
    const double by = extent.minY * 0.5 + extent.maxY * 0.5;
    double m = 0.0, mx = 0.0, my = 0.0;
    for (int k = first; k < last; ++k) {
        m += smass[k];
        mx += smass[k] * (sx[k] - bx);
        my += smass[k] * (sy[k] - by);
    }
    double* const e = expansionOf(cell);
    e[kCentreX] = bx + mx / m;
    e[kCentreY] = by + my / m;
    e[kMass] = m;
    for (int k = first; k < last; ++k) {
        const double dx = sx[k] - e[kCentreX];
        const double dy = sy[k] - e[kCentreY];
        double xPower = smass[k];
        for (int p = 0; p <= 4; ++p, xPower *= dx) {
            double term = xPower;
            for (int q = 0; p + q <= 4; ++q, term *= dy) {
                if (p + q >= 2)
                    e[kMomentAt[p][q]] += term;
            }
        }
    }
}

// The moments of the children about the cell's centre of mass: each child's
// Σ m (s + δ)^p (s + δ)^q, δ from the cell's centre to the child's, expanded
// binomially in the child's own moments (whose first ones are 0).
void GravityTree::setParentPull(int cell, bool& massless)
{
    const int firstChild = quad.cells[cell].firstChild;
    const int lastChild = firstChild + quad.cells[cell].childCount;
    Extent& extent = extents[cell];
    extent.minX = extent.minY = kInfinity;
    extent.maxX = extent.maxY = -kInfinity;
    extent.positive = extent.negative = false;
    massless = true;
    for (int c = firstChild; c < lastChild; ++c) {
        const Extent& child = extents[c];
        extent.minX = std::min(extent.minX, child.minX);
        extent.maxX = std::max(extent.maxX, child.maxX);
        extent.minY = std::min(extent.minY, child.minY);
        extent.maxY = std::max(extent.maxY, child.maxY);
        extent.positive = extent.positive || child.positive;
        extent.negative = extent.negative || child.negative;
        massless = massless && openings[c].massless;
    }
    const double bx = extent.minX * 0.5 + extent.maxX * 0.5;
    const double by = extent.minY * 0.5 + extent.maxY * 0.5;
    double m = 0.0, mx = 0.0, my = 0.0;
    for (int c = firstChild; c < lastChild; ++c) {
        const double* child = expansionOf(c);
        if (openings[c].massless)
            continue;
        m += child[kMass];
        mx += child[kMass] * (child[kCentreX] - bx);
        my += child[kMass] * (child[kCentreY] - by);
    }
    double* const e = expansionOf(cell);
    e[kCentreX] = bx + mx / m;
    e[kCentreY] = by + my / m;
    e[kMass] = m;
    static constexpr double binomial[5][5]
        = {{1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 2, 1, 0, 0}, {1, 3, 3, 1, 0}, {1, 4, 6, 4, 1}};
    for (int c = firstChild; c < lastChild; ++c) {
        if (openings[c].massless)
            continue;
        const double* child = expansionOf(c);
        double moment[5][5] = {};
        moment[0][0] = child[kMass];
        for (int p = 0; p <= 4; ++p) {
            for (int q = 0; p + q <= 4; ++q) {
                if (p + q >= 2)
                    moment[p][q] = child[kMomentAt[p][q]];
            }
        }
        double dxPower[5] = {1.0}, dyPower[5] = {1.0};
        for (int k = 1; k <= 4; ++k) {
            dxPower[k] = dxPower[k - 1] * (child[kCentreX] - e[kCentreX]);
            dyPower[k] = dyPower[k - 1] * (child[kCentreY] - e[kCentreY]);
        }
        for (int p = 0; p <= 4; ++p) {
            for (int q = 0; p + q <= 4; ++q) {
                if (p + q < 2)
                    continue;
                double sum = 0.0;
                for (int a = 0; a <= p; ++a) {
                    for (int b = 0; b <= q; ++b)
                        sum += binomial[p][a] * binomial[q][b] * dxPower[p - a] * dyPower[q - b] * moment[a][b];
                }
                e[kMomentAt[p][q]] += sum;
            }
        }
    }
}

void GravityTree::collectPulls(int group, PullList& list) const
{
    const Extent& box = extents[group];
    list.cells.clear();
    list.runs.clear();
    list.stack.assign(1, 0);
    while (!list.stack.empty()) {
        const int index = list.stack.back();
        list.stack.pop_back();
        const Opening& opening = openings[index];
        if (opening.massless)
            continue;
        const double cx = opening.centreX;
        const double cy = opening.centreY;
        const double dx = std::max({box.minX - cx, cx - box.maxX, 0.0});
        const double dy = std::max({box.minY - cy, cy - box.maxY, 0.0});
        const QuadCell& cell = quad.cells[index];
        if (dx * dx + dy * dy > opening.acceptDistance2) {
            list.cells.push_back(index);
        } else if (cell.childCount == 0) {
            // Leaves next to each other in the order make one run.
            if (!list.runs.empty() && list.runs.back() == cell.first)
                list.runs.back() = cell.first + cell.count;
            else
                list.runs.insert(list.runs.end(), {cell.first, cell.first + cell.count});
        } else {
            for (int c = cell.childCount - 1; c >= 0; --c)
                list.stack.push_back(cell.firstChild + c);
        }
    }
}

void GravityTree::walkGroups(int first, int last, double g, double* ax, double* ay, double* potential) const
{
    if (first == 0) {
        for (int k : quad.leftOut) {
            ax[k] = 0.0;
            ay[k] = 0.0;
            if (potential != nullptr)
                potential[k] = 0.0;
        }
    }
    const TreePullsLoop pullGroup = treePullsLoop();
    PullList list;
    std::vector<double> x, y, sums;
    for (int gi = first; gi < last; ++gi) {
        const QuadCell& group = quad.cells[groups[gi]];
        collectPulls(groups[gi], list);

        const int count = group.count;
        const int lanes = (count + kTreeLanes - 1) / kTreeLanes * kTreeLanes;
        x.assign(lanes, sx[group.first]);
        y.assign(lanes, sy[group.first]);
        std::copy_n(sx.begin() + group.first, count, x.begin());
        std::copy_n(sy.begin() + group.first, count, y.begin());
        sums.assign(3 * lanes, 0.0);

        TreePulls p;
        p.lanes = lanes;
        p.x = x.data();
        p.y = y.data();
        p.sumX = sums.data();
        p.sumY = sums.data() + lanes;
        p.sumPotential = sums.data() + 2 * lanes;
        p.cellCount = static_cast<int>(list.cells.size());
        p.cells = list.cells.data();
        p.expansions = expansions.data();
        p.runCount = static_cast<int>(list.runs.size() / 2);
        p.runs = list.runs.data();
        p.bodyX = sx.data();
        p.bodyY = sy.data();
        p.bodyMass = smass.data();
        p.nearest2 = kTreeNearestPair * kTreeNearestPair;
        pullGroup(p);

        for (int i = 0; i < count; ++i) {
            const int k = quad.order[group.first + i];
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
    PullList list;
    collectPulls(groups[group], list);
    long long bodies = 0;
    for (std::size_t k = 0; k < list.runs.size(); k += 2)
        bodies += list.runs[k + 1] - list.runs[k];
    const long long count = quad.cells[groups[group]].count;
    return {static_cast<long long>(list.cells.size()) * count, bodies * count};
}
