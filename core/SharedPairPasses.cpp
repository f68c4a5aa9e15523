#include "SharedPairPasses.h"

#include "PairThreads.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace {

static_assert(kSharedRows % kPairLanes == 0, "blocks must start on a whole vector");

// How far a part has got, each on a cache line of its own so that its
// progress does not slow the thread of another.
struct alignas(64) Progress {
    std::atomic<int> rows {0};
};

// Per calling thread, kept between passes.
Progress* progressFor(int parts)
{
    thread_local std::unique_ptr<Progress[]> progress;
    thread_local int capacity = 0;
    if (capacity < parts) {
        capacity = std::max(parts, 2 * capacity);
        progress = std::make_unique<Progress[]>(static_cast<std::size_t>(capacity));
    }
    for (int k = 0; k < parts; ++k)
        progress[k].rows.store(0, std::memory_order_relaxed);
    return progress.get();
}

int blocksOf(int n)
{
    return (n + kSharedRows - 1) / kSharedRows;
}

// The gravity pass is cut by columns into parts, several per thread: a part
// waits for the one before to have summed a row before it sums on, and with
// more parts than threads the parts of one thread follow each other closely
// enough that the waits stay short. Part t begins at column n * (t / parts) ^
// kPartExponent, which makes the first parts the widest, as their rows are
// the longest. Boundaries fall on whole cache lines of the arrays.
constexpr int kPartsPerThread = 4;
constexpr double kPartExponent = 0.62;
// Narrower parts spend more on each row than on its pairs.
constexpr int kNarrowestPart = 64;
constexpr int kLineDoubles = 64 / sizeof(double);
static_assert(kLineDoubles % kPairLanes == 0, "a part starts on a whole vector");

std::vector<int> partBoundaries(int n, int padded, int threads)
{
    // Worlds shared below the usual size (tests) are cut as finely as they
    // can be, so that every kind of boundary occurs in small worlds.
    const int narrowest = fewestSharedBodies() < kFewestSharedBodiesDefault ? kLineDoubles : kNarrowestPart;
    const int parts = std::max(1, std::min(kPartsPerThread * threads, n / narrowest));
    std::vector<int> begin {0};
    for (int t = 1; t < parts; ++t) {
        const int column = static_cast<int>(n * std::pow(static_cast<double>(t) / parts, kPartExponent));
        const int next = std::max(begin.back() + kLineDoubles, column / kLineDoubles * kLineDoubles);
        if (next >= n)
            break;
        begin.push_back(next);
    }
    begin.push_back(padded);
    return begin;
}

// What a part of the gravity pass reads and writes besides the bodies: the
// rows' sums so far and how far the part before has got with them (null for
// the first part), and where its own sums go (the bodies' forces for the last
// part) and how far it has got.
struct PartSums {
    const double* fromX;
    const double* fromY;
    const Progress* before;
    double* toX;
    double* toY;
    Progress* progress;
};

// A part of the gravity pass: the pairs whose column lies in [begin, end).
// Each column's terms are all added here, rows in order, into totals of the
// part's own, so that no two threads write to one array. The rows above begin
// go on with the sums of the part before, once it has passed them; the rows
// from begin on start theirs from their column totals.
void gravityPart(const PairKernels& kernels, FlatBodies& flat, double g, int begin, int end, const PartSums& sums)
{
    const int n = flat.count;
    const int width = end - begin;
    thread_local FlatArray columns;
    thread_local FlatArray rows;
    columns.resize(2 * static_cast<std::size_t>(width));
    rows.resize(4 * static_cast<std::size_t>(width));
    double* columnX = columns.data();
    double* columnY = columns.data() + width;
    std::copy(flat.ax.begin() + begin, flat.ax.begin() + end, columnX);
    std::copy(flat.ay.begin() + begin, flat.ay.begin() + end, columnY);
    const auto range = [&](int first, int last, bool above) {
        kernels.gravityRange(first, last, begin, end, flat.px.data(), flat.py.data(), flat.mass.data(), g, columnX,
            columnY, above ? sums.fromX + first : nullptr, above ? sums.fromY + first : nullptr, sums.toX + first,
            sums.toY + first, rows.data());
        sums.progress->rows.store(last, std::memory_order_release);
    };
    const int above = std::min(begin, n);
    for (int first = 0, ready = 0; first < above; first += kSharedRows) {
        const int last = std::min(above, first + kSharedRows);
        if (ready < last)
            ready = awaitAtLeast(sums.before->rows, last);
        range(first, last, true);
    }
    for (int first = above; first < std::min(end, n); first += kSharedRows)
        range(first, std::min(std::min(end, n), first + kSharedRows), false);
    // Rows below the part's columns have no pair in them.
    sums.progress->rows.store(n, std::memory_order_release);
}

} // namespace

void shareGravity(ThreadTeam& team, const PairKernels& kernels, FlatBodies& flat, double g)
{
    const std::vector<int> begin = partBoundaries(flat.count, flat.padded, team.threads());
    const int parts = static_cast<int>(begin.size()) - 1;
    Progress* progress = progressFor(parts);
    // The sums of the rows after each part but the last, which writes the
    // bodies' forces.
    thread_local std::vector<FlatArray> between;
    if (between.size() < static_cast<std::size_t>(parts))
        between.resize(static_cast<std::size_t>(parts));
    std::vector<PartSums> sums(static_cast<std::size_t>(parts));
    for (int t = 0; t < parts; ++t) {
        double* toX = flat.ax.data();
        double* toY = flat.ay.data();
        if (t + 1 < parts) {
            FlatArray& to = between[static_cast<std::size_t>(t)];
            to.resize(2 * static_cast<std::size_t>(flat.padded));
            toX = to.data();
            toY = to.data() + flat.padded;
        }
        sums[t] = {t > 0 ? sums[t - 1].toX : nullptr, t > 0 ? sums[t - 1].toY : nullptr,
            t > 0 ? &progress[t - 1] : nullptr, toX, toY, &progress[t]};
    }
    team.share(parts, [&](int part) { gravityPart(kernels, flat, g, begin[part], begin[part + 1], sums[part]); });
}

void shareStepBounds(ThreadTeam& team, const PairKernels& kernels, FlatBodies& flat, double g,
    double* leastTimeRatio, double* leastFallTime)
{
    const int n = flat.count;
    const int blocks = blocksOf(n);
    std::vector<double>& least = flat.blockResults;
    least.resize(2 * static_cast<std::size_t>(blocks));
    team.share(blocks, [&](int block) {
        const int rowBegin = block * kSharedRows;
        kernels.stepBounds(rowBegin, std::min(n, rowBegin + kSharedRows), n, flat.padded, flat.px.data(),
            flat.py.data(), flat.vx.data(), flat.vy.data(), flat.mass.data(), g, &least[2 * block],
            &least[2 * block + 1]);
    });
    double ratio = __builtin_inf();
    double fall = __builtin_inf();
    for (int block = 0; block < blocks; ++block) {
        ratio = least[2 * block] < ratio ? least[2 * block] : ratio;
        fall = least[2 * block + 1] < fall ? least[2 * block + 1] : fall;
    }
    *leastTimeRatio = ratio;
    *leastFallTime = fall;
}

void shareFirstContacts(ThreadTeam& team, const PairKernels& kernels, FlatBodies& flat)
{
    const int n = flat.count;
    const int blocks = blocksOf(n);
    flat.firstHit.resize(static_cast<std::size_t>(n));
    team.share(blocks, [&](int block) {
        const int rowEnd = std::min(n, (block + 1) * kSharedRows);
        for (int i = block * kSharedRows; i < rowEnd; ++i) {
            flat.firstHit[i] = flat.alive[i] == 0.0 ? -1
                : kernels.firstContact(i, i + 1, n, flat.padded, flat.px.data(), flat.py.data(), flat.lx.data(),
                    flat.ly.data(), flat.radius.data(), flat.alive.data());
        }
    });
}
