#include "ClockStatus.h"

void ClockStatus::start(qint64 ms, long long updates, long long frames)
{
    *this = ClockStatus();
    lastMs = ms;
    lastUpdates = updates;
    lastFrames = frames;
}

void ClockStatus::look(qint64 ms, long long updates, long long frames, double lastStep, double viewStep)
{
    if (ms > lastMs) {
        const double seconds = (ms - lastMs) / 1000.0;
        updateRate = (updates - lastUpdates) / seconds;
        frameRate = (frames - lastFrames) / seconds;
        lastMs = ms;
        lastUpdates = updates;
        lastFrames = frames;
    }
    // A step that is not a number is no sign of a close pair; a view step of
    // 0 or less allows no step at all, and the user sees why.
    const bool tiny = lastStep < viewStep * kStalledFraction;
    if (!tiny)
        tinySinceMs = -1;
    else if (tinySinceMs < 0)
        tinySinceMs = ms;
    isStalled = tiny && ms - tinySinceMs > kStalledAfterMs;
}
