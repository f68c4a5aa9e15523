// Runs of the clock: one step of the history from Start to Stop, the ticks,
// and the series the graph plots.
#include "WorldDocument.h"

#include "Clock.h"
#include "World.h"
#include "WorldState.h"

void WorldDocument::startRun()
{
    if (running)
        return;
    runStart = currentSide();
    running = true;
    emit runStarted();
}

void WorldDocument::stopRun()
{
    if (!running)
        return;
    running = false;
    const WorldEdit::Side end = currentSide();
    if (runStart.state && !end.state->sameAs(*runStart.state))
        pushStep(new WorldEdit(*this, tr("Run"), runStart, end, true, true));
    runStart = {};
    emit runStopped();
}

void WorldDocument::dropRun()
{
    if (!running)
        return;
    running = false;
    runStart = {};
    emit runStopped();
}

int WorldDocument::tick()
{
    // The series' start is the world as the clock first finds it; one pass
    // over the pairs per start, none per tick.
    if (!conservation.started())
        conservation.start(*world_, world_->getEnergy());
    const int made = clockTick(*world_, world_->simSpeed);
    updates += made;
    conservation.record(*world_, made);
    setModified(true);
    emit ticked(made);
    return made;
}

void WorldDocument::restartSeries()
{
    conservation.clear();
    emit seriesRestarted();
}
