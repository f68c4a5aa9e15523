// The Edit menu's history. Bodies that a step did not change are shared with
// the steps around it, so the steps of panel edits cost a few kilobytes each
// in a world of 1000 bodies, and a run about one copy of the world (0.9 MB per
// 1000 bodies). Trace lines are shared the same way, but runs in a large world
// record many: beyond historyTracePieces pieces that the steps keep besides
// the world's own trace lines (those a run dropped at the world's bound, or
// that were cleared), the oldest steps let go of theirs, and undoing that far
// brings the bodies back without trace lines.
#include "WorldDocument.h"

#include "Timeline.h"
#include "World.h"
#include "WorldState.h"

#include <QUndoStack>

void WorldDocument::beginEdit()
{
    if (editDepth++ > 0)
        return;
    selectionBeforeEdit = world_->selectedId;
    // While the clock runs no step keeps the world before an edit; the
    // timeline needs it to tell a change of speed from one of the world.
    if (running)
        editBefore = worldRecorder->capture();
}

void WorldDocument::endEdit(const QString& text, bool marksModified, const QString& mergeKey)
{
    if (editDepth == 0)
        return;
    // An edit within an edit (a refresh's slider) belongs to the outer one.
    if (--editDepth > 0)
        return;
    // While the clock runs, whatever changes belongs to the run's one step.
    if (running) {
        sawChange(editBefore, worldRecorder->capture());
        editBefore.reset();
        emit worldEdited(Change::Edit);
        return;
    }
    // The acceleration arrows follow the edit now, not after the clock's next update.
    world_->getAllAccelerations();
    const std::shared_ptr<const WorldState> before = worldRecorder->last();
    const std::shared_ptr<const WorldState> after = worldRecorder->capture();
    if (!before || after == before || after->sameAs(*before))
        return;
    pushStep(new WorldEdit(*this, text, {before, selectionBeforeEdit}, {after, world_->selectedId}, marksModified,
                           false, mergeKey));
    sawChange(before, after);
    emit worldEdited(Change::Edit);
}

void WorldDocument::edit(const QString& text, bool marksModified, const std::function<void()>& change,
                         const QString& mergeKey)
{
    beginEdit();
    change();
    endEdit(text, marksModified, mergeKey);
}

void WorldDocument::settle()
{
    if (editDepth > 0)
        return;
    // No step, and no reason to begin the timeline afresh: the world is
    // another one at this moment, which a run from here goes on from.
    if (running) {
        timeline_->touched();
        return;
    }
    const std::shared_ptr<const WorldState> before = worldRecorder->last();
    const std::shared_ptr<const WorldState> after = worldRecorder->capture();
    if (before && after != before && !Timeline::onlyInputsDiffer(*before, *after))
        timeline_->touched();
}

bool WorldDocument::undo()
{
    // A run is one step, taken back after Stop: nothing is undone under a running clock.
    if (running || !undoStack->canUndo())
        return false;
    undoStack->undo();
    return true;
}

bool WorldDocument::redo()
{
    if (running || !undoStack->canRedo())
        return false;
    undoStack->redo();
    return true;
}

void WorldDocument::putBack(const WorldEdit::Side& side, bool marksModified, bool undoingRun, Change change)
{
    const std::shared_ptr<const WorldState> before = worldRecorder->capture();
    worldRecorder->putBack(side.state);
    sawChange(before, side.state);
    world_->selectedId = world_->getBody(side.selection) ? side.selection : 0;
    if (marksModified)
        setModified(true);
    // The graph measures from the world as it is after the undone run.
    if (undoingRun)
        restartSeries();
    emit worldEdited(change);
}

WorldEdit::Side WorldDocument::currentSide()
{
    return {worldRecorder->capture(), world_->selectedId};
}

void WorldDocument::pushStep(WorldEdit* step)
{
    undoStack->push(step);
    // The oldest steps let go of their trace lines first. The world's own
    // trace lines are not the history's to count.
    const std::size_t live = sharedTracePieces({worldRecorder->last().get()});
    for (int i = 0; i < undoStack->count() && sharedTracePieces(historyStates()) - live > historyTracePieces; ++i)
        const_cast<WorldEdit*>(static_cast<const WorldEdit*>(undoStack->command(i)))->forgetTraces();
}

std::vector<const WorldState*> WorldDocument::historyStates() const
{
    std::vector<const WorldState*> states{worldRecorder->last().get()};
    for (int i = 0; i < undoStack->count(); ++i)
        for (const WorldState* state : static_cast<const WorldEdit*>(undoStack->command(i))->states())
            states.push_back(state);
    return states;
}

std::size_t WorldDocument::historyBytes() const
{
    return sharedBytes(historyStates());
}
