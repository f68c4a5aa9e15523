// The timeline: every update since the world was last replaced or edited, and
// the moves along it, each a step of the history. The series the graph plots
// follows the world to the moment brought back.
#include "WorldDocument.h"

#include "ClockInputs.h"
#include "Measurements.h"
#include "Timeline.h"
#include "World.h"
#include "WorldState.h"

namespace {

long long lastUpdate(const ConservationSeries& series)
{
    return series.buckets().empty() ? 0 : series.buckets().back().last.update;
}

} // namespace

TimelineMark WorldDocument::mark() const
{
    return {timeline_->revision(), timeline_->moment()};
}

void WorldDocument::beginTimeline()
{
    timeline_->begin();
    // Whatever was recorded after the moment the world was at is gone with it.
    seriesToLast.reset();
    seriesOffset = lastUpdate(conservation);
}

void WorldDocument::sawChange(const std::shared_ptr<const WorldState>& before,
                              const std::shared_ptr<const WorldState>& after)
{
    if (!before || !after || before == after || Timeline::onlyInputsDiffer(*before, *after))
        return;
    beginTimeline();
}

void WorldDocument::setTimelineBudget(std::size_t bytes)
{
    timeline_->setBudget(bytes);
}

bool WorldDocument::moveTo(long long moment)
{
    if (!timeline_->goTo(moment))
        return false;
    // The next step begins from the world as it is now.
    worldRecorder->capture();
    setModified(true);
    followSeries();
    emit timelineMoved();
    return true;
}

void WorldDocument::followSeries()
{
    if (!seriesToLast) {
        if (!conservation.started())
            return;
        seriesToLast = conservation;
    }
    // Samples are taken per tick: the moment's own sample is measured again
    // unless a tick ended there.
    const long long update = timeline_->moment() + seriesOffset;
    ConservationSeries shown = *seriesToLast;
    shown.cutAfter(update);
    if (update > lastUpdate(shown)) {
        const Measurements& start = shown.startRow();
        shown.record(measure(*world_, update, world_->energyAfterUpdate, start.energy, start.bodies));
    }
    conservation = std::move(shown);
    if (timeline_->moment() == timeline_->last()) {
        conservation = std::move(*seriesToLast);
        seriesToLast.reset();
    }
    emit seriesRestarted();
}

bool WorldDocument::goTo(long long moment)
{
    if (running)
        return false;
    beginMove();
    const bool moved = moveTo(moment);
    endMove();
    return moved;
}

void WorldDocument::beginMove()
{
    if (running || moveDepth++ > 0)
        return;
    moveStart = currentSide();
    moveStartMark = mark();
}

void WorldDocument::endMove()
{
    if (moveDepth == 0 || --moveDepth > 0)
        return;
    finishMove();
}

void WorldDocument::finishMove()
{
    moveDepth = 0;
    const WorldEdit::Side end = currentSide();
    if (!moveStart.state || end.state->sameAs(*moveStart.state))
        return;
    const QString time = QString::number(world_->elapsedTime, 'g', 6);
    pushStep(new TimelineStep(*this, tr("Go to time %1").arg(time), moveStart, end, moveStartMark, mark(), false));
    moveStart = {};
}

bool WorldDocument::stepBack()
{
    return timeline_->moment() > timeline_->first() && goTo(timeline_->moment() - 1);
}

bool WorldDocument::stepForward()
{
    if (running)
        return false;
    if (timeline_->moment() < timeline_->last())
        return goTo(timeline_->moment() + 1);
    // At the end, one new update, as a tick of speed 1 makes it.
    beginMove();
    tickAt(1.0);
    emit timelineMoved();
    endMove();
    return true;
}

bool WorldDocument::returnTo(const TimelineMark& at, const WorldEdit::Side& side, Change change)
{
    if (running || at.revision != timeline_->revision() || at.moment < timeline_->first()
        || at.moment > timeline_->last())
        return false;
    // Undo never moves the camera: it is the user's view, not the world.
    const ClockInputs view = ClockInputs::of(*world_);
    timeline_->goTo(at.moment);
    world_->viewX = view.viewX;
    world_->viewY = view.viewY;
    world_->viewSize = view.viewSize;
    world_->gridWidth = view.gridWidth;
    world_->trackMode = view.trackMode;
    world_->selectedId = world_->getBody(side.selection) ? side.selection : 0;
    worldRecorder->capture();
    setModified(true);
    // An undone run is a move back along the timeline like any other: the
    // graph shows the series up to where the run began, which it keeps.
    followSeries();
    emit timelineMoved();
    emit worldEdited(change);
    return true;
}
