/*
 * Drives a world tick by tick until its limit, a stop signal, a standing clock or a refused row
 * ends the loop. Rows pass through one lambda, which notes the update count it last measured.
 * After the loop that note decides whether a closing row is still due.
 */
#include "WorldRun.h"

#include "Camera.h"
#include "Clock.h"
#include "ProgressBar.h"
#include "World.h"

RunResult runWorld(World& world, const RunLimits& limits, const RowSink* rows, ProgressBar& progress,
    const volatile std::sig_atomic_t& stop)
{
    RunResult result;
    if (limits.byTime)
        progress.startUntil(limits.untilTime);
    else
        progress.startUpdates(limits.updates);

    // The window's view draws at least once between opening a world and the
    // first tick.
    applyFrameToWorld(world);

    const int startBodies = world.bodies->getElements();
    const double startEnergy = rows ? world.getEnergy() : 0.0;
    // After an update the energy is at hand: World::update() measured it.
    long long lastRow = -1;
    auto emitRow = [&](double energy) {
        lastRow = result.updatesDone;
        return (*rows)(measure(world, result.updatesDone, energy, startEnergy, startBodies));
    };
    if (rows && !emitRow(startEnergy)) {
        result.end = RunEnd::RowsFailed;
        return result;
    }

    for (;;) {
        // A world already at its limit gets no update: time 5 with untilTime 5 finishes with
        // updatesDone 0.
        if (limits.byTime ? !(world.elapsedTime < limits.untilTime) : result.updatesDone >= limits.updates)
            break;
        if (stop != 0) {
            result.end = RunEnd::Interrupted;
            break;
        }
        const double before = world.elapsedTime;
        clockTick(world, 1.0);
        ++result.updatesDone;
        // Negated so that a NaN time, which compares false with everything, also ends the run
        // here.
        if (limits.byTime && !(world.elapsedTime > before)) {
            result.end = RunEnd::TimeStands;
            progress.finish();
            return result;
        }
        if (rows && result.updatesDone % limits.every == 0 && !emitRow(world.energyAfterUpdate)) {
            result.end = RunEnd::RowsFailed;
            progress.finish();
            return result;
        }
        progress.step(result.updatesDone, world.elapsedTime);
    }
    progress.finish();
    // With every = 10 and 25 updates the loop wrote rows 10 and 20, and this adds 25; after 20
    // updates lastRow is already 20.
    if (rows && lastRow != result.updatesDone && !emitRow(world.energyAfterUpdate))
        result.end = RunEnd::RowsFailed;
    return result;
}
