/*
 * Keeps a bounded history of where the alive bodies were at the end of each recorded moment. The
 * start of a moment is stored only when it differs from the end of the one before, so a moment
 * takes one or two snapshots. All snapshots share one run of bodies and point into it by a count
 * that includes those already dropped, which lets old entries go without renumbering the rest.
 */
#include "MomentLog.h"

#include "Body.h"
#include "LinkedList.h"

#include <algorithm>
#include <cstring>

namespace {

bool sameBits(double a, double b)
{
    // Compares bits, not values: a NaN equals the same NaN, while 0 and -0 differ.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// True if the alive bodies start this step exactly as the last snapshot left them: same order,
// ids, masses and positions. One body more, one fewer or one moved makes it false, and record then
// stores a start as well.
bool MomentLog::continues(const LinkedList& list) const
{
    if (snapshots.empty())
        return false;
    const Snapshot& last = snapshots.back();
    std::uint32_t k = 0;
    for (const ListNode* node = list.getHead(); node != nullptr; node = node->next) {
        const Body* b = bodyOf(node);
        if (!b->alive)
            continue;
        if (k == last.count)
            return false;
        const LoggedBody& logged = body(last, k++);
        if (logged.id != b->id || !sameBits(logged.x, b->lastPosition.x) || !sameBits(logged.y, b->lastPosition.y)
            || !sameBits(logged.mass, b->mass))
            return false;
    }
    return k == last.count;
}

void MomentLog::push(const LinkedList& list, std::uint32_t moment, bool atStart)
{
    Snapshot s;
    s.moment = moment;
    s.start = atStart;
    // Counted from the beginning of the log: with 10 bodies dropped and 5 held, the next snapshot
    // starts at 15.
    s.first = dropped + bodies.size();
    for (const ListNode* node = list.getHead(); node != nullptr; node = node->next) {
        const Body* b = bodyOf(node);
        if (!b->alive)
            continue;
        const Vector& p = atStart ? b->lastPosition : b->position;
        bodies.push_back(LoggedBody{b->id, p.x, p.y, b->mass});
        ++s.count;
    }
    snapshots.push_back(s);
}

std::uint32_t MomentLog::record(const LinkedList& list, std::size_t capacity)
{
    const std::uint32_t moment = nextMoment++;
    // A number that went round would meet pieces of long ago: start afresh.
    if (nextMoment == 0) {
        clear();
        nextMoment = 1;
    }
    if (!continues(list))
        push(list, moment, true);
    push(list, moment, false);
    // The last moment whole stays, however many bodies it has.
    const std::size_t keep = std::max(capacity, static_cast<std::size_t>(snapshots.back().count) * 2);
    while (bodies.size() > keep && snapshots.size() > 1)
        dropOldest();
    return moment;
}

void MomentLog::dropOldest()
{
    const Snapshot& oldest = snapshots.front();
    // The count is read through a reference to the front snapshot, so that snapshot must be popped
    // last.
    bodies.erase(bodies.begin(), bodies.begin() + oldest.count);
    dropped += oldest.count;
    snapshots.pop_front();
}

// For moment 10 this drops the snapshots of 8 and earlier and keeps those of 9. The last snapshot
// left is not dropped.
void MomentLog::forgetBefore(std::uint32_t moment)
{
    // The start of `moment` is the end of the one before, or its own snapshot.
    while (snapshots.size() > 1 && snapshots.front().moment + 1 < moment)
        dropOldest();
}

void MomentLog::clear()
{
    dropped += bodies.size();
    bodies.clear();
    snapshots.clear();
}

long long MomentLog::endOf(std::uint32_t moment, long long hint) const
{
    const long long n = snapshotCount();
    // For a reader walking forward, the next end lies one snapshot after the last one, or two if a
    // start was stored between, so three tries from the old index usually spare the binary search.
    for (long long i = std::max(0LL, hint); i < n && i <= hint + 2; ++i) {
        if (snapshots[static_cast<std::size_t>(i)].moment == moment && !snapshots[static_cast<std::size_t>(i)].start)
            return i;
    }
    // Moments grow along the log; the end of one is its last snapshot.
    const auto after = std::upper_bound(snapshots.begin(), snapshots.end(), moment,
        [](std::uint32_t m, const Snapshot& s) { return m < s.moment; });
    if (after == snapshots.begin())
        return -1;
    const auto found = after - 1;
    if (found->moment != moment || found->start)
        return -1;
    return found - snapshots.begin();
}

long long MomentLog::find(const Snapshot& s, int id, long long hint) const
{
    if (hint >= 0 && hint < s.count && body(s, static_cast<std::uint32_t>(hint)).id == id)
        return hint;
    for (std::uint32_t k = 0; k < s.count; ++k) {
        if (body(s, k).id == id)
            return k;
    }
    return -1;
}
