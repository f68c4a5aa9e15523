// The team of helper threads: every piece of a run is done once, whoever joins
// and however many threads call at once, a run returns only when its pieces
// are done, and an idle team sleeps.
#include "PairThreads.h"
#include "ThreadTeam.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Pieces claimed as the pair passes claim their blocks; each counts its doers.
class CountedPieces {
public:
    explicit CountedPieces(int pieces) : done(static_cast<std::size_t>(pieces)) {}

    void operator()()
    {
        for (int piece; (piece = next.fetch_add(1)) < static_cast<int>(done.size());)
            done[static_cast<std::size_t>(piece)].fetch_add(1);
    }

    // Pieces not done exactly once.
    int wrong() const
    {
        int wrong = 0;
        for (const std::atomic<int>& count : done)
            wrong += count.load() != 1;
        return wrong;
    }

private:
    std::atomic<int> next {0};
    std::vector<std::atomic<int>> done;
};

double processorSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + 1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

TEST(ThreadTeam, DoesEveryPieceOnceWhoeverJoins)
{
    for (int threads : {1, 2, 3, 8}) {
        ThreadTeam team(threads);
        EXPECT_EQ(team.threads(), threads);
        for (int pieces : {0, 1, 7, 1000}) {
            for (int run = 0; run < 200; ++run) {
                CountedPieces work(pieces);
                team.run(work);
                ASSERT_EQ(work.wrong(), 0) << threads << " threads, " << pieces << " pieces, run " << run;
            }
        }
        // After a pause the helpers are asleep, and the next run wakes them.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        CountedPieces work(1000);
        team.run(work);
        EXPECT_EQ(work.wrong(), 0);
    }
}

TEST(ThreadTeam, CallersAtOnceEachGetTheirWorkDone)
{
    ThreadTeam team(2);
    std::atomic<int> wrong {0};
    std::vector<std::thread> callers;
    for (int c = 0; c < 3; ++c) {
        callers.emplace_back([&] {
            for (int run = 0; run < 300; ++run) {
                CountedPieces work(257);
                team.run(work);
                wrong += work.wrong();
            }
        });
    }
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(wrong.load(), 0);
}

// The long step of an update goes aside while the caller makes the short ones;
// the caller, done, joins the runs of the task aside.
TEST(ThreadTeam, ATaskAsideRunsOnceAndItsRunsAreShared)
{
    ThreadTeam team(2);
    for (int round = 0; round < 300; ++round) {
        std::atomic<int> ran {0};
        CountedPieces asideWork(500);
        auto task = [&] {
            ++ran;
            team.run(asideWork);
        };
        ASSERT_TRUE(team.runAside(task));
        // One task aside at a time: a second one is the caller's to run.
        auto other = [] {};
        EXPECT_FALSE(team.runAside(other));
        CountedPieces ownWork(round % 7);
        team.run(ownWork);
        team.finishAside();
        ASSERT_EQ(ran.load(), 1);
        ASSERT_EQ(asideWork.wrong(), 0) << "round " << round;
        ASSERT_EQ(ownWork.wrong(), 0) << "round " << round;
    }
    ThreadTeam alone(1);
    auto task = [] {};
    EXPECT_FALSE(alone.runAside(task));
}

TEST(ThreadTeam, AnIdleTeamSleeps)
{
    auto team = std::make_unique<ThreadTeam>(3);
    CountedPieces work(100);
    team->run(work);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double before = processorSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Two helpers spinning would take 400 ms of the processors.
    EXPECT_LT(processorSeconds() - before, 0.05);
    // Leaving wakes them.
    team.reset();
}

TEST(PairThreads, ReadsACountFromText)
{
    const struct {
        const char* text;
        int threads;
    } cases[] = {
        {"1", 1}, {"2", 2}, {" 3 ", 3}, {"256", 256},
        // One per processor for anything else.
        {nullptr, 0}, {"", 0}, {"0", 0}, {"257", 0}, {"-2", 0}, {"+2", 0}, {"2.5", 0}, {"2 threads", 0},
        {"two", 0}, {"99999999999999999999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pairThreadsFromText(c.text), c.threads) << (c.text != nullptr ? c.text : "(null)");
}

TEST(PairThreads, ZeroChoosesOnePerProcessor)
{
    setPairThreads(0);
    EXPECT_EQ(pairThreads(), processorCount());
    setPairThreads(1000);
    EXPECT_EQ(pairThreads(), kMostPairThreads);
    setPairThreads(1);
    EXPECT_EQ(pairThreads(), 1);
    setPairThreads(0);
}

} // namespace
