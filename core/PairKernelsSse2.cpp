// The pair kernels two pairs at a time (every x86-64 processor).
#include "PairKernels.h"

#include <immintrin.h>

namespace pairsSse2 {

struct V {
    static constexpr int W = 2;
    using Mask = __m128d;
    __m128d v;

    static V load(const double* p) { return {_mm_loadu_pd(p)}; }
    static V set1(double x) { return {_mm_set1_pd(x)}; }
    // The higher lane comes first in _mm_set_pd: index(6) holds 6 in lane 0 and 7 in lane 1.
    static V index(int j) { return {_mm_set_pd(j + 1, j)}; }
    void store(double* p) const { _mm_storeu_pd(p, v); }
    friend V operator+(V a, V b) { return {_mm_add_pd(a.v, b.v)}; }
    friend V operator-(V a, V b) { return {_mm_sub_pd(a.v, b.v)}; }
    friend V operator*(V a, V b) { return {_mm_mul_pd(a.v, b.v)}; }
    friend V operator/(V a, V b) { return {_mm_div_pd(a.v, b.v)}; }
    static V sqrt(V a) { return {_mm_sqrt_pd(a.v)}; }
    static V negate(V a) { return {_mm_xor_pd(a.v, _mm_set1_pd(-0.0))}; }
    // Each lane of the result is all ones or all zeros, and zeros if either side is NaN. The other
    // comparisons do the same, and select relies on such whole-lane masks.
    static Mask lt(V a, V b) { return _mm_cmplt_pd(a.v, b.v); }
    static Mask le(V a, V b) { return _mm_cmple_pd(a.v, b.v); }
    static Mask gt(V a, V b) { return _mm_cmpgt_pd(a.v, b.v); }
    static Mask ge(V a, V b) { return _mm_cmpge_pd(a.v, b.v); }
    static Mask eq(V a, V b) { return _mm_cmpeq_pd(a.v, b.v); }
    static Mask both(Mask a, Mask b) { return _mm_and_pd(a, b); }
    static Mask either(Mask a, Mask b) { return _mm_or_pd(a, b); }
    // _mm_andnot_pd inverts its first operand, so b is passed first to get a without b.
    static Mask butNot(Mask a, Mask b) { return _mm_andnot_pd(b, a); }
    static bool any(Mask m) { return _mm_movemask_pd(m) != 0; }
    // Call it only when any(m) holds, since __builtin_ctz(0) is undefined. A hit in the upper lane
    // alone gives the bits 10, so 1.
    static int firstLane(Mask m) { return __builtin_ctz(static_cast<unsigned>(_mm_movemask_pd(m))); }
    // SSE2 has no blend instruction, so the mask keeps the bits of `yes`, its inverse those of
    // `no`, and the OR joins them.
    static V select(Mask m, V yes, V no) { return {_mm_or_pd(_mm_and_pd(m, yes.v), _mm_andnot_pd(m, no.v))}; }
};

#include "PairKernelsImpl.inc"

} // namespace pairsSse2

const PairKernels* sse2PairKernels()
{
    return &pairsSse2::kKernels;
}
