#pragma once

#include <QtGlobal>

/// What the status bar says about the clock: updates and frames per second
/// over the last look, and whether the step control has cut the step below a
/// millionth of the view's longest step for more than a second (a close pair
/// of small bodies holds the simulated time nearly still). Fed with wall
/// times in milliseconds, so tests need no clock.
class ClockStatus {
public:
    /// How far below the view's step the step is when time nearly stands still.
    static constexpr double kStalledFraction = 1e-6;
    /// How long it must stay there before the status bar says so.
    static constexpr qint64 kStalledAfterMs = 1000;

    /// The clock (re)starts at `ms`: rates and the stall are forgotten.
    void start(qint64 ms, long long updates, long long frames);
    /// A look at `ms`: `updates` and `frames` made since the program began,
    /// `lastStep` what the last update advanced, `viewStep` the longest step
    /// the view allows (a hundredth of its visible height).
    void look(qint64 ms, long long updates, long long frames, double lastStep, double viewStep);

    /// Rates over the time between the last two looks (or start and look); 0
    /// before any time has passed.
    double updatesPerSecond() const { return updateRate; }
    double framesPerSecond() const { return frameRate; }
    bool stalled() const { return isStalled; }

private:
    qint64 lastMs = 0;
    long long lastUpdates = 0;
    long long lastFrames = 0;
    double updateRate = 0;
    double frameRate = 0;
    /// Since when the step has been tiny; -1 while it is not.
    qint64 tinySinceMs = -1;
    bool isStalled = false;
};
