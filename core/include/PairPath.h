#pragma once

/// Which code runs the pair loops of World. Every path gives the same bits;
/// they differ only in how many pairs one instruction handles.
enum class PairPath {
    /// The widest kernels the processor runs, and the object loops for worlds
    /// too small to gain from gathering.
    Automatic,
    /// The object loops over the body list, at every size.
    ObjectLoops,
    /// One pair at a time over the flat arrays, at every size.
    Portable,
    Sse2,
    Avx2,
    Avx512,
};

/// Chooses the code of the pair loops for the whole program (tests and
/// benchmarks compare them). A path the processor cannot run falls back to
/// Automatic.
void setPairPath(PairPath path);
PairPath pairPath();
bool pairPathAvailable(PairPath path);
