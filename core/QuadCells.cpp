#include "QuadCells.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kKeyBits = 32;

// The 32 bits of v on the even bits of the result.
std::uint64_t spreadBits(std::uint32_t v)
{
    std::uint64_t x = v;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
    x = (x | (x << 4)) & 0x0F0F0F0F0F0F0F0Full;
    x = (x | (x << 2)) & 0x3333333333333333ull;
    x = (x | (x << 1)) & 0x5555555555555555ull;
    return x;
}

// Where `value` falls among the 2^32 steps from `low` of a side whose half is
// `halfSpan`; halves keep the span finite however far apart the bodies are.
std::uint32_t quantise(double value, double low, double halfSpan)
{
    if (!(halfSpan > 0.0))
        return 0;
    const double step = (value * 0.5 - low * 0.5) / halfSpan * 4294967296.0;
    if (!(step > 0.0))
        return 0;
    if (step >= 4294967295.0)
        return 4294967295u;
    return static_cast<std::uint32_t>(step);
}

// Sorts the keyed bodies by key, equal keys in the order given: eleven bits at
// a time from the lowest, each pass a stable counting sort. Linear, where a
// comparison sort was half of a build.
void sortByKey(std::vector<std::pair<std::uint64_t, int>>& keyed, std::vector<std::pair<std::uint64_t, int>>& other)
{
    constexpr int kDigitBits = 11;
    constexpr int kBuckets = 1 << kDigitBits;
    other.resize(keyed.size());
    std::vector<int> start(kBuckets);
    for (int shift = 0; shift < 64; shift += kDigitBits) {
        std::fill(start.begin(), start.end(), 0);
        for (const auto& k : keyed)
            ++start[(k.first >> shift) & (kBuckets - 1)];
        // A digit that all keys share moves nothing.
        if (start[(keyed.front().first >> shift) & (kBuckets - 1)] == static_cast<int>(keyed.size()))
            continue;
        int sum = 0;
        for (int& bucket : start) {
            const int here = bucket;
            bucket = sum;
            sum += here;
        }
        for (const auto& k : keyed)
            other[start[(k.first >> shift) & (kBuckets - 1)]++] = k;
        keyed.swap(other);
    }
}

} // namespace

void QuadCells::build(int n, const double* x, const double* y, int leafSize)
{
    order.clear();
    leftOut.clear();
    cells.clear();
    constexpr double inf = std::numeric_limits<double>::infinity();
    double minX = inf, minY = inf, maxX = -inf, maxY = -inf;
    for (int k = 0; k < n; ++k) {
        if (!std::isfinite(x[k]) || !std::isfinite(y[k])) {
            leftOut.push_back(k);
            continue;
        }
        order.push_back(k);
        minX = std::min(minX, x[k]);
        maxX = std::max(maxX, x[k]);
        minY = std::min(minY, y[k]);
        maxY = std::max(maxY, y[k]);
    }
    const double halfSpan = std::max(maxX * 0.5 - minX * 0.5, maxY * 0.5 - minY * 0.5);
    const int count = static_cast<int>(order.size());
    keyed.resize(count);
    for (int k = 0; k < count; ++k) {
        const int i = order[k];
        keyed[k] = {spreadBits(quantise(x[i], minX, halfSpan)) << 1 | spreadBits(quantise(y[i], minY, halfSpan)), i};
    }
    if (count > 0)
        sortByKey(keyed, scratch);
    keys.resize(count);
    for (int k = 0; k < count; ++k) {
        keys[k] = keyed[k].first;
        order[k] = keyed[k].second;
    }
    if (count == 0)
        return;
    cells.push_back({0, count, -1, 0});
    split(0, 0, leafSize);
}

// Splits cell `index`, whose keys share their top 2 * depth bits, and its
// children in turn; they go after the cells there are.
void QuadCells::split(int index, int depth, int leafSize)
{
    const int first = cells[index].first;
    const int count = cells[index].count;
    if (count <= leafSize)
        return;
    const auto begin = keys.begin() + first;
    const auto end = begin + count;
    for (; depth < kKeyBits; ++depth) {
        const int shift = 2 * (kKeyBits - 1 - depth);
        int bounds[5] = {first, 0, 0, 0, first + count};
        for (int q = 1; q < 4; ++q) {
            const auto at = std::partition_point(
                begin, end, [shift, q](std::uint64_t key) { return static_cast<int>((key >> shift) & 3u) < q; });
            bounds[q] = static_cast<int>(at - keys.begin());
        }
        int filled = 0;
        for (int q = 0; q < 4; ++q)
            filled += bounds[q + 1] > bounds[q] ? 1 : 0;
        if (filled < 2)
            continue;
        const int firstChild = static_cast<int>(cells.size());
        cells[index].firstChild = firstChild;
        cells[index].childCount = filled;
        for (int q = 0; q < 4; ++q) {
            if (bounds[q + 1] > bounds[q])
                cells.push_back({bounds[q], bounds[q + 1] - bounds[q], -1, 0});
        }
        for (int c = firstChild; c < firstChild + filled; ++c)
            split(c, depth + 1, leafSize);
        return;
    }
}

std::vector<int> QuadCells::groups(int size) const
{
    std::vector<int> found;
    if (cells.empty())
        return found;
    std::vector<int> stack = {0};
    while (!stack.empty()) {
        const int index = stack.back();
        stack.pop_back();
        const QuadCell& cell = cells[index];
        if (cell.count <= size || cell.childCount == 0) {
            found.push_back(index);
            continue;
        }
        for (int c = cell.childCount - 1; c >= 0; --c)
            stack.push_back(cell.firstChild + c);
    }
    return found;
}
