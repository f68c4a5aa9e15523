// The pulls of the gravity tree's walk on any processor, as wide as its
// baseline instruction set allows.
#include "TreePulls.h"

namespace treePullsPortable {
#include "TreePullsImpl.inc"
} // namespace treePullsPortable

TreePullsLoop portableTreePulls()
{
    return treePullsPortable::pullGroup;
}
