// The pair kernels eight pairs at a time; built with -mavx512f and chosen only
// on processors that have it.
#include "PairKernels.h"

#include <immintrin.h>

namespace pairsAvx512 {

struct V {
    static constexpr int W = 8;
    using Mask = __mmask8;
    __m512d v;

    // The address needs no alignment, but all eight doubles from p on must be readable.
    static V load(const double* p) { return {_mm512_loadu_pd(p)}; }
    static V set1(double x) { return {_mm512_set1_pd(x)}; }
    static V index(int j)
    {
        // Every int is exact as a double, so adding the lane numbers loses nothing: index(16)
        // holds 16 in lane 0 up to 23 in lane 7.
        return {_mm512_add_pd(_mm512_set1_pd(j), _mm512_set_pd(7, 6, 5, 4, 3, 2, 1, 0))};
    }
    void store(double* p) const { _mm512_storeu_pd(p, v); }
    friend V operator+(V a, V b) { return {_mm512_add_pd(a.v, b.v)}; }
    friend V operator-(V a, V b) { return {_mm512_sub_pd(a.v, b.v)}; }
    friend V operator*(V a, V b) { return {_mm512_mul_pd(a.v, b.v)}; }
    friend V operator/(V a, V b) { return {_mm512_div_pd(a.v, b.v)}; }
    // The masked form names its pass-through operand, which keeps GCC 12 from
    // warning about the undefined one of _mm512_sqrt_pd.
    static V sqrt(V a) { return {_mm512_mask_sqrt_pd(a.v, 0xFF, a.v)}; }
    static V negate(V a)
    {
        // The sign bit is flipped through the integer form because _mm512_xor_pd needs AVX-512DQ,
        // which -mavx512f does not turn on. The constant is the lowest 64-bit integer, whose only
        // set bit is the sign; it is written as a subtraction because its magnitude does not fit a
        // signed literal.
        return {_mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(a.v), _mm512_set1_epi64(-0x7fffffffffffffffLL - 1)))};
    }
    static Mask lt(V a, V b) { return _mm512_cmp_pd_mask(a.v, b.v, _CMP_LT_OQ); }
    static Mask le(V a, V b) { return _mm512_cmp_pd_mask(a.v, b.v, _CMP_LE_OQ); }
    static Mask gt(V a, V b) { return _mm512_cmp_pd_mask(a.v, b.v, _CMP_GT_OQ); }
    static Mask ge(V a, V b) { return _mm512_cmp_pd_mask(a.v, b.v, _CMP_GE_OQ); }
    static Mask eq(V a, V b) { return _mm512_cmp_pd_mask(a.v, b.v, _CMP_EQ_OQ); }
    static Mask both(Mask a, Mask b) { return static_cast<Mask>(a & b); }
    static Mask either(Mask a, Mask b) { return static_cast<Mask>(a | b); }
    // ~b is widened to int and sets bits above the eight lanes; the AND with a clears them again.
    // With a = 1100 and b = 0100, 1000 remains.
    static Mask butNot(Mask a, Mask b) { return static_cast<Mask>(a & ~b); }
    static bool any(Mask m) { return m != 0; }
    // m must not be zero, for which __builtin_ctz is undefined. Mask 0x28 gives lane 3.
    static int firstLane(Mask m) { return __builtin_ctz(static_cast<unsigned>(m)); }
    // A set bit picks the second vector, so `yes` goes last.
    static V select(Mask m, V yes, V no) { return {_mm512_mask_blend_pd(m, no.v, yes.v)}; }
};

#include "PairKernelsImpl.inc"

} // namespace pairsAvx512

const PairKernels* avx512PairKernels()
{
    return &pairsAvx512::kKernels;
}
