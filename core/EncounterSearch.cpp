#include "EncounterSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kLeafSize = 8;
// A cell is skipped only when its bound beats the least so far by this
// fraction: the bound and a pair's candidate round differently.
constexpr double kBoundMargin = 1e-9;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

void EncounterSearch::build(int n, const double* x, const double* y, const double* vx, const double* vy,
    const double* mass, double gravity)
{
    g = gravity;
    quad.build(n, x, y, kLeafSize);
    const int count = size();
    sx.resize(count);
    sy.resize(count);
    svx.resize(count);
    svy.resize(count);
    smass.resize(count);
    bounded = g >= 0.0;
    for (int k = 0; k < count; ++k) {
        const int i = quad.order[k];
        sx[k] = x[i];
        sy[k] = y[i];
        svx[k] = vx[i];
        svy[k] = vy[i];
        smass[k] = mass[i];
        bounded = bounded && !(mass[i] < 0.0);
    }
    // A leaf's bounds from its bodies, a larger cell's from its children,
    // which stand after it.
    bounds.resize(quad.cells.size());
    for (int c = static_cast<int>(quad.cells.size()) - 1; c >= 0; --c) {
        const QuadCell& cell = quad.cells[c];
        Bounds b{kInfinity, kInfinity, -kInfinity, -kInfinity, kInfinity, kInfinity, -kInfinity, -kInfinity, 0.0};
        // A velocity or mass that is NaN drops out of the bounds (std::min and
        // std::max keep their first operand), which is safe: it gives no
        // candidate. Infinite ones stay and make every bound 0 or NaN, which
        // skips nothing.
        auto widen = [&b](const Bounds& with) {
            b.minX = std::min(b.minX, with.minX);
            b.maxX = std::max(b.maxX, with.maxX);
            b.minY = std::min(b.minY, with.minY);
            b.maxY = std::max(b.maxY, with.maxY);
            b.minVx = std::min(b.minVx, with.minVx);
            b.maxVx = std::max(b.maxVx, with.maxVx);
            b.minVy = std::min(b.minVy, with.minVy);
            b.maxVy = std::max(b.maxVy, with.maxVy);
            b.heaviest = std::max(b.heaviest, with.heaviest);
        };
        if (cell.childCount == 0) {
            for (int k = cell.first; k < cell.first + cell.count; ++k)
                widen({sx[k], sy[k], sx[k], sy[k], svx[k], svy[k], svx[k], svy[k], smass[k]});
        } else {
            for (int child = cell.firstChild; child < cell.firstChild + cell.childCount; ++child)
                widen(bounds[child]);
        }
        bounds[c] = b;
    }
    groups = quad.groups(kLeafSize);
}

double EncounterSearch::least(int first, int last, double h) const
{
    std::vector<int> stack;
    for (int g = first; g < last; ++g) {
        // Candidates are never negative here, so a step of 0 (or NaN) stays.
        if (bounded && !(h > 0.0))
            return h;
        h = bounded ? leastBySearch(quad.cells[groups[g]], h, stack) : leastOfAll(quad.cells[groups[g]], h);
    }
    return h;
}

// The step rule's two candidates for one pair, taken as the pair loop takes them.
void EncounterSearch::candidates(int a, int b, double& h) const
{
    const double dx = sx[a] - sx[b];
    const double dy = sy[a] - sy[b];
    const double dvx = svx[a] - svx[b];
    const double dvy = svy[a] - svy[b];
    const double d = dx * dx + dy * dy;
    const double v = dvx * dvx + dvy * dvy;
    const double t1 = std::sqrt(d / v);
    if (std::isfinite(t1) && h > t1)
        h = t1;
    const double acc = ((smass[a] + smass[b]) * g) / d;
    const double t2 = std::sqrt(d) / acc;
    if (std::isfinite(t2) && t2 < h)
        h = t2;
}

double EncounterSearch::leastOfAll(const QuadCell& group, double h) const
{
    for (int a = group.first; a < group.first + group.count; ++a) {
        for (int b = a + 1; b < size(); ++b)
            candidates(a, b, h);
    }
    return h;
}

// Every pair of a body of `group` with a later body, skipping the cells that
// no pair with the group could make quicker than h: their distance from the
// group's box, their largest speed against the group's and their heaviest
// body bound the candidates from below.
double EncounterSearch::leastBySearch(const QuadCell& group, double h, std::vector<int>& stack) const
{
    const Bounds& own = bounds[groupCell(group)];
    stack.assign(1, 0);
    while (!stack.empty()) {
        const int index = stack.back();
        stack.pop_back();
        const QuadCell& cell = quad.cells[index];
        // Each pair once: with its later body in a cell after the group's first.
        if (cell.first + cell.count <= group.first + 1)
            continue;
        const Bounds& b = bounds[index];
        const double dx = std::max({b.minX - own.maxX, own.minX - b.maxX, 0.0});
        const double dy = std::max({b.minY - own.maxY, own.minY - b.maxY, 0.0});
        const double d = dx * dx + dy * dy;
        const double vx = std::max(own.maxVx - b.minVx, b.maxVx - own.minVx);
        const double vy = std::max(own.maxVy - b.minVy, b.maxVy - own.minVy);
        const double v = vx * vx + vy * vy;
        // The least candidates any pair could give (NaN: no bound).
        const double covering = v == 0.0 ? kInfinity : std::sqrt(d / v);
        const double pull = (own.heaviest + b.heaviest) * g;
        const double falling = pull == 0.0 ? kInfinity : d * std::sqrt(d) / pull;
        const double beat = h * (1.0 + kBoundMargin);
        if (!(covering > beat && falling > beat))
            visit(group, cell, h, stack);
    }
    return h;
}

// A leaf's pairs with the group, or a larger cell's children to look at next.
void EncounterSearch::visit(const QuadCell& group, const QuadCell& cell, double& h, std::vector<int>& stack) const
{
    if (cell.childCount == 0) {
        for (int a = group.first; a < group.first + group.count; ++a) {
            for (int k = std::max(cell.first, a + 1); k < cell.first + cell.count; ++k)
                candidates(a, k, h);
        }
        return;
    }
    for (int c = cell.childCount - 1; c >= 0; --c)
        stack.push_back(cell.firstChild + c);
}
