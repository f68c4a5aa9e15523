#include "ThreadTeam.h"

#include <pthread.h>

#include <chrono>

namespace {

// How long a helper keeps looking for work before it sleeps: longer than the
// gaps between the passes of one update, shorter than a frame.
constexpr std::chrono::microseconds kHelperSpin {200};
// Looks at a value before a waiting thread starts yielding between looks.
constexpr int kSpinsBeforeYield = 4000;

void pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

std::uint32_t generationOf(std::uint64_t state)
{
    return static_cast<std::uint32_t>(state >> 32);
}

} // namespace

int awaitAtLeast(const std::atomic<int>& value, int least)
{
    int seen = value.load(std::memory_order_acquire);
    for (int spins = 0; seen < least; ++spins) {
        if (spins < kSpinsBeforeYield)
            pause();
        else
            std::this_thread::yield();
        seen = value.load(std::memory_order_acquire);
    }
    return seen;
}

ThreadTeam::ThreadTeam(int threads)
{
    for (int k = 1; k < threads; ++k)
        helpers.emplace_back([this] { help(); });
}

ThreadTeam::~ThreadTeam()
{
    {
        std::lock_guard<std::mutex> lock(sleepMutex);
        stopping.store(true);
    }
    wake.notify_all();
    for (std::thread& helper : helpers)
        helper.join();
}

void ThreadTeam::runErased(void* context, void (*call)(void*))
{
    if (helpers.empty() || inUse.exchange(true, std::memory_order_acquire)) {
        call(context);
        return;
    }
    workContext = context;
    workCall = call;
    const std::uint64_t generation = generationOf(state.load(std::memory_order_relaxed)) + 1;
    state.store(generation << 32);
    wakeSleepers();

    call(context);

    // Whoever has not joined by now finds nothing to do and stays out.
    const std::uint64_t joined = state.fetch_or(kClosed, std::memory_order_acq_rel) & kJoinedMask;
    awaitAtLeast(finished, static_cast<int>(joined));
    finished.store(0, std::memory_order_relaxed);
    inUse.store(false, std::memory_order_release);
}

void ThreadTeam::wakeSleepers()
{
    // Sequentially consistent with the sleeper count of a helper going to sleep:
    // either it sees what was just stored, or this thread sees it asleep.
    if (sleepers.load() > 0) {
        std::lock_guard<std::mutex> lock(sleepMutex);
        wake.notify_all();
    }
}

bool ThreadTeam::handAside(void* context, void (*call)(void*))
{
    int expected = kAsideFree;
    if (helpers.empty() || !aside.compare_exchange_strong(expected, kAsideHanding, std::memory_order_acquire))
        return false;
    asideContext = context;
    asideCall = call;
    aside.store(kAsideHanded);
    wakeSleepers();
    return true;
}

// Runs the task aside if it is still to be taken.
bool ThreadTeam::takeAside()
{
    int expected = kAsideHanded;
    if (!aside.compare_exchange_strong(expected, kAsideTaken, std::memory_order_acq_rel))
        return false;
    asideCall(asideContext);
    aside.store(kAsideDone, std::memory_order_release);
    return true;
}

void ThreadTeam::finishAside()
{
    takeAside();
    // The helper's own passes share their work too: join them meanwhile.
    std::uint32_t seen = generationOf(state.load(std::memory_order_acquire)) - 1;
    for (int spins = 0; aside.load(std::memory_order_acquire) != kAsideDone; ++spins) {
        if (joinOpenRun(seen))
            spins = 0;
        else if (spins < kSpinsBeforeYield)
            pause();
        else
            std::this_thread::yield();
    }
    aside.store(kAsideFree, std::memory_order_release);
}

bool ThreadTeam::joinOpenRun(std::uint32_t& seen)
{
    std::uint64_t now = state.load(std::memory_order_acquire);
    if (generationOf(now) == seen)
        return false;
    seen = generationOf(now);
    // Join unless the caller has closed it; a newer generation makes the
    // exchange fail, and the next look takes that one.
    while ((now & kClosed) == 0 && generationOf(now) == seen) {
        if (state.compare_exchange_weak(now, now + 1, std::memory_order_acq_rel)) {
            workCall(workContext);
            finished.fetch_add(1, std::memory_order_release);
            return true;
        }
    }
    return false;
}

void ThreadTeam::help()
{
    // So that a look at the process's threads tells them from the caller's.
    pthread_setname_np(pthread_self(), "orbitelle-help");
    std::uint32_t seen = 0;
    auto spinStart = std::chrono::steady_clock::now();
    for (int looks = 0;; ++looks) {
        if (stopping.load(std::memory_order_relaxed))
            return;
        const bool worked = (aside.load(std::memory_order_relaxed) == kAsideHanded && takeAside())
            || generationOf(state.load(std::memory_order_acquire)) != seen;
        if (worked) {
            joinOpenRun(seen);
            spinStart = std::chrono::steady_clock::now();
            looks = 0;
            continue;
        }
        pause();
        // The clock is read only now and then: a look costs a few nanoseconds.
        if (looks % 256 != 255 || std::chrono::steady_clock::now() - spinStart < kHelperSpin)
            continue;
        std::unique_lock<std::mutex> lock(sleepMutex);
        sleepers.fetch_add(1);
        wake.wait(lock, [&] {
            return stopping.load() || generationOf(state.load()) != seen || aside.load() == kAsideHanded;
        });
        sleepers.fetch_sub(1);
        spinStart = std::chrono::steady_clock::now();
    }
}
