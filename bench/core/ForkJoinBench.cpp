// What one share-out of an update's pass costs on the program's own thread
// team against OpenMP's parallel loop from the compiler, the library the team
// was weighed against. An update makes several such share-outs one after the
// other (gravity, the step's time scale, contacts), so their cost decides how
// small a world can still gain from a second thread.
//
// Each share-out cuts work into pieces of a given size (empty, or a busy loop
// of so many microseconds) that the threads take in turn. It is timed twice:
// on a quiet machine, and with a busy program beside it on one processor, as
// a user's browser or compiler would be. OpenMP's loop ends at a barrier that
// waits for every thread of its team, so a thread the system has put aside
// holds the share-out up; the team's caller takes the pieces itself instead.
//
//   bench_fork_join [SHARE-OUTS]
#include "ThreadTeam.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<double> sink {0};

void busyFor(double microseconds)
{
    if (microseconds <= 0)
        return;
    const auto until = Clock::now() + std::chrono::duration<double, std::micro>(microseconds);
    double x = 1;
    while (Clock::now() < until)
        x = x * 1.0000001 + 1e-9;
    sink.store(x, std::memory_order_relaxed);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename ShareOut>
double medianMicroseconds(int shareOuts, ShareOut&& shareOut)
{
    std::vector<double> times;
    times.reserve(shareOuts);
    for (int i = 0; i < shareOuts; ++i) {
        const auto start = Clock::now();
        shareOut();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return median(times);
}

struct Figures {
    double team;
    double openmp;
};

Figures measure(int shareOuts, int pieces, double pieceMicroseconds)
{
    ThreadTeam team(2);
    omp_set_num_threads(2);
    Figures figures {};
    // Alternating rounds, so that whatever else loads the machine weighs on both.
    std::vector<double> team_, openmp_;
    for (int round = 0; round < 5; ++round) {
        team_.push_back(medianMicroseconds(shareOuts, [&] {
            team.share(pieces, [&](int) { busyFor(pieceMicroseconds); });
        }));
        openmp_.push_back(medianMicroseconds(shareOuts, [&] {
#pragma omp parallel for schedule(dynamic, 1)
            for (int k = 0; k < pieces; ++k)
                busyFor(pieceMicroseconds);
        }));
    }
    figures.team = median(team_);
    figures.openmp = median(openmp_);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    const int shareOuts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 400;
    struct Case {
        const char* what;
        int pieces;
        double pieceMicroseconds;
    };
    // 8 pieces: the gravity pass's cut for two threads. 60 µs in all is about
    // a pass of 300 bodies here, 1000 µs one of 1000 bodies.
    const Case cases[] = {
        {"8 empty pieces", 8, 0},
        {"8 pieces, 60 us in all", 8, 7.5},
        {"8 pieces, 1000 us in all", 8, 125},
    };
    std::printf("median time of one share-out on two threads, in microseconds\n");
    for (bool busyNeighbour : {false, true}) {
        std::atomic<bool> stop {false};
        std::thread neighbour;
        if (busyNeighbour)
            neighbour = std::thread([&] {
                while (!stop.load(std::memory_order_relaxed))
                    busyFor(1000);
            });
        std::printf("%s\n", busyNeighbour ? "with a busy program beside it" : "quiet machine");
        for (const Case& c : cases) {
            const Figures f = measure(shareOuts, c.pieces, c.pieceMicroseconds);
            std::printf("  %-26s thread team %9.1f   OpenMP %9.1f   (OpenMP / team %.2fx)\n", c.what,
                f.team, f.openmp, f.openmp / f.team);
        }
        stop = true;
        if (neighbour.joinable())
            neighbour.join();
    }
    return 0;
}
