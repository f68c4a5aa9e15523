#pragma once

#include "WorldEdit.h"

#include <cstdint>

/// A moment of the document's timeline as it was when noted: it comes back as
/// it was while the timeline's revision stays the same.
struct TimelineMark {
    std::uint64_t revision = 0;
    long long moment = 0;
};

/// A step that moved the world along the timeline: a move while stopped
/// ("Go to time 12.5") or a run. Undo and redo bring back the moment at either
/// end while the timeline still holds it as it was, so the slider stays with
/// the world; otherwise they put back the world the step keeps, as any step.
class TimelineStep : public WorldEdit {
public:
    TimelineStep(WorldDocument& document, const QString& text, Side before, Side after, TimelineMark from,
                 TimelineMark to, bool isRun);

    void undo() override;
    void redo() override;

private:
    WorldDocument& document;
    TimelineMark from;
    TimelineMark to;
    bool pushed = true;
};
