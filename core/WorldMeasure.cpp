/*
 * Computes quantities of the whole world from the body list: energy, momentum, centre of mass and
 * extent. getEnergy has three ways to its result: the tree when an opening angle is set, the flat
 * pair kernels when they are available and all bodies lie in the plane, and otherwise a plain loop
 * over pairs. None of the sums here skips bodies that are no longer alive.
 */
#include "World.h"

#include "FlatBodies.h"
#include "PairKernels.h"

#include <cmath>

namespace {


// The potential energy over the flat arrays; false when a body leaves the plane.
bool potentialGathered(const LinkedList* bodies, double g, const PairKernels& kernels, double& potential)
{
    FlatBodies& flat = flatBodies();
    // The callback copies one body into slot k and returns false to give up on the flat way.
    const bool planar = flat.gather(bodies, FlatBodies::Which::AllBodies, [&flat](int k, const Body& b) {
        if (!isPlanarZero(b.position.z))
            return false;
        flat.px[k] = b.position.x;
        flat.py[k] = b.position.y;
        flat.mass[k] = b.mass;
        return true;
    });
    if (!planar)
        return false;
    const int n = flat.count;
    potential = kernels.potential(n, flat.padded, flat.px.data(), flat.py.data(), flat.mass.data(), g);
    return true;
}

} // namespace

double World::getEnergy() const
{
    if (gravityTheta > 0.0)
        return energyOfTree();
    const PairKernels* kernels = pairKernelsFor(bodies->getElements());
    double potential = 0.0;
    // potential is written only on success, so after a failure the loops below still start from 0.
    if (kernels != nullptr && potentialGathered(bodies, gravityConstant, *kernels, potential)) {
        double kinetic = 0.0;
        for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
            const Body* p = bodyOf(node);
            // Mass times velocity, then the dot product with velocity; the half is applied once at
            // the end.
            kinetic += (p->mass * p->velocity) * p->velocity;
        }
        return kinetic * 0.5 - potential;
    }

    double kinetic = 0.0;
    for (ListNode* pn = bodies->getHead(); pn != nullptr; pn = pn->next) {
        const Body* p = bodyOf(pn);
        // Starting behind p counts each pair once.
        for (ListNode* qn = pn->next; qn != nullptr; qn = qn->next) {
            const Body* q = bodyOf(qn);
            const double distance = (p->position - q->position).magnitude();
            // Pairs too close to pull each other hold no energy either.
            if (distance <= kVectorEpsilon)
                continue;
            // Summed as a positive amount and subtracted at the end: masses 2 and 3 at distance 2
            // with a constant of 1 add 3.
            potential += ((gravityConstant * p->mass) * q->mass) / distance;
        }
        kinetic += (p->mass * p->velocity) * p->velocity;
    }
    return kinetic * 0.5 - potential;
}

Vector World::getMomentum() const
{
    Vector total;
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next)
        total += bodyOf(node)->mass * bodyOf(node)->velocity;
    return total;
}

Vector World::getCenterOfMass() const
{
    Vector sum;
    double mass = 0.0;
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        sum += bodyOf(node)->position * bodyOf(node)->mass;
        mass += bodyOf(node)->mass;
    }
    // If the total mass is refused as a divisor, the sum stays undivided.
    sum /= mass;
    return sum;
}

double World::getSize() const
{
    const Vector center = getCenterOfMass();
    // Starting from the largest radius, which is at least 1, keeps the result at 4 or more.
    double size = getLargestRadius();
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        const double r = (bodyOf(node)->position - center).magnitude();
        if (r > size)
            size = r;
    }
    return 4 * size;
}
