#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

/// Helper threads that join the calling thread in one piece of work at a time.
///
/// The work shares itself out: every call claims pieces (with an atomic counter)
/// until none are left, so it is right whichever calls take part, the caller's
/// alone included. That lets run() never wait for a helper to wake up: a helper
/// that arrives after the caller's own call has returned stays out.
///
/// Between pieces of work the helpers spin for a short while, because the passes
/// of one update follow each other within microseconds; then they sleep, so an
/// idle team costs no processor time.
class ThreadTeam {
public:
    /// A team of `threads` threads in all: the caller and threads - 1 helpers.
    explicit ThreadTeam(int threads);
    /// Waits for the helpers to leave; no run() may be in progress.
    ~ThreadTeam();

    ThreadTeam(const ThreadTeam&) = delete;
    ThreadTeam& operator=(const ThreadTeam&) = delete;

    /// Threads in all, the caller included.
    int threads() const { return static_cast<int>(helpers.size()) + 1; }

    /// Calls work() on this thread and on every helper that joins in time, and
    /// returns once all those calls have returned. When another thread is using
    /// the team, this thread's call runs alone.
    template <typename Work>
    void run(Work& work)
    {
        runErased(&work, [](void* context) { (*static_cast<Work*>(context))(); });
    }

    /// run() for work in `pieces` numbered pieces: calls piece(k) once for
    /// every k from 0 to pieces - 1, in that order of taking, each on whichever
    /// thread takes it.
    template <typename Piece>
    void share(int pieces, Piece&& piece)
    {
        std::atomic<int> next {0};
        auto work = [&] {
            for (int k; (k = next.fetch_add(1, std::memory_order_relaxed)) < pieces;)
                piece(k);
        };
        run(work);
    }

    /// Hands `task` to a helper, to run beside what this thread does next, and
    /// returns at once. While it runs, that helper joins no run(); the task may
    /// call run() itself. False, with nothing handed over, when the team has no
    /// helper or holds another task aside: run the task yourself then.
    template <typename Task>
    bool runAside(Task& task)
    {
        return handAside(&task, [](void* context) { (*static_cast<Task*>(context))(); });
    }
    /// Returns once the task aside has run, joining the runs it makes
    /// meanwhile; runs it itself should no helper have taken it yet.
    void finishAside();

private:
    void runErased(void* context, void (*call)(void*));
    bool handAside(void* context, void (*call)(void*));
    bool takeAside();
    bool joinOpenRun(std::uint32_t& seen);
    void wakeSleepers();
    void help();

    // The state of the current piece of work in one word: its generation in the
    // high half, then a bit set once it is closed to newcomers, then the number
    // of helpers that joined it.
    static constexpr std::uint64_t kClosed = std::uint64_t(1) << 31;
    static constexpr std::uint64_t kJoinedMask = kClosed - 1;
    std::atomic<std::uint64_t> state {kClosed};
    std::atomic<int> finished {0};
    // Written before `state` announces a generation, read only by helpers that
    // joined it.
    void* workContext = nullptr;
    void (*workCall)(void*) = nullptr;

    // The task aside: free, being handed over, handed over, taken, done.
    enum AsideState { kAsideFree, kAsideHanding, kAsideHanded, kAsideTaken, kAsideDone };
    std::atomic<int> aside {kAsideFree};
    void* asideContext = nullptr;
    void (*asideCall)(void*) = nullptr;

    std::atomic<bool> inUse {false};
    std::atomic<bool> stopping {false};
    std::atomic<int> sleepers {0};
    std::mutex sleepMutex;
    std::condition_variable wake;
    std::vector<std::thread> helpers;
};

/// Spins until `value` is at least `least` and returns what it read; after a
/// while it yields the processor between looks, so that waiting on a thread that
/// is not running (more threads than processors) does not stall the machine.
int awaitAtLeast(const std::atomic<int>& value, int least);
