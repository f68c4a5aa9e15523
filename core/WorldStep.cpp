#include "World.h"

#include "AlivePairs.h"
#include "FlatBodies.h"
#include "PairKernels.h"
#include "PairTeam.h"
#include "SharedPairPasses.h"
#include "SpareBodies.h"

#include <algorithm>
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
    const bool planar = flat.gather(bodies, FlatBodies::Which::LivingBodies, [&flat](int k, const Body& b) {
        if (!isPlanarZero(b.position.z) || !isPlanarZero(b.velocity.z))
            return false;
        flat.px[k] = b.position.x;
        flat.py[k] = b.position.y;
        flat.vx[k] = b.velocity.x;
        flat.vy[k] = b.velocity.y;
        flat.mass[k] = b.mass;
        return true;
    });
    if (!planar)
        return false;
    const int n = flat.count;
    double leastRatio = 0.0;
    double leastFall = 0.0;
    if (const std::shared_ptr<ThreadTeam> team = pairTeamFor(n))
        shareStepBounds(*team, kernels, flat, g, &leastRatio, &leastFall);
    else
        kernels.stepBounds(0, n, n, flat.padded, flat.px.data(), flat.py.data(), flat.vx.data(), flat.vy.data(),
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
    const bool planar = flat.gather(bodies, FlatBodies::Which::LivingBodies, [&flat](int k, const Body& b) {
        // Planar pairs add only zeros to worldForce.z, which leave it unchanged
        // unless it is -0.
        if (!isPlanarZero(b.position.z) || isNegativeZero(b.worldForce.z))
            return false;
        flat.px[k] = b.position.x;
        flat.py[k] = b.position.y;
        flat.mass[k] = b.mass;
        flat.ax[k] = b.worldForce.x;
        flat.ay[k] = b.worldForce.y;
        return true;
    });
    if (!planar)
        return false;
    const int n = flat.count;
    if (const std::shared_ptr<ThreadTeam> team = pairTeamFor(n))
        shareGravity(*team, kernels, flat, g);
    else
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

// The classic fourth-order Runge-Kutta scheme on x' = v, v' = a(x): slopes
// k1 at the start, k2 and k3 at two midpoints, k4 at the end, and the step
// x(dt) = x + (k1 + 2 (k2 + k3) + k4) dt / 6, likewise for v. A stage names the
// fields of the bodies that hold its slopes.
struct RungeKuttaStage {
    Vector Body::*velocity; // slope of x here, set by the stage before
    Vector Body::*acceleration; // slope of v here, taken from the forces here
    Vector Body::*nextVelocity; // slope of x at the next point; null on the last stage
};

constexpr RungeKuttaStage kRungeKutta[4] = {
    {&Body::rkVelocity1, &Body::rkAcceleration1, &Body::rkVelocity2},
    {&Body::rkVelocity2, &Body::rkAcceleration2, &Body::rkVelocity3},
    {&Body::rkVelocity3, &Body::rkAcceleration3, &Body::rkVelocity4},
    {&Body::rkVelocity4, &Body::rkAcceleration4, nullptr},
};

// One stage over every body, whose worldForce holds the forces at the stage's
// point: the acceleration slope, then the body moved from the start by `reach`
// along this stage's velocity slope to the next stage's point, where the next
// gravity pass finds the forces (the velocity stays at its start); after the
// last stage, position and velocity move to the end of the step of length
// `reach`. The forces are cleared for the next evaluation.
void rungeKuttaStage(const LinkedList* bodies, const RungeKuttaStage& stage, double reach)
{
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        Body* b = bodyOf(node);
        b->*stage.acceleration = b->getAcceleration();
        if (stage.nextVelocity != nullptr) {
            b->*stage.nextVelocity = b->startVelocity + b->*stage.acceleration * reach;
            b->position = b->startPosition + b->*stage.velocity * reach;
        } else {
            b->position = b->startPosition
                + ((b->rkVelocity1 + 2 * (b->rkVelocity2 + b->rkVelocity3)) + b->rkVelocity4) * reach / 6;
            b->velocity = b->startVelocity
                + ((b->rkAcceleration1 + 2 * (b->rkAcceleration2 + b->rkAcceleration3)) + b->rkAcceleration4)
                    * reach / 6;
        }
        b->worldForce.zero();
    }
}

// Of a world's settings, those that timeStepBodies() and getEnergy() read: what
// a world that steps bodies on its behalf must take from it.
void takeStepSettings(World& to, const World& from)
{
    to.gravityConstant = from.gravityConstant;
}

// The yardstick of an adaptive attempt of `world`: the same interval as its
// long step in n steps, made on a copy of its bodies in a world of its own, so
// that a helper thread may make them while the world makes the long step from
// the same state; the two share nothing.
class ShortSteps {
public:
    ShortSteps(const World& world, LinkedList* copy, int n) : copy(copy), world(world), step(world.timeStep / n), n(n) {}

    void operator()()
    {
        // One world per thread that makes them, holding the copy only while
        // it does.
        thread_local World stepping;
        LinkedList* own = stepping.bodies;
        stepping.bodies = copy;
        takeStepSettings(stepping, world);
        stepping.timeStep = step;
        stepping.timeStepCount = 0;
        for (int i = 0; i < n; ++i)
            stepping.timeStepBodies();
        energy = stepping.getEnergy();
        steps = stepping.timeStepCount;
        stepping.bodies = own;
    }

    /// The copy, stepped once they are made.
    LinkedList* const copy;
    double energy = 0.0;
    long long steps = 0;

private:
    const World& world;
    const double step;
    const int n;
};

// The energy check of the adaptive step compares the energy after one step of
// T (e1) with that after n steps of T / n (e2). They must agree to this
// fraction of e1...
constexpr double kEnergyTolerance = 1e-4;
// ...unless the short steps are this short already: then the attempt is
// accepted whatever the energies say, which ends the refinement.
constexpr double kShortestCheckedStep = 1e-5;

// True when the check rejects the long step. A ratio that is not a number (both
// energies 0) accepts and an infinite one (e1 = 0 alone) rejects; at the
// refinement cap every attempt is accepted.
bool energyCheckRejects(double e1, double e2, double shortStep, int n)
{
    const double error = std::fabs(e2 - e1) / std::fabs(e1);
    return error >= kEnergyTolerance && shortStep >= kShortestCheckedStep && n < World::kMaxRefinement;
}

} // namespace

void World::update()
{
    if (gravityTheta > 0.0) {
        updateTree();
        return;
    }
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
    const double g = gravityConstant;
    forEachAlivePair(*bodies, [&h, g](const Body& a, const Body& b) {
        const double d = (a.position - b.position).magnitudeSquared();
        const double v = (a.velocity - b.velocity).magnitudeSquared();
        const double t1 = std::sqrt(d / v);
        if (std::isfinite(t1) && h > t1)
            h = t1;
        const double acc = ((a.mass + b.mass) * g) / d;
        const double t2 = std::sqrt(d) / acc;
        if (std::isfinite(t2) && t2 < h)
            h = t2;
    });
    return h;
}

void World::recordTraces()
{
    bool tracing = false;
    for (ListNode* node = bodies->getHead(); node != nullptr && !tracing; node = node->next)
        tracing = bodyOf(node)->alive && bodyOf(node)->drawTrace;
    // Room for twice as many bodies as pieces: all the moments of the traces
    // while most bodies trace, the newest ones when few of many do.
    const std::uint32_t moment
        = tracing ? moments.record(*bodies, 2 * static_cast<std::size_t>(std::max(maxTraceSegments, 0))) : 0;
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
            segment->moment = moment;
            traces->addNode(new ListNode(segment));
        }
        body->update();
    }
    while (traces->getElements() > maxTraceSegments && traces->getHead() != nullptr)
        traces->deleteNode(traces->getHead());
    if (tracing)
        moments.forgetBefore(traces->getHead() != nullptr ? segmentOf(traces->getHead())->moment : moment);
}

void World::gravityBodies()
{
    if (gravityTheta > 0.0) {
        gravityTree();
        return;
    }
    const PairKernels* kernels = pairKernelsFor(bodies->getElements());
    if (kernels == nullptr || !gravityGathered(bodies, gravityConstant, *kernels))
        gravityObjectLoops();
}

void World::gravityObjectLoops()
{
    const double g = gravityConstant;
    forEachAlivePair(*bodies, [g](Body& a, Body& b) {
        const Vector d = a.position - b.position;
        // Coincident centres exert no force; skipping the pair also keeps an
        // infinite factor from meeting the zero direction (NaN).
        if (!(d.magnitude() > kVectorEpsilon))
            return;
        const double s = (-g * a.mass) * b.mass / d.magnitudeSquared();
        const Vector f = s * d.normalize();
        a.applyWorldForce(f);
        b.applyWorldForce(-1 * f);
    });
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

    // Classic fourth-order Runge-Kutta, its stage points half a step, half a
    // step and a whole step from the start.
    rungeKuttaStage(bodies, kRungeKutta[0], half);
    gravityBodies();
    rungeKuttaStage(bodies, kRungeKutta[1], half);
    gravityBodies();
    rungeKuttaStage(bodies, kRungeKutta[2], dt);
    gravityBodies();
    rungeKuttaStage(bodies, kRungeKutta[3], dt);
    return collideBodies(true);
}

void World::adaptiveStepBodies(int n)
{
    const double total = timeStep;
    LinkedList* before = copyBodies(bodies);
    // The same interval in n shorter steps is the yardstick of the long one;
    // a helper may make them meanwhile. This thread copies the bodies for it
    // (a copy is fastest where the bodies are).
    ShortSteps shortSteps(*this, copyBodies(bodies), n);
    const std::shared_ptr<ThreadTeam> team = pairTeamFor(bodies->getElements());
    const bool handed = team != nullptr && team->runAside(shortSteps);

    timeStepBodies();
    const double e1 = getEnergy();
    LinkedList* stepped = bodies;

    if (handed)
        team->finishAside();
    else
        shortSteps();
    const double e2 = shortSteps.energy;
    timeStepCount += shortSteps.steps;
    timeStep = total / n;

    if (energyCheckRejects(e1, e2, timeStep, n)) {
        // Again from the state before this attempt, with its short step as the
        // step: after k rejections an update of step T advances
        // advanceAfterRejections(T, k), that is T / 2^(k(k+1)/2).
        bodies = before;
        discardBodies(shortSteps.copy, bodies);
        discardBodies(stepped, bodies);
        adaptiveStepBodies(2 * n);
    } else {
        advancedTime = total;
        energyAfterUpdate = e1;
        discardBodies(shortSteps.copy, bodies);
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

double World::advanceAfterRejections(double step, int rejections)
{
    return step / std::ldexp(1.0, rejections * (rejections + 1) / 2);
}
