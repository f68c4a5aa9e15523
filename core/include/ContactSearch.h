#pragma once

#include "QuadCells.h"

#include <utility>
#include <vector>

class Body;

/// A box in the plane.
struct SweptBox {
    double minX, minY, maxX, maxY;
    bool finite() const;
    bool meets(const SweptBox& other) const;
};

/// The box that a body fills on its way since the update began (lastPosition
/// to position), widened by its radius and by a margin beyond the rounding of
/// the contact test: two bodies whose boxes do not meet are not in contact,
/// now or on their way.
SweptBox sweptBox(const Body& body);

/// Which bodies' boxes meet a given box: the broad phase of the contact pass,
/// so that it tests a few pairs per body instead of all. The boxes are sorted
/// along the Z-order curve by their centres into the cells of a quadtree, each
/// cell knowing the box around its bodies' and the latest of them in the
/// pass's order; a body whose box is not finite meets every box.
class ContactSearch {
public:
    /// The boxes of bodies 0 .. n - 1, numbered in the pass's order.
    void build(const std::vector<SweptBox>& boxes);

    /// Puts into `found`, ascending, every body after `after` whose box meets
    /// `box` (every body after it when `box` is not finite).
    void candidates(const SweptBox& box, int after, std::vector<int>& found) const;

    /// candidates(box of k, k) for every body k at once, looked up a leaf of
    /// bodies at a time, the leaves shared out over the program's threads:
    /// body k's are list[first[k]] to list[first[k + 1]].
    void allCandidates(std::vector<int>& first, std::vector<int>& list) const;

private:
    // What the leaves of one piece of allCandidates find, and its workspace.
    struct Piece {
        std::vector<std::pair<int, int>> pairs;
        std::vector<int> near, stack;
    };
    void pairsOfLeaves(int first, int last, Piece& piece) const;

    QuadCells quad;
    std::vector<SweptBox> boxes; // by the pass's number
    std::vector<SweptBox> cellBoxes;
    std::vector<int> latest; // per cell: the latest body in it, in the pass's order
    std::vector<int> everywhere; // bodies whose box is not finite
    mutable std::vector<int> stack;
    std::vector<int> earliest; // per cell: the earliest body in it
    std::vector<int> leaves; // cells without children, in order
    mutable std::vector<Piece> pieces;
    mutable std::vector<int> at;
    std::vector<double> cx, cy; // the boxes' centres
};
