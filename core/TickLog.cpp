/*
 * Stores ticks as run-length spans and finds the one holding a moment by binary search. That
 * search relies on spans sorted by start, so ticks must be added in time order, after a cut if the
 * timeline went back.
 */
#include "TickLog.h"

#include <algorithm>

void TickLog::add(long long start, int updates)
{
    if (!spans.empty()) {
        Span& last = spans.back();
        if (last.framed && last.updates == updates && last.end() == start) {
            ++last.ticks;
            return;
        }
    }
    spans.push_back({start, updates, 1, true});
}

void TickLog::cutAt(long long end)
{
    while (!spans.empty() && spans.back().start >= end)
        spans.pop_back();
    if (spans.empty() || spans.back().end() <= end)
        return;
    Span& cut = spans.back();
    // Ticks of 4 from moment 10, cut at 21: two stay whole up to 18, and the remaining 3 updates
    // become an unframed span.
    const long long whole = (end - cut.start) / cut.updates;
    const long long rest = (end - cut.start) % cut.updates;
    const long long restStart = cut.start + whole * cut.updates;
    cut.ticks = whole;
    if (whole == 0)
        spans.pop_back();
    if (rest > 0)
        spans.push_back({restStart, static_cast<int>(rest), 1, false});
}

TickLog::Tick TickLog::tickAfter(long long moment) const
{
    auto after = std::upper_bound(spans.begin(), spans.end(), moment,
        [](long long m, const Span& span) { return m < span.start; });
    // A moment where two spans meet belongs to the later one.
    const Span& span = *(after - 1);
    const long long tickStart = span.start + (moment - span.start) / span.updates * span.updates;
    return {tickStart + span.updates, span.framed};
}
