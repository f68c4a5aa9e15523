#include "WorldState.h"

#include "HistorySegment.h"
#include "World.h"

#include <atomic>
#include <cstring>
#include <unordered_set>

namespace {

// Trace lists of different lives must never be taken for one another, even in
// recorders of different windows or threads.
std::atomic<std::uint64_t> lastEpoch{0};

std::uint64_t newEpoch()
{
    return lastEpoch.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Bits, not values: NaN equals itself and -0 differs from 0, as in the file.
template <typename T>
bool sameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool sameVector(const Vector& a, const Vector& b)
{
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

bool sameSettings(const WorldState& a, const WorldState& b)
{
    return a.maxTraceSegments == b.maxTraceSegments && sameBits(a.timeStep, b.timeStep)
        && sameBits(a.gravityConstant, b.gravityConstant) && sameBits(a.simSpeed, b.simSpeed)
        && sameBits(a.elapsedTime, b.elapsedTime) && a.nextId == b.nextId
        && sameBits(a.advancedTime, b.advancedTime) && sameBits(a.energyAfterUpdate, b.energyAfterUpdate);
}

/// Calls `each` with every piece numbered `from` to `to` - 1 of `window`.
template <typename Each>
void forEachPiece(const TraceWindow& window, std::uint64_t from, std::uint64_t to, Each each)
{
    for (const auto& chunk : window.chunks) {
        const std::uint64_t chunkEnd = chunk->first + chunk->pieces.size();
        if (chunkEnd <= from || chunk->first >= to)
            continue;
        const std::uint64_t begin = from > chunk->first ? from : chunk->first;
        const std::uint64_t end = to < chunkEnd ? to : chunkEnd;
        for (std::uint64_t n = begin; n < end; ++n)
            each(chunk->pieces[n - chunk->first]);
    }
}

bool sameTraces(const TraceWindow* a, const TraceWindow* b)
{
    if (a == b)
        return true;
    if (!a || !b || a->end - a->first != b->end - b->first)
        return false;
    if (a->epoch == b->epoch && a->first == b->first)
        return true;
    std::vector<const TracePiece*> pieces;
    forEachPiece(*a, a->first, a->end, [&](const TracePiece& piece) { pieces.push_back(&piece); });
    std::size_t i = 0;
    bool same = true;
    forEachPiece(*b, b->first, b->end, [&](const TracePiece& piece) {
        same = same && std::memcmp(pieces[i++], &piece, sizeof(TracePiece)) == 0;
    });
    return same;
}

TracePiece pieceOf(const HistorySegment& segment)
{
    TracePiece piece;
    std::memset(&piece, 0, sizeof piece);
    piece.start[0] = segment.start.x;
    piece.start[1] = segment.start.y;
    piece.start[2] = segment.start.z;
    piece.end[0] = segment.end.x;
    piece.end[1] = segment.end.y;
    piece.end[2] = segment.end.z;
    piece.colorR = segment.colorR;
    piece.colorG = segment.colorG;
    piece.colorB = segment.colorB;
    return piece;
}

ListNode* nodeOf(const TracePiece& piece)
{
    HistorySegment* segment = new HistorySegment;
    segment->start = Vector(piece.start[0], piece.start[1], piece.start[2]);
    segment->end = Vector(piece.end[0], piece.end[1], piece.end[2]);
    segment->colorR = piece.colorR;
    segment->colorG = piece.colorG;
    segment->colorB = piece.colorB;
    return new ListNode(segment);
}

} // namespace

// A field added to Body must be compared here too, or an edit of it alone
// would not count as a change.
static_assert(sizeof(Body) == 912, "compare every field of Body in sameBody");

bool sameBody(const Body& a, const Body& b)
{
    return sameVector(a.position, b.position) && sameVector(a.velocity, b.velocity) && sameBits(a.radius, b.radius)
        && sameBits(a.mass, b.mass) && std::memcmp(a.name, b.name, sizeof a.name) == 0
        && sameBits(a.colorR, b.colorR) && sameBits(a.colorG, b.colorG) && sameBits(a.colorB, b.colorB)
        && a.drawTrace == b.drawTrace && a.drawVector == b.drawVector && sameVector(a.lastPosition, b.lastPosition)
        && sameVector(a.acceleration, b.acceleration) && sameVector(a.force, b.force)
        && sameVector(a.worldForce, b.worldForce) && sameVector(a.rkVelocity1, b.rkVelocity1)
        && sameVector(a.rkVelocity2, b.rkVelocity2) && sameVector(a.rkVelocity3, b.rkVelocity3)
        && sameVector(a.rkVelocity4, b.rkVelocity4) && sameVector(a.rkAcceleration1, b.rkAcceleration1)
        && sameVector(a.rkAcceleration2, b.rkAcceleration2) && sameVector(a.rkAcceleration3, b.rkAcceleration3)
        && sameVector(a.rkAcceleration4, b.rkAcceleration4) && sameVector(a.startPosition, b.startPosition)
        && sameVector(a.startVelocity, b.startVelocity) && sameVector(a.eulerPosition, b.eulerPosition)
        && sameVector(a.eulerVelocity, b.eulerVelocity) && sameVector(a.eulerAcceleration, b.eulerAcceleration)
        && a.id == b.id && a.alive == b.alive;
}

bool WorldState::sameAs(const WorldState& other) const
{
    if (this == &other)
        return true;
    if (bodies.size() != other.bodies.size() || !sameSettings(*this, other))
        return false;
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i] != other.bodies[i] && !sameBody(*bodies[i], *other.bodies[i]))
            return false;
    return sameTraces(traces.get(), other.traces.get());
}

WorldRecorder::WorldRecorder(World& world) : world(world) {}

void WorldRecorder::reset()
{
    lastState.reset();
    liveSerial = 0;
}

std::uint64_t WorldRecorder::liveEnd() const
{
    return liveBase + world.traces->getAdded();
}

std::shared_ptr<const WorldState> WorldRecorder::capture()
{
    auto state = std::make_shared<WorldState>();
    const WorldState* previous = lastState.get();
    bool changed = previous == nullptr || previous->bodies.size() != static_cast<std::size_t>(world.bodies->getElements());

    state->bodies.reserve(static_cast<std::size_t>(world.bodies->getElements()));
    std::size_t j = 0;
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next) {
        const Body& body = *bodyOf(node);
        // Ids grow along the list, so the earlier copy of a body is found by
        // walking the previous state alongside.
        if (previous) {
            while (j < previous->bodies.size() && previous->bodies[j]->id < body.id)
                ++j;
            if (j < previous->bodies.size() && sameBody(*previous->bodies[j], body)) {
                if (j != state->bodies.size())
                    changed = true;
                state->bodies.push_back(previous->bodies[j++]);
                continue;
            }
        }
        changed = true;
        state->bodies.push_back(std::make_shared<const Body>(body));
    }

    state->traces = captureTraces();
    state->maxTraceSegments = world.maxTraceSegments;
    state->timeStep = world.timeStep;
    state->gravityConstant = world.gravityConstant;
    state->simSpeed = world.simSpeed;
    state->elapsedTime = world.elapsedTime;
    state->nextId = world.nextId;
    state->advancedTime = world.advancedTime;
    state->energyAfterUpdate = world.energyAfterUpdate;

    if (!changed && state->traces == previous->traces && sameSettings(*state, *previous))
        return lastState;
    lastState = state;
    return lastState;
}

std::shared_ptr<const TraceWindow> WorldRecorder::captureTraces()
{
    const LinkedList& list = *world.traces;
    if (list.getSerial() != liveSerial) {
        // A list this recorder did not make or see: cleared, or a new world.
        liveSerial = list.getSerial();
        liveEpoch = newEpoch();
        liveBase = 0;
    }
    const std::uint64_t end = liveEnd();
    const std::uint64_t first = end - static_cast<std::uint64_t>(list.getElements());
    const TraceWindow* previous = lastState ? lastState->traces.get() : nullptr;
    if (previous && previous->epoch == liveEpoch && previous->first == first && previous->end == end)
        return lastState->traces;

    auto window = std::make_shared<TraceWindow>();
    window->epoch = liveEpoch;
    window->first = first;
    window->end = end;
    std::uint64_t unseen = first;
    // The list only grows at its end and loses its oldest pieces between two
    // captures, so the pieces seen before are kept and only the newer copied.
    if (previous && previous->epoch == liveEpoch && previous->first <= first && previous->end >= first
        && previous->end <= end) {
        unseen = previous->end;
        for (const auto& chunk : previous->chunks)
            if (chunk->first + chunk->pieces.size() > first)
                window->chunks.push_back(chunk);
    }
    if (unseen < end) {
        auto chunk = std::make_shared<TraceChunk>();
        chunk->first = unseen;
        chunk->pieces.reserve(end - unseen);
        ListNode* node = list.getTail();
        for (std::uint64_t n = end - 1; n > unseen; --n)
            node = node->prev;
        for (; node != nullptr; node = node->next)
            chunk->pieces.push_back(pieceOf(*segmentOf(node)));
        window->chunks.push_back(std::move(chunk));
    }
    return window;
}

void WorldRecorder::putBack(const std::shared_ptr<const WorldState>& state)
{
    world.bodies->deleteAllNodes();
    for (const auto& body : state->bodies)
        world.bodies->addNode(new ListNode(new Body(*body)));
    world.maxTraceSegments = state->maxTraceSegments;
    world.timeStep = state->timeStep;
    world.gravityConstant = state->gravityConstant;
    world.simSpeed = state->simSpeed;
    world.elapsedTime = state->elapsedTime;
    world.nextId = state->nextId;
    world.advancedTime = state->advancedTime;
    world.energyAfterUpdate = state->energyAfterUpdate;
    putBackTraces(state->traces);
    lastState = state;
}

void WorldRecorder::putBackTraces(const std::shared_ptr<const TraceWindow>& target)
{
    LinkedList& list = *world.traces;
    const TraceWindow* live = lastState ? lastState->traces.get() : nullptr;
    const bool liveKnown = live && list.getSerial() == liveSerial && live->epoch == liveEpoch
        && liveEnd() == live->end && static_cast<std::uint64_t>(list.getElements()) == live->end - live->first;
    if (liveKnown && live == target.get())
        return;
    // Anything but a later or earlier stretch of the same line is rebuilt.
    if (!liveKnown || target->epoch != live->epoch || target->first < live->first || target->first > live->end) {
        rebuildTraces(*target);
        return;
    }
    for (std::uint64_t n = live->first; n < target->first; ++n)
        list.deleteNode(list.getHead());
    if (target->end < live->end) {
        for (std::uint64_t n = target->end; n < live->end; ++n)
            list.deleteNode(list.getTail());
    } else {
        forEachPiece(*target, live->end, target->end, [&](const TracePiece& piece) { list.addNode(nodeOf(piece)); });
    }
    liveBase = target->end - list.getAdded();
}

void WorldRecorder::rebuildTraces(const TraceWindow& target)
{
    LinkedList* list = new LinkedList;
    forEachPiece(target, target.first, target.end, [&](const TracePiece& piece) { list->addNode(nodeOf(piece)); });
    delete world.traces;
    world.traces = list;
    liveSerial = list->getSerial();
    liveEpoch = target.epoch;
    liveBase = target.first;
}

std::shared_ptr<const WorldState> withoutTraces(const WorldState& state)
{
    auto copy = std::make_shared<WorldState>(state);
    auto none = std::make_shared<TraceWindow>();
    none->epoch = newEpoch();
    copy->traces = std::move(none);
    return copy;
}

std::size_t sharedBytes(const std::vector<const WorldState*>& states)
{
    std::unordered_set<const void*> seen;
    std::size_t bytes = 0;
    for (const WorldState* state : states) {
        if (!seen.insert(state).second)
            continue;
        bytes += sizeof(WorldState) + state->bodies.capacity() * sizeof(std::shared_ptr<const Body>);
        for (const auto& body : state->bodies)
            if (seen.insert(body.get()).second)
                bytes += sizeof(Body);
        const TraceWindow* window = state->traces.get();
        if (!window || !seen.insert(window).second)
            continue;
        bytes += sizeof(TraceWindow) + window->chunks.capacity() * sizeof(std::shared_ptr<const TraceChunk>);
        for (const auto& chunk : window->chunks)
            if (seen.insert(chunk.get()).second)
                bytes += sizeof(TraceChunk) + chunk->pieces.capacity() * sizeof(TracePiece);
    }
    return bytes;
}

std::size_t sharedTracePieces(const std::vector<const WorldState*>& states)
{
    std::unordered_set<const TraceChunk*> seen;
    std::size_t pieces = 0;
    for (const WorldState* state : states)
        if (state->traces)
            for (const auto& chunk : state->traces->chunks)
                if (seen.insert(chunk.get()).second)
                    pieces += chunk->pieces.size();
    return pieces;
}
