#pragma once

#include <cstdint>
#include <utility>
#include <vector>

/// One cell of a quadtree over bodies sorted along the Z-order curve: a run of
/// them, and its children, which split the run by quadrant.
struct QuadCell {
    int first = 0;
    int count = 0;
    int firstChild = -1; // children are consecutive cells
    int childCount = 0;
};

/// The cells of a quadtree over bodies in the plane. Each coordinate is cut
/// into 2^32 steps of the bounding square and the bodies are sorted by the
/// interleaved steps, so every cell's bodies form one run of the order. A
/// cell of more than `leafSize` bodies is split, a quadrant holding them all
/// being no cell of its own; bodies closer than a step share a leaf however
/// many they are. Bodies whose position is not finite are left out.
class QuadCells {
public:
    void build(int n, const double* x, const double* y, int leafSize);

    /// order[k]: the index, as given to build(), of the k-th body in Z order.
    std::vector<int> order;
    /// Bodies whose position is not finite, in the order given.
    std::vector<int> leftOut;
    /// cells[0] is the root (none when no body is in order); a cell comes
    /// before its children.
    std::vector<QuadCell> cells;

    /// The first cell on every way down from the root that holds at most
    /// `size` bodies (or is a leaf): together they hold every body once.
    std::vector<int> groups(int size) const;

private:
    void split(int index, int depth, int leafSize);
    std::vector<std::uint64_t> keys;
    // Kept from build to build, so a build allocates nothing once it has run.
    std::vector<std::pair<std::uint64_t, int>> keyed, scratch;
};
