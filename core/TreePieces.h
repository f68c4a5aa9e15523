#pragma once

/// Runs piece(first, last) over ranges that together cover [0, pieces) once:
/// the groups of a tree pass over `bodies` bodies. Each piece writes results
/// of its own, so the bits do not depend on how the pieces are shared.
template <typename Piece>
void forEachTreePiece(int /*bodies*/, int pieces, Piece&& piece)
{
    piece(0, pieces);
}

/// The least of `h` and least(first, last, h) over ranges that cover
/// [0, pieces): a minimum, the same however the ranges are cut.
template <typename Least>
double leastOfTreePieces(int /*bodies*/, int pieces, double h, Least&& least)
{
    return least(0, pieces, h);
}
