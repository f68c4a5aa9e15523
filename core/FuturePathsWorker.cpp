/*
 * Computes future paths on one background thread, with at most one request waiting: a newer one
 * replaces it and cancels the run in progress. The mutex guards the handoff, while the computation
 * works unlocked on its own copy of the world. A generation number, raised by each accepted
 * request and each cancel, decides whether a finished result may still be published. Calls to
 * request and cancel must not overlap, since both use haveRequest outside the lock.
 */
#include "FuturePathsWorker.h"

#include "World.h"

FuturePathsWorker::FuturePathsWorker(std::function<void()> onReady)
    : onReady(std::move(onReady)), thread([this] { run(); })
{
}

FuturePathsWorker::~FuturePathsWorker()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        if (runningCancel)
            runningCancel->store(true);
    }
    wake.notify_all();
    thread.join();
}

bool FuturePathsWorker::request(const World& world, long long updates)
{
    FutureInputs inputs(world, updates);
    if (haveRequest && inputs == requestInputs)
        return false;
    haveRequest = true;
    requestInputs = std::move(inputs);
    std::unique_ptr<World> copy = copyForFuture(world);
    // Declared outside the locked block, so a replaced world is freed after the mutex is released.
    std::unique_ptr<World> replaced;
    {
        std::lock_guard<std::mutex> lock(mutex);
        replaced = std::move(pending);
        pending = std::move(copy);
        pendingUpdates = updates;
        pendingGeneration = ++newestGeneration;
        if (runningCancel)
            runningCancel->store(true);
    }
    wake.notify_all();
    return true;
}

void FuturePathsWorker::cancel()
{
    haveRequest = false;
    std::unique_ptr<World> dropped;
    std::lock_guard<std::mutex> lock(mutex);
    dropped = std::move(pending);
    // Outdates a run that finishes without noticing its cancel flag.
    ++newestGeneration;
    if (published) {
        published.reset();
        ++publications;
    }
    if (runningCancel)
        runningCancel->store(true);
}

FuturePathsWorker::Published FuturePathsWorker::latest() const
{
    std::lock_guard<std::mutex> lock(mutex);
    // After a new request the old paths are still returned, but marked as not current.
    return {published, published != nullptr && publishedGeneration == newestGeneration, publications};
}

bool FuturePathsWorker::idle() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return !pending && !runningCancel;
}

void FuturePathsWorker::run()
{
    for (;;) {
        std::unique_ptr<World> world;
        long long updates = 0;
        std::uint64_t generation = 0;
        std::shared_ptr<std::atomic<bool>> cancelled;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping || pending; });
            if (stopping)
                return;
            world = std::move(pending);
            updates = pendingUpdates;
            generation = pendingGeneration;
            cancelled = std::make_shared<std::atomic<bool>>(false);
            runningCancel = cancelled;
        }
        auto paths = std::make_shared<FuturePaths>(computeFuturePaths(*world, updates, *cancelled));
        world.reset();
        bool newest = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            runningCancel.reset();
            // If generation 2 was requested while 1 ran, 1 is dropped here even when complete.
            newest = paths->complete && generation == newestGeneration;
            if (newest) {
                published = std::move(paths);
                publishedGeneration = generation;
                ++publications;
            }
        }
        // Called unlocked, so the callback can call latest() without deadlocking.
        if (newest && onReady)
            onReady();
    }
}
