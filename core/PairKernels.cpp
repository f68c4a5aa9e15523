/*
 * Chooses which set of pair loops a world uses. A path can be forced through setPairPath;
 * otherwise the widest set this processor can run is taken, and small worlds get null, which tells
 * the caller to run its object loops.
 */
#include "PairKernels.h"

#include "Vector.h"

#include <initializer_list>

static_assert(kNearestPair == kVectorEpsilon, "the pair kernels and the object loops must skip the same close pairs");

const PairKernels* portablePairKernels();
#if defined(ORBITELLE_X86_KERNELS)
const PairKernels* sse2PairKernels();
const PairKernels* avx2PairKernels();
const PairKernels* avx512PairKernels();
#endif

namespace {

// Below this many bodies gathering costs more than the object loops.
constexpr int kFewestGathered = 6;

// A plain variable shared by all worlds, so set the path while no other thread is asking for
// kernels.
PairPath chosenPath = PairPath::Automatic;

const PairKernels* kernelsOf(PairPath path)
{
    switch (path) {
    case PairPath::Portable:
        return portablePairKernels();
#if defined(ORBITELLE_X86_KERNELS)
    case PairPath::Sse2:
        return sse2PairKernels();
    case PairPath::Avx2:
        // The processor is asked first, since running instructions it lacks would end the program.
        return __builtin_cpu_supports("avx2") ? avx2PairKernels() : nullptr;
    case PairPath::Avx512:
        return __builtin_cpu_supports("avx512f") ? avx512PairKernels() : nullptr;
#endif
    default:
        return nullptr;
    }
}

const PairKernels* widestKernels()
{
    // Worked out once, on the first call, and then kept; the widest path is tried first.
    static const PairKernels* const widest = [] {
        for (PairPath path : {PairPath::Avx512, PairPath::Avx2, PairPath::Sse2}) {
            if (const PairKernels* kernels = kernelsOf(path))
                return kernels;
        }
        return portablePairKernels();
    }();
    return widest;
}

} // namespace

void setPairPath(PairPath path)
{
    // A path that cannot run here falls back to the automatic choice, so pairPath may return
    // something other than what was set.
    chosenPath = pairPathAvailable(path) ? path : PairPath::Automatic;
}

PairPath pairPath()
{
    return chosenPath;
}

bool pairPathAvailable(PairPath path)
{
    return path == PairPath::Automatic || path == PairPath::ObjectLoops || kernelsOf(path) != nullptr;
}

const PairKernels* pairKernelsFor(int count)
{
    switch (chosenPath) {
    case PairPath::Automatic:
        // With the limit at 6, five bodies give null and six give the widest kernels.
        return count < kFewestGathered ? nullptr : widestKernels();
    case PairPath::ObjectLoops:
        return nullptr;
    default:
        return kernelsOf(chosenPath);
    }
}
