/*
 * Each direction tries returnTo first, which refuses once the timeline's revision differs, then
 * falls back to the sides WorldEdit keeps.
 */
#include "TimelineStep.h"

#include "WorldDocument.h"

TimelineStep::TimelineStep(WorldDocument& document, const QString& text, Side before, Side after,
                           TimelineMark from, TimelineMark to, bool isRun)
    : WorldEdit(document, text, std::move(before), std::move(after), true, isRun), document(document), from(from),
      to(to)
{
}

void TimelineStep::undo()
{
    if (!document.returnTo(from, beforeSide(), WorldDocument::Change::Undo))
        WorldEdit::undo();
}

void TimelineStep::redo()
{
    // The push's redo: the move is made already.
    if (pushed) {
        pushed = false;
        // This spends the base's own first-redo flag; otherwise a later fallback to
        // WorldEdit::redo would change nothing.
        WorldEdit::redo();
        return;
    }
    if (!document.returnTo(to, afterSide(), WorldDocument::Change::Redo))
        WorldEdit::redo();
}
