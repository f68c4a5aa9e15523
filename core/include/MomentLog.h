#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

class LinkedList;

/// A body as a moment of the log saw it.
struct LoggedBody {
    int id = 0;
    double x = 0.0;
    double y = 0.0;
    double mass = 0.0;
};

/// Where every alive body stood at each update that recorded trace pieces, so
/// that a view drawing from a moving frame can place each piece by the frame as
/// it stood when the piece was recorded, whichever body the frame is later
/// chosen about. Each such update gets a moment number, never given twice by
/// one log (0 is none); its pieces carry it. It keeps no moment older than
/// the oldest piece, and no more bodies than it is given room for: the oldest
/// moments go first.
class MomentLog {
public:
    /// One set of positions: the bodies at the start of a moment (`start`) or
    /// at its end.
    struct Snapshot {
        std::uint32_t moment = 0;
        bool start = false;
        std::uint64_t first = 0; // number of its first body in the log
        std::uint32_t count = 0;
    };

    /// Logs the alive bodies of `bodies` at the end of an update and returns
    /// its moment. The start of the update (the bodies' lastPosition) is the
    /// end of the moment before, unless something moved, came or went
    /// between: then it is logged too. Keeps at least `capacity` bodies.
    std::uint32_t record(const LinkedList& bodies, std::size_t capacity);
    /// Forgets the moments before `moment` (the oldest a trace piece still
    /// has), keeping where the bodies stood at its start.
    void forgetBefore(std::uint32_t moment);
    /// Forgets every moment; numbering goes on.
    void clear();

    /// The index of the snapshot at the end of `moment`, or -1 when not kept.
    /// `hint` is a snapshot index to try first (the last one found).
    long long endOf(std::uint32_t moment, long long hint = -1) const;
    /// The snapshot at index `i` (0 is the oldest kept) and its bodies.
    const Snapshot& snapshot(long long i) const { return snapshots[static_cast<std::size_t>(i)]; }
    long long snapshotCount() const { return static_cast<long long>(snapshots.size()); }
    /// The `k`-th body of snapshot `s`.
    const LoggedBody& body(const Snapshot& s, std::uint32_t k) const
    {
        return bodies[static_cast<std::size_t>(s.first - dropped) + k];
    }
    /// Finds `id` among the bodies of `s`, trying position `hint` first;
    /// returns its position there or -1.
    long long find(const Snapshot& s, int id, long long hint = -1) const;

    std::size_t loggedBodies() const { return bodies.size(); }
    std::uint32_t lastMoment() const { return nextMoment - 1; }

private:
    bool continues(const LinkedList& list) const;
    void dropOldest();
    void push(const LinkedList& list, std::uint32_t moment, bool atStart);

    std::deque<Snapshot> snapshots;
    std::deque<LoggedBody> bodies;
    std::uint64_t dropped = 0; // bodies dropped from the front so far
    std::uint32_t nextMoment = 1;
};
