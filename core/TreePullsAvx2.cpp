// The pulls of the gravity tree's walk: built with -mavx2 and chosen only on
// processors that have it.
#include "TreePulls.h"

namespace treePullsAvx2 {
#include "TreePullsImpl.inc"
} // namespace treePullsAvx2

TreePullsLoop avx2TreePulls()
{
    return treePullsAvx2::pullGroup;
}
