/*
 * One undo step that holds the world before and after an edit and hands the wanted side to the
 * putBack callback. Consecutive steps with the same merge key, such as those of a drag, become
 * one.
 */
#include "WorldEdit.h"

#include "WorldState.h"

#include <utility>

WorldEdit::WorldEdit(const QString& text, Side before, Side after, bool marksModified, bool isRun, QString mergeKey,
                     PutBack putBack)
    : QUndoCommand(text), before(std::move(before)), after(std::move(after)), marksModified(marksModified),
      run(isRun), mergeKey(std::move(mergeKey)), putBack(std::move(putBack))
{
}

void WorldEdit::undo()
{
    putBack(before, marksModified, run);
}

void WorldEdit::redo()
{
    // Pushed after the edit itself changed the world.
    if (done) {
        // QUndoStack::push() calls redo() at once; that call only clears the flag, and later ones
        // put the state back.
        done = false;
        return;
    }
    putBack(after, marksModified, false);
}

int WorldEdit::id() const
{
    // An id of -1 rules out merging; with 1 the stack asks mergeWith(), where the keys decide.
    return mergeKey.isEmpty() ? -1 : 1;
}

bool WorldEdit::mergeWith(const QUndoCommand* other)
{
    const auto* next = dynamic_cast<const WorldEdit*>(other);
    if (!next || next->mergeKey != mergeKey)
        return false;
    // before stays as it was, so undoing the merged step returns to the start of the first one.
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
    before.state = withoutTraces(*before.state);
    after.state = withoutTraces(*after.state);
}
