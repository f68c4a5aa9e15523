/*
 * Finds the pairs of bodies that may touch during an update by comparing boxes around their paths,
 * leaving out pairs whose boxes lie apart. build() sorts the box centres into a quadtree and gives
 * each cell the box around its bodies and their lowest and highest index. It must run before
 * candidates(), which answers for one box, and allCandidates(), which answers for all bodies at
 * once. Bodies whose boxes are not finite bypass the tree and are paired with every other body.
 */
#include "ContactSearch.h"

#include "Body.h"
#include "TreePieces.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The contact test's closest approach loses about √ε of the distance between
// the paths' starts to cancellation, and its time up to ε of it: margins of
// 1e-7 of the path and radius, and 1e-12 of the coordinates for the box's own
// rounding, stay above both.
constexpr double kPathMargin = 1e-7;
constexpr double kCoordinateMargin = 1e-12;
constexpr int kLeafSize = 8;

} // namespace

bool SweptBox::finite() const
{
    return std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY);
}

bool SweptBox::meets(const SweptBox& other) const
{
    // Boxes that share just an edge meet.
    return !(maxX < other.minX || other.maxX < minX || maxY < other.minY || other.maxY < minY);
}

SweptBox sweptBox(const Body& body)
{
    const Vector& from = body.lastPosition;
    const Vector& to = body.position;
    const double reach = std::fabs(body.radius);
    // A NaN or infinite coordinate passes through path into the margin, so the box comes out not
    // finite; fmin and fmax alone would drop a NaN.
    const double path = std::hypot(to.x - from.x, to.y - from.y);
    const double coordinates = std::fmax(std::fmax(std::fabs(from.x), std::fabs(from.y)),
        std::fmax(std::fabs(to.x), std::fabs(to.y)));
    // A body of radius 1 that moved 10 at coordinates up to 1000 gets 1 + 1.1e-6 + 1e-9.
    const double margin = reach + kPathMargin * (path + reach) + kCoordinateMargin * coordinates;
    return {std::fmin(from.x, to.x) - margin, std::fmin(from.y, to.y) - margin, std::fmax(from.x, to.x) + margin,
        std::fmax(from.y, to.y) + margin};
}

void ContactSearch::build(const std::vector<SweptBox>& all)
{
    boxes = all;
    const int n = static_cast<int>(boxes.size());
    cx.resize(n);
    cy.resize(n);
    everywhere.clear();
    for (int k = 0; k < n; ++k) {
        const SweptBox& b = boxes[k];
        const bool finite = b.finite();
        // Halved before adding, so that two huge finite edges do not overflow.
        cx[k] = finite ? b.minX * 0.5 + b.maxX * 0.5 : std::numeric_limits<double>::quiet_NaN();
        cy[k] = finite ? b.minY * 0.5 + b.maxY * 0.5 : 0.0;
        if (!finite)
            everywhere.push_back(k);
    }
    // Boxes that are not finite are left out of the cells, as their centres are.
    quad.build(n, cx.data(), cy.data(), kLeafSize);
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Inside out, so the first box widened in replaces all four edges.
    cellBoxes.assign(quad.cells.size(), {inf, inf, -inf, -inf});
    leaves.clear();
    for (std::size_t c = 0; c < quad.cells.size(); ++c) {
        if (quad.cells[c].childCount == 0)
            leaves.push_back(static_cast<int>(c));
    }
    latest.assign(quad.cells.size(), -1);
    earliest.assign(quad.cells.size(), n);
    // Backwards, so that children are complete before their parent gathers them; this relies on
    // children having higher indices than their parent.
    for (int c = static_cast<int>(quad.cells.size()) - 1; c >= 0; --c) {
        const QuadCell& cell = quad.cells[c];
        SweptBox& around = cellBoxes[c];
        auto widen = [&around](const SweptBox& b) {
            around.minX = std::min(around.minX, b.minX);
            around.minY = std::min(around.minY, b.minY);
            around.maxX = std::max(around.maxX, b.maxX);
            around.maxY = std::max(around.maxY, b.maxY);
        };
        if (cell.childCount == 0) {
            for (int k = cell.first; k < cell.first + cell.count; ++k) {
                widen(boxes[quad.order[k]]);
                latest[c] = std::max(latest[c], quad.order[k]);
                earliest[c] = std::min(earliest[c], quad.order[k]);
            }
        } else {
            for (int child = cell.firstChild; child < cell.firstChild + cell.childCount; ++child) {
                widen(cellBoxes[child]);
                latest[c] = std::max(latest[c], latest[child]);
                earliest[c] = std::min(earliest[c], earliest[child]);
            }
        }
    }
}

void ContactSearch::candidates(const SweptBox& box, int after, std::vector<int>& found) const
{
    found.clear();
    const int n = static_cast<int>(boxes.size());
    // Such a box cannot be ruled out against anything, so every later body is a candidate.
    if (!box.finite()) {
        for (int k = after + 1; k < n; ++k)
            found.push_back(k);
        return;
    }
    for (int k : everywhere) {
        if (k > after)
            found.push_back(k);
    }
    // Cell 0 is the root. The loop below always empties the stack, so without cells there is
    // nothing to visit.
    if (!quad.cells.empty())
        stack.assign(1, 0);
    while (!stack.empty()) {
        const int c = stack.back();
        stack.pop_back();
        // Skips a cell whose bodies all come at or before the given index, or lie apart from the
        // box.
        if (latest[c] <= after || !cellBoxes[c].meets(box))
            continue;
        const QuadCell& cell = quad.cells[c];
        if (cell.childCount == 0) {
            for (int k = cell.first; k < cell.first + cell.count; ++k) {
                const int body = quad.order[k];
                if (body > after && boxes[body].meets(box))
                    found.push_back(body);
            }
            continue;
        }
        for (int child = cell.firstChild; child < cell.firstChild + cell.childCount; ++child)
            stack.push_back(child);
    }
    // The tree yields bodies in cell order; callers get them by ascending index.
    std::sort(found.begin(), found.end());
}

// The bodies whose boxes meet a leaf's box are found once for all of it,
// then each of its bodies keeps those that meet its own.
void ContactSearch::pairsOfLeaves(int first, int last, Piece& piece) const
{
    piece.pairs.clear();
    for (int l = first; l < last; ++l) {
        const int leaf = leaves[l];
        const QuadCell& group = quad.cells[leaf];
        const SweptBox& around = cellBoxes[leaf];
        piece.near.clear();
        piece.stack.assign(1, 0);
        while (!piece.stack.empty()) {
            const int c = piece.stack.back();
            piece.stack.pop_back();
            // A pair is listed under its lower index, so a leaf holding bodies 5 to 9 can skip a
            // cell whose highest is 5.
            if (latest[c] <= earliest[leaf] || !cellBoxes[c].meets(around))
                continue;
            const QuadCell& cell = quad.cells[c];
            if (cell.childCount == 0) {
                for (int k = cell.first; k < cell.first + cell.count; ++k)
                    piece.near.push_back(quad.order[k]);
                continue;
            }
            for (int child = cell.firstChild; child < cell.firstChild + cell.childCount; ++child)
                piece.stack.push_back(child);
        }
        for (int k = group.first; k < group.first + group.count; ++k) {
            const int body = quad.order[k];
            for (int other : piece.near) {
                // Keeps each pair once and drops the body's pair with itself.
                if (other > body && boxes[other].meets(boxes[body]))
                    piece.pairs.push_back({body, other});
            }
        }
    }
}

void ContactSearch::allCandidates(std::vector<int>& first, std::vector<int>& list) const
{
    const int n = static_cast<int>(boxes.size());
    const int leafCount = static_cast<int>(leaves.size());
    // The leaves in pieces of consecutive ones, the last piece gathering the
    // bodies whose boxes are not finite; the lists come out the same however
    // the pieces are shared.
    const int pieceCount = (leafCount + kTreeGroupsPerPiece - 1) / kTreeGroupsPerPiece;
    // One slot more than the leaves need, for the pairs of the boxes that are not finite. Resized
    // before the work is shared out, since the calls hold references into it.
    if (static_cast<int>(pieces.size()) < pieceCount + 1)
        pieces.resize(pieceCount + 1);
    // On one thread the first piece takes every leaf.
    for (int p = 0; p < pieceCount; ++p)
        pieces[p].pairs.clear();
    // Dividing by the piece size gives the slot, so calls that start in different pieces write to
    // different vectors.
    forEachTreePiece(n, leafCount, [this](int from, int to) {
        pairsOfLeaves(from, to, pieces[from / kTreeGroupsPerPiece]);
    });
    std::vector<std::pair<int, int>>& pairs = pieces[pieceCount].pairs;
    pairs.clear();
    for (int k : everywhere) {
        for (int other = k + 1; other < n; ++other)
            pairs.push_back({k, other});
    }
    // Adds the pairs whose lower body is finite and whose higher one is not. Two that are both not
    // finite were paired above, so no pair comes twice.
    for (int k = 0; k < n; ++k) {
        if (!boxes[k].finite())
            continue;
        for (int other : everywhere) {
            if (other > k)
                pairs.push_back({k, other});
        }
    }
    // Gathered by body, each body's in ascending order.
    first.assign(n + 1, 0);
    // Counts go one slot up, so that the running sum turns them into starts: counts 2, 0, 3 give
    // 0, 2, 2, 5, and the list of body k runs from first[k] up to first[k + 1].
    for (int p = 0; p <= pieceCount; ++p) {
        for (const auto& pair : pieces[p].pairs)
            ++first[pair.first + 1];
    }
    for (int k = 0; k < n; ++k)
        first[k + 1] += first[k];
    list.resize(first[n]);
    // A write position for each body, advanced as its pairs are placed, while first keeps the
    // starts.
    at.assign(first.begin(), first.end() - 1);
    for (int p = 0; p <= pieceCount; ++p) {
        for (const auto& pair : pieces[p].pairs)
            list[at[pair.first]++] = pair.second;
    }
    // Sorting removes the trace of which piece found a pair.
    for (int k = 0; k < n; ++k)
        std::sort(list.begin() + first[k], list.begin() + first[k + 1]);
}
