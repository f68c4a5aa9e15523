// The pair kernels one pair at a time: any processor, and the reference of the
// vector builds.
#include "PairKernels.h"

namespace pairsPortable {

// A single lane with a plain bool as its mask, offering the same operations as the vector forms so
// that the same included text compiles against it.
struct V {
    static constexpr int W = 1;
    using Mask = bool;
    double v;

    static V load(const double* p) { return {*p}; }
    static V set1(double x) { return {x}; }
    static V index(int j) { return {static_cast<double>(j)}; }
    void store(double* p) const { *p = v; }
    friend V operator+(V a, V b) { return {a.v + b.v}; }
    friend V operator-(V a, V b) { return {a.v - b.v}; }
    friend V operator*(V a, V b) { return {a.v * b.v}; }
    friend V operator/(V a, V b) { return {a.v / b.v}; }
    static V sqrt(V a) { return {__builtin_sqrt(a.v)}; }
    // Gives -0.0 for 0.0, as the sign flip of the vector forms does; 0.0 - a.v would give 0.0.
    static V negate(V a) { return {-a.v}; }
    static Mask lt(V a, V b) { return a.v < b.v; }
    static Mask le(V a, V b) { return a.v <= b.v; }
    static Mask gt(V a, V b) { return a.v > b.v; }
    // False when either side is NaN, like the ordered vector comparisons, so !lt cannot stand in
    // for it.
    static Mask ge(V a, V b) { return a.v >= b.v; }
    static Mask eq(V a, V b) { return a.v == b.v; }
    static Mask both(Mask a, Mask b) { return a && b; }
    static Mask either(Mask a, Mask b) { return a || b; }
    static Mask butNot(Mask a, Mask b) { return a && !b; }
    static bool any(Mask m) { return m; }
    // Returns 0 for a false mask too, so only any() tells whether there is a hit.
    static int firstLane(Mask) { return 0; }
    static V select(Mask m, V yes, V no) { return m ? yes : no; }
};

#include "PairKernelsImpl.inc"

} // namespace pairsPortable

const PairKernels* portablePairKernels()
{
    return &pairsPortable::kKernels;
}
