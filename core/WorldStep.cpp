#include "World.h"

#include "FlatBodies.h"
#include "PairKernels.h"
#include "SpareBodies.h"

#include <cmath>

namespace {

bool isNegativeZero(double x)
{
    return x == 0.0 && std::signbit(x);
}

// The shortest time scale over the flat arrays, or false when only the object
// loop can tell it: a zero scale, whose sign depends on which pair gave it first.
bool leastTimeScaleGathered(const LinkedList* bodies, double g, const PairKernels& kernels, double& h)
{
    FlatBodies& flat = flatBodies();
    flat.prepare(bodies->getElements());
    int n = 0;
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        const Body* b = bodyOf(node);
        if (!b->alive)
            continue;
        if (!isPlanarZero(b->position.z) || !isPlanarZero(b->velocity.z))
            return false;
        flat.px[n] = b->position.x;
        flat.py[n] = b->position.y;
        flat.vx[n] = b->velocity.x;
        flat.vy[n] = b->velocity.y;
        flat.mass[n] = b->mass;
        ++n;
    }
    flat.finish(n);
    double leastRatio = 0.0;
    double leastFall = 0.0;
    kernels.stepBounds(n, flat.padded, flat.px.data(), flat.py.data(), flat.vx.data(), flat.vy.data(),
        flat.mass.data(), g, &leastRatio, &leastFall);
    const double t1 = std::sqrt(leastRatio);
    const double least = t1 < leastFall ? t1 : leastFall;
    if (least == 0.0)
        return false;
    // Every candidate other than zero has one bit pattern, so the least one is
    // the one the pair loop keeps, whatever the order.
    if (least < h)
        h = least;
    return true;
}

// Gravity over the flat arrays; false, with nothing changed, when the flat sums
// could differ from the object loop's (a third component, or a force that is
// not finite).
bool gravityGathered(const LinkedList* bodies, double g, const PairKernels& kernels)
{
    FlatBodies& flat = flatBodies();
    flat.prepare(bodies->getElements());
    int n = 0;
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        const Body* b = bodyOf(node);
        if (!b->alive)
            continue;
        // Planar pairs add only zeros to worldForce.z, which leave it unchanged
        // unless it is -0.
        if (!isPlanarZero(b->position.z) || isNegativeZero(b->worldForce.z))
            return false;
        flat.node[n] = node;
        flat.px[n] = b->position.x;
        flat.py[n] = b->position.y;
        flat.mass[n] = b->mass;
        flat.ax[n] = b->worldForce.x;
        flat.ay[n] = b->worldForce.y;
        ++n;
    }
    flat.finish(n);
    kernels.gravity(n, flat.padded, flat.px.data(), flat.py.data(), flat.mass.data(), g, flat.ax.data(),
        flat.ay.data(), flat.rows.data());
    // A force that is not finite may come from a factor that is not, whose
    // product with the zero third component the flat sums leave out.
    for (int k = 0; k < n; ++k) {
        if (!std::isfinite(flat.ax[k]) || !std::isfinite(flat.ay[k]))
            return false;
    }
    for (int k = 0; k < n; ++k) {
        flat.body(k)->worldForce.x = flat.ax[k];
        flat.body(k)->worldForce.y = flat.ay[k];
    }
    return true;
}

} // namespace

void World::update()
{
    updateBodies();

    // The step is a tenth of the shortest time scale of any pair, and at most a
    // hundredth of the visible height so that zooming in slows the clock.
    double h = viewSize / 10;
    const PairKernels* kernels = pairKernelsFor(bodies->getElements());
    if (kernels == nullptr || !leastTimeScaleGathered(bodies, gravityConstant, *kernels, h))
        h = leastTimeScaleObjectLoops(h);
    timeStep = h * 0.1;

    adaptiveStepBodies(2);
    getAllAccelerations();
    recordTraces();
    elapsedTime += advancedTime;
}

double World::leastTimeScaleObjectLoops(double h) const
{
    for (ListNode* an = bodies->getHead(); an != nullptr; an = an->next) {
        const Body* a = bodyOf(an);
        if (!a->alive)
            continue;
        for (ListNode* bn = an->next; bn != nullptr; bn = bn->next) {
            const Body* b = bodyOf(bn);
            if (!b->alive)
                continue;
            const double d = (a->position - b->position).magnitudeSquared();
            const double v = (a->velocity - b->velocity).magnitudeSquared();
            const double t1 = std::sqrt(d / v);
            if (std::isfinite(t1) && h > t1)
                h = t1;
            const double acc = ((a->mass + b->mass) * gravityConstant) / d;
            const double t2 = std::sqrt(d) / acc;
            if (std::isfinite(t2) && t2 < h)
                h = t2;
        }
    }
    return h;
}

void World::recordTraces()
{
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        Body* body = bodyOf(node);
        if (!body->alive)
            continue;
        if (body->drawTrace) {
            HistorySegment* segment = new HistorySegment;
            segment->start = body->lastPosition;
            segment->end = body->position;
            segment->colorR = body->colorR;
            segment->colorG = body->colorG;
            segment->colorB = body->colorB;
            traces->addNode(new ListNode(segment));
        }
        body->update();
    }
    while (traces->getElements() > maxTraceSegments && traces->getHead() != nullptr)
        traces->deleteNode(traces->getHead());
}

void World::gravityBodies()
{
    const PairKernels* kernels = pairKernelsFor(bodies->getElements());
    if (kernels == nullptr || !gravityGathered(bodies, gravityConstant, *kernels))
        gravityObjectLoops();
}

void World::gravityObjectLoops()
{
    for (ListNode* an = bodies->getHead(); an != nullptr; an = an->next) {
        Body* a = bodyOf(an);
        if (!a->alive)
            continue;
        for (ListNode* bn = an->next; bn != nullptr; bn = bn->next) {
            Body* b = bodyOf(bn);
            if (!b->alive)
                continue;
            const Vector d = a->position - b->position;
            // Coincident centres exert no force; skipping the pair also keeps an
            // infinite factor from meeting the zero direction (NaN).
            if (!(d.magnitude() > kVectorEpsilon))
                continue;
            const double s = (-gravityConstant * a->mass) * b->mass / d.magnitudeSquared();
            const Vector f = s * d.normalize();
            a->applyWorldForce(f);
            b->applyWorldForce(-1 * f);
        }
    }
}

bool World::timeStepBodies()
{
    ++timeStepCount;
    const double dt = timeStep;
    const double half = dt * 0.5;

    worldForceZeroBodies();
    gravityBodies();
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        Body* b = bodyOf(node);
        b->rkVelocity1 = b->velocity;
        b->startVelocity = b->velocity;
        b->startPosition = b->position;
        b->eulerPosition = b->position;
        b->eulerVelocity = b->velocity;
        b->acceleration = b->getAcceleration();
        b->eulerAcceleration = b->acceleration;
    }

    // A trial Euler step catches the contacts of this step before the
    // Runge-Kutta stages would fly the bodies through each other.
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        Body* b = bodyOf(node);
        const Vector v = b->eulerAcceleration * dt + b->eulerVelocity;
        const Vector x = v * dt + b->eulerPosition;
        b->position = x;
        b->velocity = v;
    }
    if (collideBodies(true))
        return true;
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        Body* b = bodyOf(node);
        b->position = b->startPosition;
        b->velocity = b->startVelocity;
    }

    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        Body* b = bodyOf(node);
        b->rkAcceleration1 = b->getAcceleration();
        b->rkVelocity2 = b->startVelocity + b->rkAcceleration1 * half;
        b->position = b->startPosition + b->rkVelocity1 * half;
        b->worldForce.zero();
    }
    gravityBodies();
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        Body* b = bodyOf(node);
        b->rkAcceleration2 = b->getAcceleration();
        b->rkVelocity3 = b->startVelocity + b->rkAcceleration2 * half;
        b->position = b->startPosition + b->rkVelocity2 * half;
        b->worldForce.zero();
    }
    gravityBodies();
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        Body* b = bodyOf(node);
        b->rkAcceleration3 = b->getAcceleration();
        b->rkVelocity4 = b->startVelocity + b->rkAcceleration3 * dt;
        b->position = b->startPosition + b->rkVelocity3 * dt;
        b->worldForce.zero();
    }
    gravityBodies();
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        Body* b = bodyOf(node);
        b->rkAcceleration4 = b->getAcceleration();
        b->position = b->startPosition
            + ((b->rkVelocity1 + 2 * (b->rkVelocity2 + b->rkVelocity3)) + b->rkVelocity4) * dt / 6;
        b->velocity = b->startVelocity
            + ((b->rkAcceleration1 + 2 * (b->rkAcceleration2 + b->rkAcceleration3)) + b->rkAcceleration4) * dt / 6;
        b->worldForce.zero();
    }
    return collideBodies(true);
}

void World::adaptiveStepBodies(int n)
{
    const double total = timeStep;
    LinkedList* reference = copyBodies(bodies);
    LinkedList* before = copyBodies(bodies);

    timeStepBodies();
    const double e1 = getEnergy();
    LinkedList* stepped = bodies;

    // The same interval in n shorter steps is the yardstick of the long one.
    bodies = reference;
    timeStep = total / n;
    for (int i = 0; i < n; ++i)
        timeStepBodies();
    const double e2 = getEnergy();

    const double error = std::fabs(e2 - e1) / std::fabs(e1);
    const bool rejected = error >= 1e-4 && timeStep >= 1e-5 && n < kMaxRefinement;
    if (rejected) {
        bodies = before;
        discardBodies(reference, bodies);
        discardBodies(stepped, bodies);
        adaptiveStepBodies(2 * n);
    } else {
        advancedTime = total;
        energyAfterUpdate = e1;
        bodies = stepped;
        discardBodies(reference, bodies);
        discardBodies(before, bodies);
    }
    timeStep = n * timeStep;
}

void World::getAllAccelerations()
{
    worldForceZeroBodies();
    gravityBodies();
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next)
        bodyOf(node)->acceleration = bodyOf(node)->getAcceleration();
    worldForceZeroBodies();
}
