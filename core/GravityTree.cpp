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

// Where the moment Σ m dx^p dy^q stands in a cell's numbers, for p + q from 2
// to 4.
constexpr int kMomentAt[5][5] = {
    {-1, -1, kQyy, kOyyy, kHyyyy},
    {-1, kQxy, kOxyy, kHxyyy, -1},
    {kQxx, kOxxy, kHxxyy, -1, -1},
    {kOxxx, kHxxxy, -1, -1, -1},
    {kHxxxx, -1, -1, -1, -1},
};

} // namespace

// What pulls one group: cells that pull as a whole, and leaves whose bodies
// pull one by one, both in the order of the walk.
struct GravityTree::PullList {
    std::vector<int> cells, leaves;
    std::vector<int> stack;
};

void GravityTree::build(int n, const double* x, const double* y, const double* mass, double theta)
{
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
    pulls.resize(quad.cells.size());
    // Children stand after their parents.
    for (int c = static_cast<int>(quad.cells.size()) - 1; c >= 0; --c)
        setPull(quad.cells[c], pulls[c], theta);
    groups = quad.groups(kGroupSize);
}

// A leaf's numbers come straight from its bodies, a larger cell's from its
// children's, so the build visits each body once.
void GravityTree::setPull(const QuadCell& cell, Pull& pull, double theta) const
{
    double* const e = pull.expansion;
    static_assert(sizeof pull.expansion == kTreeCellStride * sizeof(double), "a cell holds what the pull loops read");
    std::fill(e, e + kTreeCellStride, 0.0);
    if (cell.childCount == 0)
        setLeafPull(cell, pull);
    else
        setParentPull(cell, pull);
    const double m = e[kMass];
    bool finite = true;
    for (int k = 0; k < kTreeCellStride; ++k)
        finite = finite && std::isfinite(e[k]);

    // The expansion holds only where all masses pull the same way (their
    // centre then lies among them, and the cell's own bodies always open it).
    if ((pull.positive && pull.negative) || m == 0.0 || !finite || !(theta > 0.0)) {
        pull.acceptDistance2 = kInfinity;
        return;
    }
    const double size = std::max(pull.maxX - pull.minX, pull.maxY - pull.minY);
    const double offset
        = std::hypot(e[kCentreX] - (pull.minX * 0.5 + pull.maxX * 0.5), e[kCentreY] - (pull.minY * 0.5 + pull.maxY * 0.5));
    const double reach = size / theta + offset;
    // Nearer than the direct sum lets two bodies pull, a cell is opened too.
    pull.acceptDistance2 = std::max(reach * reach, kTreeNearestPair * kTreeNearestPair);
}

void GravityTree::setLeafPull(const QuadCell& cell, Pull& pull) const
{
    const int first = cell.first;
    const int last = first + cell.count;
    pull.minX = pull.minY = kInfinity;
    pull.maxX = pull.maxY = -kInfinity;
    pull.positive = pull.negative = false;
    bool nonzero = false;
    for (int k = first; k < last; ++k) {
        pull.minX = std::min(pull.minX, sx[k]);
        pull.maxX = std::max(pull.maxX, sx[k]);
        pull.minY = std::min(pull.minY, sy[k]);
        pull.maxY = std::max(pull.maxY, sy[k]);
        pull.positive = pull.positive || smass[k] > 0.0;
        pull.negative = pull.negative || smass[k] < 0.0;
        nonzero = nonzero || smass[k] != 0.0; // NaN too
    }
    pull.massless = !nonzero;

    // Taken from the box's centre, the sums lose less to cancellation.
    const double bx = pull.minX * 0.5 + pull.maxX * 0.5;
    const double by = pull.minY * 0.5 + pull.maxY * 0.5;
    double m = 0.0, mx = 0.0, my = 0.0;
    for (int k = first; k < last; ++k) {
        m += smass[k];
        mx += smass[k] * (sx[k] - bx);
        my += smass[k] * (sy[k] - by);
    }
    double* const e = pull.expansion;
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
void GravityTree::setParentPull(const QuadCell& cell, Pull& pull) const
{
    pull.minX = pull.minY = kInfinity;
    pull.maxX = pull.maxY = -kInfinity;
    pull.positive = pull.negative = false;
    pull.massless = true;
    for (int c = cell.firstChild; c < cell.firstChild + cell.childCount; ++c) {
        const Pull& child = pulls[c];
        pull.minX = std::min(pull.minX, child.minX);
        pull.maxX = std::max(pull.maxX, child.maxX);
        pull.minY = std::min(pull.minY, child.minY);
        pull.maxY = std::max(pull.maxY, child.maxY);
        pull.positive = pull.positive || child.positive;
        pull.negative = pull.negative || child.negative;
        pull.massless = pull.massless && child.massless;
    }
    const double bx = pull.minX * 0.5 + pull.maxX * 0.5;
    const double by = pull.minY * 0.5 + pull.maxY * 0.5;
    double m = 0.0, mx = 0.0, my = 0.0;
    for (int c = cell.firstChild; c < cell.firstChild + cell.childCount; ++c) {
        const double* child = pulls[c].expansion;
        if (pulls[c].massless)
            continue;
        m += child[kMass];
        mx += child[kMass] * (child[kCentreX] - bx);
        my += child[kMass] * (child[kCentreY] - by);
    }
    double* const e = pull.expansion;
    e[kCentreX] = bx + mx / m;
    e[kCentreY] = by + my / m;
    e[kMass] = m;
    static constexpr double binomial[5][5]
        = {{1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 2, 1, 0, 0}, {1, 3, 3, 1, 0}, {1, 4, 6, 4, 1}};
    for (int c = cell.firstChild; c < cell.firstChild + cell.childCount; ++c) {
        if (pulls[c].massless)
            continue;
        const double* child = pulls[c].expansion;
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

void GravityTree::collectPulls(const Pull& group, PullList& list) const
{
    list.cells.clear();
    list.leaves.clear();
    list.stack.assign(1, 0);
    while (!list.stack.empty()) {
        const int index = list.stack.back();
        list.stack.pop_back();
        const Pull& pull = pulls[index];
        if (pull.massless)
            continue;
        const double cx = pull.expansion[kCentreX];
        const double cy = pull.expansion[kCentreY];
        const double dx = std::max({group.minX - cx, cx - group.maxX, 0.0});
        const double dy = std::max({group.minY - cy, cy - group.maxY, 0.0});
        const QuadCell& cell = quad.cells[index];
        if (dx * dx + dy * dy > pull.acceptDistance2) {
            list.cells.push_back(index);
        } else if (cell.childCount == 0) {
            list.leaves.push_back(index);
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
    std::vector<double> x, y, sums, expansions, bodyX, bodyY, bodyMass;
    for (int gi = first; gi < last; ++gi) {
        const QuadCell& group = quad.cells[groups[gi]];
        collectPulls(pulls[groups[gi]], list);

        const int count = group.count;
        const int lanes = (count + kTreeLanes - 1) / kTreeLanes * kTreeLanes;
        x.assign(lanes, sx[group.first]);
        y.assign(lanes, sy[group.first]);
        std::copy_n(sx.begin() + group.first, count, x.begin());
        std::copy_n(sy.begin() + group.first, count, y.begin());
        sums.assign(3 * lanes, 0.0);
        expansions.resize(list.cells.size() * kTreeCellStride);
        for (std::size_t c = 0; c < list.cells.size(); ++c)
            std::copy_n(pulls[list.cells[c]].expansion, kTreeCellStride, expansions.begin() + c * kTreeCellStride);
        bodyX.clear();
        bodyY.clear();
        bodyMass.clear();
        for (int leaf : list.leaves) {
            const int from = quad.cells[leaf].first;
            const int to = from + quad.cells[leaf].count;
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
        p.cellCount = static_cast<int>(list.cells.size());
        p.cells = expansions.data();
        p.bodyCount = static_cast<int>(bodyX.size());
        p.bodyX = bodyX.data();
        p.bodyY = bodyY.data();
        p.bodyMass = bodyMass.data();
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
    collectPulls(pulls[groups[group]], list);
    long long bodies = 0;
    for (int leaf : list.leaves)
        bodies += quad.cells[leaf].count;
    const long long count = quad.cells[groups[group]].count;
    return {static_cast<long long>(list.cells.size()) * count, bodies * count};
}
