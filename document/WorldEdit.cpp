/*
 * A step holds shared states of both ends and hands one to the document's putBack; merging
 * stretches it over the next step.
 */
#include "WorldEdit.h"

#include "WorldDocument.h"
#include "WorldState.h"

#include <utility>

WorldEdit::WorldEdit(WorldDocument& document, const QString& text, Side before, Side after, bool marksModified,
                     bool isRun, QString mergeKey)
    : QUndoCommand(text), document(document), before(std::move(before)), after(std::move(after)),
      marksModified(marksModified), run(isRun), mergeKey(std::move(mergeKey))
{
}

void WorldEdit::undo()
{
    document.putBack(before, marksModified, run, WorldDocument::Change::Undo);
}

void WorldEdit::redo()
{
    // Pushed after the edit itself changed the world.
    if (done) {
        done = false;
        return;
    }
    document.putBack(after, marksModified, false, WorldDocument::Change::Redo);
}

int WorldEdit::id() const
{
    // QUndoStack never merges commands whose id is -1; differing keys share id 1, so mergeWith
    // compares them.
    return mergeKey.isEmpty() ? -1 : 1;
}

bool WorldEdit::mergeWith(const QUndoCommand* other)
{
    const auto* next = dynamic_cast<const WorldEdit*>(other);
    if (!next || next->mergeKey != mergeKey)
        return false;
    // A to B followed by B to C becomes A to C, so before stays.
    after = next->after;
    marksModified = marksModified || next->marksModified;
    // A drag that ends where it began leaves no step behind.
    setObsolete(after.state->sameAs(*before.state));
    return true;
}

std::vector<const WorldState*> WorldEdit::states() const
{
    return {before.state.get(), after.state.get()};
}

void WorldEdit::forgetTraces()
{
    // Only this step's pointers change: the states are const and other holders keep theirs.
    before.state = withoutTraces(*before.state);
    after.state = withoutTraces(*after.state);
}
