#pragma once

#include "Body.h"
#include "LinkedList.h"

/// Calls `visit(a, b)` once for every pair of alive bodies of `bodies`, `a`
/// earlier in the list than `b`: the order in which the object loops meet the
/// pairs, which decides how their sums round and which of equal pairs wins.
template <typename Visit>
inline void forEachAlivePair(const LinkedList& bodies, Visit&& visit)
{
    for (ListNode* an = bodies.getHead(); an != nullptr; an = an->next) {
        Body* a = bodyOf(an);
        if (!a->alive)
            continue;
        for (ListNode* bn = an->next; bn != nullptr; bn = bn->next) {
            Body* b = bodyOf(bn);
            if (!b->alive)
                continue;
            visit(*a, *b);
        }
    }
}
