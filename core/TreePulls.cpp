/*
 * Picks the compiled pull loop that matches the path pairPath() reports. Without
 * ORBITELLE_X86_KERNELS every path ends at the portable loop.
 */
#include "TreePulls.h"

#include "PairPath.h"

TreePullsLoop portableTreePulls();
#if defined(ORBITELLE_X86_KERNELS)
TreePullsLoop avx2TreePulls();
TreePullsLoop avx512TreePulls();
#endif

namespace {

TreePullsLoop widestTreePulls()
{
#if defined(ORBITELLE_X86_KERNELS)
    // The processor is asked once, on the first call. AVX-512 is tested first, since processors
    // with it also support AVX2 and would otherwise get the narrower loop.
    static const TreePullsLoop widest = __builtin_cpu_supports("avx512f") ? avx512TreePulls()
        : __builtin_cpu_supports("avx2")                                  ? avx2TreePulls()
                                                                          : portableTreePulls();
    return widest;
#else
    return portableTreePulls();
#endif
}

} // namespace

TreePullsLoop treePullsLoop()
{
    switch (pairPath()) {
#if defined(ORBITELLE_X86_KERNELS)
    // setPairPath() takes only a path the processor runs.
    case PairPath::Avx2:
        return avx2TreePulls();
    case PairPath::Avx512:
        return avx512TreePulls();
#endif
    case PairPath::Automatic:
        return widestTreePulls();
    default:
        return portableTreePulls();
    }
}
