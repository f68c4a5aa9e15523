#include "World.h"

#include <cmath>

namespace {

Body* bodyOf(const ListNode* node)
{
    return static_cast<Body*>(node->getData());
}

// A deep copy of a body list, in order.
LinkedList* copyBodies(const LinkedList* list)
{
    LinkedList* copy = new LinkedList;
    for (ListNode* node = list->getHead(); node != nullptr; node = node->next)
        copy->addNode(new ListNode(new Body(*bodyOf(node))));
    return copy;
}

} // namespace

void World::update()
{
    updateBodies();

    // The step is a tenth of the shortest time scale of any pair, and at most a
    // hundredth of the visible height so that zooming in slows the clock.
    double h = viewSize / 10;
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
    timeStep = h * 0.1;

    adaptiveStepBodies(2);
    getAllAccelerations();
    recordTraces();
    elapsedTime += advancedTime;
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
        delete reference;
        delete stepped;
        adaptiveStepBodies(2 * n);
    } else {
        advancedTime = total;
        bodies = stepped;
        delete reference;
        delete before;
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
