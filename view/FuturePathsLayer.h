#pragma once

#include "FuturePathsWorker.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class World;

/// The future paths as the scene view shows them: while they are shown and the
/// clock stands, every tick of the view asks the worker for the paths of the
/// world as it is now (nothing is computed when nothing changed), and each
/// frame draws the newest published ones, under the bodies: thin dashed lines
/// in the bodies' colours, half transparent, a small ring where a body merges.
/// Paths of an older world stay faded until the new ones arrive.
class FuturePathsLayer {
public:
    /// The default number of updates ahead: ten seconds of the clock at speed 1.
    static constexpr long long kDefaultSteps = 300;
    static constexpr long long kMaxSteps = 100000;

    /// `onReady` runs on the worker's thread when new paths are published.
    explicit FuturePathsLayer(std::function<void()> onReady);

    void setShown(bool shown);
    bool shown() const { return isShown; }
    /// Kept within 0 to kMaxSteps.
    void setSteps(long long steps);
    long long steps() const { return stepCount; }

    /// Asks for the paths of `world` while they are shown and the clock
    /// stands; otherwise cancels and forgets them. `worldFingerprint` (a
    /// SceneFingerprint of it) spares asking again, which copies every body,
    /// while the world stands still.
    void follow(const World& world, bool clockRunning, std::uint64_t worldFingerprint);
    /// Changes whenever what draw() shows changes.
    std::uint64_t fingerprint() const;
    /// Draws the newest paths if they were worked out in `frame` (the frame
    /// the view draws from: in a moving one, under its axes' matrix);
    /// `pixelSize` is one pixel in world units, for the ring, and `circleList`
    /// the view's unit circle.
    void draw(unsigned int circleList, double pixelSize, const FrameBodies& frame);

    /// The newest published paths and whether they answer the newest request.
    FuturePathsWorker::Published published() const { return worker.latest(); }
    /// True when no computation runs or waits.
    bool idle() const { return worker.idle(); }

private:
    void buildVertices(const FuturePaths& paths);

    bool isShown = false;
    long long stepCount = kDefaultSteps;
    bool following = false;
    /// The world's fingerprint, its frame and the steps of the last request while following.
    std::uint64_t requestedFingerprint = 0;
    Frame requestedFrame = Frame::Fixed;
    long long requestedSteps = -1;
    // The float vertices of the paths last drawn, rebuilt when new ones arrive.
    std::uint64_t builtPublication = ~std::uint64_t(0);
    std::vector<float> vertices;
    struct Strip {
        int first;
        int count;
        float r, g, b;
        bool ring;
    };
    std::vector<Strip> strips;
    FuturePathsWorker worker;
};
