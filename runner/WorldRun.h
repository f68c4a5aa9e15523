#pragma once

#include "Measurements.h"

#include <csignal>
#include <functional>

class ProgressBar;
class World;

/// How far a run goes and how often it measures.
struct RunLimits {
    /// True: until the simulated time reaches untilTime; false: `updates` updates.
    bool byTime = false;
    long long updates = 0;
    double untilTime = 0.0;
    long long every = 1;
};

enum class RunEnd {
    Finished,
    /// A stop signal arrived; the world is whole, after its last full update.
    Interrupted,
    /// An update left the simulated time where it was (or made it NaN), so
    /// --until would never be reached.
    TimeStands,
    /// The row sink refused a row (its file failed).
    RowsFailed,
};

struct RunResult {
    RunEnd end = RunEnd::Finished;
    long long updatesDone = 0;
};

/// Takes one table row; false stops the run.
using RowSink = std::function<bool(const Measurements&)>;

/// Advances `world` as the window does at speed factor 1: a view frame (the
/// camera of the tracking mode, the grid floor), then one World::update() per
/// tick with a frame after each. With `rows`, it gets a row at the start,
/// every `every` updates and after the last update. `stop` is polled between
/// updates; when it is non-zero the run ends as Interrupted.
RunResult runWorld(World& world, const RunLimits& limits, const RowSink* rows, ProgressBar& progress,
    const volatile std::sig_atomic_t& stop);
