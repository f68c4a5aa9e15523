#pragma once

#include <cstddef>
#include <vector>

/// The ticks of the clock along a timeline, by moment (the number of updates
/// since the timeline began): how many updates each tick made and whether its
/// frame followed. A replay ends its ticks where the run ended them, so the
/// tracking camera moves, and bounds the next step, at the same updates.
class TickLog {
public:
    struct Tick {
        long long end = 0;
        /// False for a tick cut short: the run was taken up again before its
        /// last update, so no frame followed the update at `end`.
        bool framed = true;
    };

    void clear() { spans.clear(); }
    /// A tick of `updates` (at least 1) from moment `start` on, its frame applied.
    void add(long long start, int updates);
    /// Forgets what was logged after moment `end`; a tick that runs through it
    /// ends there, without its frame.
    void cutAt(long long end);
    /// The tick that makes update `moment` + 1; moment must lie within the log.
    Tick tickAfter(long long moment) const;
    std::size_t bytes() const { return spans.capacity() * sizeof(Span); }

private:
    // Ticks of one size one after another, the usual run, take one span.
    struct Span {
        long long start;
        int updates;
        long long ticks;
        bool framed;
        long long end() const { return start + updates * ticks; }
    };
    std::vector<Span> spans;
};
