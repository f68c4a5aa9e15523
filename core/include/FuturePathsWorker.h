#pragma once

#include "FuturePaths.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

/// Computes future paths on a thread of its own, so that whoever asks never
/// waits. Each request copies the world at once; a newer request cancels the
/// computation of an older one, and only the paths of the newest request are
/// ever published. Requests and reads come from one thread (the window's).
class FuturePathsWorker {
public:
    /// `onReady` runs on the worker's thread each time the newest paths are
    /// published; it must only hand the news on (post an event), not read here.
    explicit FuturePathsWorker(std::function<void()> onReady = {});
    /// Cancels what runs and waits for it: at most one update of the world.
    ~FuturePathsWorker();

    FuturePathsWorker(const FuturePathsWorker&) = delete;
    FuturePathsWorker& operator=(const FuturePathsWorker&) = delete;

    /// Starts computing the paths of `world` over `updates` updates, unless the
    /// newest request had the same inputs. True when a computation was started.
    bool request(const World& world, long long updates);
    /// Drops the newest request, cancels its computation and forgets the
    /// published paths; the next request computes afresh whatever its inputs.
    void cancel();

    struct Published {
        /// Null until a computation has finished.
        std::shared_ptr<const FuturePaths> paths;
        /// True when `paths` answer the newest request.
        bool current = false;
        /// Counts the publications; differs whenever `paths` do.
        std::uint64_t publication = 0;
    };
    Published latest() const;
    /// True when no computation runs or waits.
    bool idle() const;

private:
    void run();

    const std::function<void()> onReady;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    // The newest request: its inputs (GUI thread only) and its generation.
    bool haveRequest = false;
    FutureInputs requestInputs;
    std::uint64_t newestGeneration = 0;
    // A copy waiting for the thread, and the cancel flag of the one it computes.
    std::unique_ptr<World> pending;
    long long pendingUpdates = 0;
    std::uint64_t pendingGeneration = 0;
    std::shared_ptr<std::atomic<bool>> runningCancel;
    std::shared_ptr<const FuturePaths> published;
    std::uint64_t publishedGeneration = 0;
    std::uint64_t publications = 0;
    // Last, so that it starts after everything it reads is built.
    std::thread thread;
};
