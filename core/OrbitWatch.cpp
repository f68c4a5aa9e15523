/*
 * Follows the selected body around its primary while the world runs, adds up the angle swept and
 * times each whole turn. follow is meant to be called again and again: it takes one sample
 * whenever the world time has moved on, and starts afresh when the run, the body or the primary
 * changes or time goes back. Each sample also feeds the record of swept areas.
 */
#include "OrbitWatch.h"

#include "OrbitElements.h"
#include "World.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kTurn = 2.0 * 3.14159265358979323846;

} // namespace

void OrbitWatch::clear()
{
    watchedBody = 0;
    watchedPrimary = 0;
    sampled = false;
    turns = 0;
    angle = 0.0;
    areas.clear();
}

double OrbitWatch::meanPeriod() const
{
    if (turns == 0)
        return std::numeric_limits<double>::quiet_NaN();
    // Only whole turns count: a start at 10 and a third turn finished at 40 give 10.
    return (lastTurnTime - startTime) / static_cast<double>(turns);
}

void OrbitWatch::follow(const World& world, bool running)
{
    const bool started = running && !wasRunning;
    wasRunning = running;
    const Body* body = world.bodies ? world.getBody(world.selectedId) : nullptr;
    const BodyOrbit orbit = body ? bodyOrbit(world, *body) : BodyOrbit();
    if (orbit.primary == nullptr) {
        if (watchedBody != 0)
            clear();
        return;
    }
    const int primary = orbit.primary->id;
    if (started || body->id != watchedBody || primary != watchedPrimary
        || (sampled && world.elapsedTime < lastTime)) {
        restart(world, body->id, primary, running);
        return;
    }
    if (!running || !(world.elapsedTime > lastTime))
        return;
    const Vector offset = body->position - orbit.primary->position;
    // The atan2 of cross and dot product is the signed angle between the two offsets: from (1, 0)
    // to (0, 1) it is a quarter turn. It cannot exceed half a turn, so samples must lie closer
    // together than that.
    addTurnAngle(world.elapsedTime, std::atan2(lastOffset.x * offset.y - lastOffset.y * offset.x,
                                        lastOffset.x * offset.x + lastOffset.y * offset.y));
    areas.add({world.elapsedTime, offset, body->velocity - orbit.primary->velocity});
    // Updated only now, because addTurnAngle interpolates from the time of the previous sample.
    lastTime = world.elapsedTime;
    lastOffset = offset;
}

void OrbitWatch::restart(const World& world, int bodyId, int primaryId, bool running)
{
    clear();
    watchedBody = bodyId;
    watchedPrimary = primaryId;
    // Stopped, the watch only remembers whom it watches; the start of a run
    // starts the sweep.
    if (!running)
        return;
    const Body* body = world.getBody(bodyId);
    const Body* primary = world.getBody(primaryId);
    const Vector offset = body->position - primary->position;
    const Vector velocity = body->velocity - primary->velocity;
    const OrbitElements elements = orbitElements(offset, velocity, world.gravityConstant * (body->mass + primary->mass));
    sampled = true;
    lastTime = startTime = lastTurnTime = world.elapsedTime;
    lastOffset = offset;
    // An unbound orbit hands over a NaN period here.
    areas.start(elements.period, {world.elapsedTime, offset, velocity});
}

void OrbitWatch::addTurnAngle(double time, double step)
{
    // Magnitudes make clockwise orbits count too. The angle itself keeps its sign, so swinging
    // back undoes progress, but turns already counted stay.
    const double before = std::fabs(angle);
    angle += step;
    const double after = std::fabs(angle);
    // Each whole turn passed during the step, at the time its angle was
    // reached (the angle taken as growing evenly over the step).
    while (after >= static_cast<double>(turns + 1) * kTurn && after > before) {
        ++turns;
        // From 6.0 to 6.5 radians the first turn, at 6.283, lies at a fraction of about 0.57;
        // between times 10 and 11 it is dated 10.57.
        const double fraction = (static_cast<double>(turns) * kTurn - before) / (after - before);
        lastTurnTime = lastTime + fraction * (time - lastTime);
    }
}
