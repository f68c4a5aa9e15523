#pragma once

#include "PairTeam.h"

#include <algorithm>
#include <memory>
#include <vector>

// The tree passes over groups of bodies, shared out over the program's
// threads (PairTeam.h) in pieces of consecutive groups. Each piece writes
// results of its own, or returns one that is joined with the others in the
// order of the pieces, so the bits do not depend on the threads.

/// Groups per piece: enough pieces for the threads to even out their work,
/// few enough that taking one costs nothing beside it.
constexpr int kTreeGroupsPerPiece = 16;

/// Runs piece(first, last) over ranges that together cover groups [0, groups)
/// once, for a pass over `bodies` bodies.
template <typename Piece>
void forEachTreePiece(int bodies, int groups, Piece&& piece)
{
    const std::shared_ptr<ThreadTeam> team = pairTeamFor(bodies);
    if (!team) {
        piece(0, groups);
        return;
    }
    const int pieces = (groups + kTreeGroupsPerPiece - 1) / kTreeGroupsPerPiece;
    team->share(pieces, [&](int k) {
        piece(k * kTreeGroupsPerPiece, std::min(groups, (k + 1) * kTreeGroupsPerPiece));
    });
}

/// The least of `h` and least(first, last, h) over ranges that cover groups
/// [0, groups): a minimum, the same however the ranges are cut.
template <typename Least>
double leastOfTreePieces(int bodies, int groups, double h, Least&& least)
{
    const std::shared_ptr<ThreadTeam> team = pairTeamFor(bodies);
    if (!team)
        return least(0, groups, h);
    const int pieces = (groups + kTreeGroupsPerPiece - 1) / kTreeGroupsPerPiece;
    std::vector<double> found(pieces, h);
    team->share(pieces, [&](int k) {
        found[k] = least(k * kTreeGroupsPerPiece, std::min(groups, (k + 1) * kTreeGroupsPerPiece), h);
    });
    // Every piece's least is h or a finite candidate below it.
    for (double least : found)
        h = least < h ? least : h;
    return h;
}
