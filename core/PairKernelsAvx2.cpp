// The pair kernels four pairs at a time; built with -mavx2 and chosen only on
// processors that have it.
#include "PairKernels.h"

#include <immintrin.h>

namespace pairsAvx2 {

// The text included below is compiled against this type, so it has to stand before that include
// and inside the same namespace.
struct V {
    static constexpr int W = 4;
    using Mask = __m256d;
    __m256d v;

    static V load(const double* p) { return {_mm256_loadu_pd(p)}; }
    static V set1(double x) { return {_mm256_set1_pd(x)}; }
    // _mm256_set_pd takes the highest lane first, so index(8) puts 8 in lane 0 and 11 in lane 3,
    // the order load uses.
    static V index(int j) { return {_mm256_set_pd(j + 3, j + 2, j + 1, j)}; }
    void store(double* p) const { _mm256_storeu_pd(p, v); }
    friend V operator+(V a, V b) { return {_mm256_add_pd(a.v, b.v)}; }
    friend V operator-(V a, V b) { return {_mm256_sub_pd(a.v, b.v)}; }
    friend V operator*(V a, V b) { return {_mm256_mul_pd(a.v, b.v)}; }
    friend V operator/(V a, V b) { return {_mm256_div_pd(a.v, b.v)}; }
    static V sqrt(V a) { return {_mm256_sqrt_pd(a.v)}; }
    // Flipping the sign bit turns 0.0 into -0.0, which subtracting from zero would not.
    static V negate(V a) { return {_mm256_xor_pd(a.v, _mm256_set1_pd(-0.0))}; }
    // Ordered comparison: a lane with a NaN on either side is false, so ge is not the complement
    // of lt.
    static Mask lt(V a, V b) { return _mm256_cmp_pd(a.v, b.v, _CMP_LT_OQ); }
    static Mask le(V a, V b) { return _mm256_cmp_pd(a.v, b.v, _CMP_LE_OQ); }
    static Mask gt(V a, V b) { return _mm256_cmp_pd(a.v, b.v, _CMP_GT_OQ); }
    static Mask ge(V a, V b) { return _mm256_cmp_pd(a.v, b.v, _CMP_GE_OQ); }
    static Mask eq(V a, V b) { return _mm256_cmp_pd(a.v, b.v, _CMP_EQ_OQ); }
    static Mask both(Mask a, Mask b) { return _mm256_and_pd(a, b); }
    static Mask either(Mask a, Mask b) { return _mm256_or_pd(a, b); }
    // The intrinsic inverts its first operand, hence b before a.
    static Mask butNot(Mask a, Mask b) { return _mm256_andnot_pd(b, a); }
    static bool any(Mask m) { return _mm256_movemask_pd(m) != 0; }
    // Needs a set lane, as __builtin_ctz(0) is undefined. Lanes 1 and 3 give the bits 1010, so 1.
    static int firstLane(Mask m) { return __builtin_ctz(static_cast<unsigned>(_mm256_movemask_pd(m))); }
    static V select(Mask m, V yes, V no) { return {_mm256_blendv_pd(no.v, yes.v, m)}; }
};

#include "PairKernelsImpl.inc"

} // namespace pairsAvx2

const PairKernels* avx2PairKernels()
{
    return &pairsAvx2::kKernels;
}
