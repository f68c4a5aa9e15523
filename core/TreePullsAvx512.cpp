// The pulls of the gravity tree's walk: built with -mavx512f and chosen only on
// processors that have it.
#include "TreePulls.h"

namespace treePullsAvx512 {
#include "TreePullsImpl.inc"
} // namespace treePullsAvx512

TreePullsLoop avx512TreePulls()
{
    return treePullsAvx512::pullGroup;
}
