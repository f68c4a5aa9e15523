#include "ClosestPair.h"

#include "AlivePairs.h"
#include "World.h"

#include <cmath>

ClosestPair closestPair(const World& world)
{
    ClosestPair closest;
    double best = INFINITY;
    forEachAlivePair(*world.bodies, [&](const Body& a, const Body& b) {
        const double d = (a.position - b.position).magnitudeSquared();
        // Also takes an infinite distance, so two far bodies still make a pair.
        if (d < best || (closest.a == nullptr && d == best)) {
            best = d;
            closest = {&a, &b, std::sqrt(d)};
        }
    });
    return closest;
}
