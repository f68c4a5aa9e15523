#pragma once

#include "ViewFrame.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class World;

/// A point of a future path, in world units: in the fixed frame, or in a
/// moving frame's own axes (ViewFrame.h).
struct PathPoint {
    double x;
    double y;
};

/// Where one tracing body goes over the coming updates.
struct FuturePath {
    int bodyId = 0;
    /// The body's colour now.
    float colorR = 0.0f;
    float colorG = 0.0f;
    float colorB = 0.0f;
    /// points[i] is the body's position after update i × stride (points[0] is
    /// where it is now); the last point is its position after lastUpdate, the
    /// end of the path. Long paths keep every stride-th point so that memory
    /// stays bounded; the updates themselves are never thinned.
    std::vector<PathPoint> points;
    long long stride = 1;
    long long lastUpdate = 0;
    /// True when the body merged into another in the update after lastUpdate:
    /// the path ends there, and the view marks the end with a ring.
    bool merged = false;
};

/// The future paths of a world's tracing bodies, in the order of its body list.
struct FuturePaths {
    std::vector<FuturePath> paths;
    /// The updates asked for.
    long long updates = 0;
    /// False when the computation was cancelled before the last update.
    bool complete = false;
    /// The world's frame at the start. In a moving frame every point is where
    /// its body stands relative to the frame's pose at that same update, so a
    /// view draws it with the frame's axes laid where it lays them. The paths
    /// end where a body of the frame merges into another: beyond, the frame
    /// has no pose.
    FrameBodies frame;
    /// True when more than kMostFuturePaths bodies trace: no paths, no updates.
    bool tooManyBodies = false;
};

/// Most points all paths of one computation keep together (16 bytes each).
constexpr std::size_t kFuturePointBudget = std::size_t(1) << 20;
/// Fewest points a single path keeps before it thins, however many bodies trace.
constexpr std::size_t kFuturePathMinimumPoints = 512;
/// Most tracing bodies whose paths are computed: as many as keep their fewest
/// points within the budget. A world with more (a galaxy of 100,000 tracing
/// stars) gets none, at once, rather than hundreds of megabytes and minutes of
/// both processors.
constexpr std::size_t kMostFuturePaths = kFuturePointBudget / kFuturePathMinimumPoints;

/// The alive bodies of `world` that draw a trace: those that have a path.
std::size_t tracingBodies(const World& world);

/// A world that moves as `world` does: its bodies (with their ids and names),
/// settings, selection, frame of reference and clock, without its trace segments.
std::unique_ptr<World> copyForFuture(const World& world);

/// The paths of the alive bodies of `world` (a copy: it is changed) whose
/// drawTrace is set (none when more than kMostFuturePaths are), over `updates` ticks of the clock at speed 1 after the
/// frame the view shows first: exactly the run of the headless runner. The
/// copy records no trace segments on the way. The points are in the world's
/// frame of reference (FuturePaths::frame). `cancel` is read between updates;
/// once it is true the result comes back incomplete.
FuturePaths computeFuturePaths(World& world, long long updates, const std::atomic<bool>& cancel,
    std::size_t pointBudget = kFuturePointBudget);

/// What future paths depend on: every body's motion, mass, radius, colour and
/// trace flag, the constants, the view size and tracking mode that bound the
/// steps, the selection when the camera or a moving frame follows it, the
/// frame, and the number of updates.
/// Equal inputs give equal paths; values are compared bit for bit, so a NaN
/// equals itself and a world that holds one is not recomputed forever.
class FutureInputs {
public:
    FutureInputs() = default;
    FutureInputs(const World& world, long long updates);
    bool operator==(const FutureInputs& other) const { return bits == other.bits; }
    bool operator!=(const FutureInputs& other) const { return bits != other.bits; }

private:
    std::vector<std::uint64_t> bits;
};
