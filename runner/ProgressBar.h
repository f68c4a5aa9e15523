#pragma once

#include <chrono>
#include <cstdio>
#include <string>

/// Where a run stands, for one line of the progress bar.
struct Progress {
    long long updatesDone = 0;
    /// Fraction of the run done, 0 to 1 (updates, or simulated time for --until).
    double fraction = 0.0;
    double updatesPerSecond = 0.0;
    /// Estimated wall-clock seconds left; negative when not known yet.
    double secondsLeft = -1.0;
    /// For --updates: the updates asked for; 0 for --until.
    long long updatesTotal = 0;
    /// For --until: the simulated time now and the one asked for.
    double simulatedTime = 0.0;
    double untilTime = 0.0;
};

/// One line of the bar, without line end or control characters, e.g.
/// "[==========>         ]  50%  5000/10000 updates  1234 updates/s  0:04 left".
std::string progressLine(const Progress& p);

/// The progress bar on standard error: silent unless standard error is a
/// terminal, and drawn only once a run has lasted about a second, at most ten
/// times a second. Cheap to call after every update.
class ProgressBar {
public:
    using Clock = std::chrono::steady_clock;

    /// `enabled` false makes every call do nothing (standard error is no terminal).
    ProgressBar(bool enabled, std::FILE* stream = stderr);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    /// Runs of a known number of updates, or until a simulated time.
    void startUpdates(long long total);
    void startUntil(double untilTime);
    void step(long long updatesDone, double simulatedTime);
    /// Wipes the bar off its line, if it was drawn.
    void finish();

    /// True when standard error is a terminal.
    static bool stderrIsTerminal();

private:
    void draw(long long updatesDone, double simulatedTime, Clock::time_point now);

    bool enabled;
    std::FILE* stream;
    bool shown = false;
    long long total = 0;
    double untilTime = 0.0;
    Clock::time_point started;
    Clock::time_point nextDraw;
};
