#pragma once

#include <functional>

/// How the window's clock shares the window's thread with frames and input.
///
/// Every tick of a world of few bodies makes all of its updates at once, as
/// it always has. In a world of many bodies, where one update can outlast the
/// clock's period, a tick makes at once only the updates that its last
/// updates say fit in the period; the rest follow one at a time at the next
/// ticks, each a tick of its own for the timeline, so that a frame and the
/// user's input come between them. The updates the speed asks for are all
/// made, in order; no tick waits behind another.
class TickShare {
public:
    /// `tickAt(n)` makes a tick of n updates and returns how many it made;
    /// `nowMs()` reads a steady clock in milliseconds.
    TickShare(std::function<int(double)> tickAt, std::function<double()> nowMs, double periodMs);

    /// One timeout of the clock at `speed`; `many` when the world has many
    /// bodies. Returns the updates it made.
    int tick(double speed, bool many);
    /// Forgets the updates owed: the clock stopped.
    void stop() { owed = 0; }
    /// Updates of a tick begun and not yet made.
    int owedUpdates() const { return owed; }

    /// The updates of one tick at `speed`: as many as a count from 0 stays below it.
    static int updatesAt(double speed);

private:
    std::function<int(double)> tickAt;
    std::function<double()> nowMs;
    double periodMs;
    int owed = 0;
    /// Milliseconds of the last update, negative before any was timed.
    double updateMs = -1;
};
