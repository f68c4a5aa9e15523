// Runs of the clock: one step of the history from Start to Stop, the ticks,
// and the series the graph plots.
#include "WorldDocument.h"

#include "Timeline.h"
#include "World.h"
#include "WorldState.h"

void WorldDocument::startRun()
{
    if (running)
        return;
    if (moveDepth > 0)
        finishMove();
    runStart = currentSide();
    runStartMark.reset();
    running = true;
    emit runStarted();
}

void WorldDocument::stopRun()
{
    if (!running)
        return;
    running = false;
    const WorldEdit::Side end = currentSide();
    if (runStart.state && !end.state->sameAs(*runStart.state)) {
        if (runStartMark)
            pushStep(new TimelineStep(*this, tr("Run"), runStart, end, *runStartMark, mark(), true));
        else
            pushStep(new WorldEdit(*this, tr("Run"), runStart, end, true, true));
    }
    runStart = {};
    runStartMark.reset();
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
    return tickAt(world_->simSpeed);
}

int WorldDocument::tickAt(double speed)
{
    // The series' start is the world as the clock first finds it; one pass
    // over the pairs per start, none per tick.
    if (!conservation.started()) {
        conservation.start(*world_, world_->getEnergy());
        seriesOffset = -timeline_->moment();
    }
    // Taken up at an earlier moment, the run replaces what came after it.
    seriesToLast.reset();
    const long long from = timeline_->moment();
    const int made = timeline_->tick(speed);
    if (running && !runStartMark)
        runStartMark = TimelineMark{timeline_->revision(), from};
    updates += made;
    conservation.record(*world_, made);
    setModified(true);
    emit ticked(made);
    return made;
}

void WorldDocument::restartSeries()
{
    conservation.clear();
    seriesToLast.reset();
    emit seriesRestarted();
}
