#include "ClosestPair.h"

#include "World.h"

#include <cmath>

ClosestPair closestPair(const World& world)
{
    ClosestPair closest;
    double best = INFINITY;
    for (ListNode* an = world.bodies->getHead(); an != nullptr; an = an->next) {
        const Body* a = bodyOf(an);
        if (!a->alive)
            continue;
        for (ListNode* bn = an->next; bn != nullptr; bn = bn->next) {
            const Body* b = bodyOf(bn);
            if (!b->alive)
                continue;
            const double d = (a->position - b->position).magnitudeSquared();
            // Also takes an infinite distance, so two far bodies still make a pair.
            if (d < best || (closest.a == nullptr && d == best)) {
                best = d;
                closest = {a, b, std::sqrt(d)};
            }
        }
    }
    return closest;
}
