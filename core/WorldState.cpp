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
        && sameBits(a.gravityConstant, b.gravityConstant) && a.units == b.units && sameBits(a.simSpeed, b.simSpeed)
        && sameBits(a.gravityTheta, b.gravityTheta)
        && sameBits(a.elapsedTime, b.elapsedTime) && a.nextId == b.nextId
        && sameBits(a.advancedTime, b.advancedTime) && sameBits(a.energyAfterUpdate, b.energyAfterUpdate);
}

/// Where the pieces that `window` reads from its chunk `i` end: a chunk may
/// have grown since on another line of the same trace list, and the next
/// chunk of the window takes over from its first piece on.
std::uint64_t chunkEnd(const TraceWindow& window, std::size_t i)
{
    const TraceChunk& chunk = *window.chunks[i];
    const std::uint64_t end = chunk.first + chunk.pieces.size();
    return i + 1 < window.chunks.size() && window.chunks[i + 1]->first < end ? window.chunks[i + 1]->first : end;
}

/// Calls `each` with every piece numbered `from` to `to` - 1 of `window`.
template <typename Each>
void forEachPiece(const TraceWindow& window, std::uint64_t from, std::uint64_t to, Each each)
{
    for (std::size_t i = 0; i < window.chunks.size(); ++i) {
        const TraceChunk& chunk = *window.chunks[i];
        const std::uint64_t end = chunkEnd(window, i);
        if (end <= from || chunk.first >= to)
            continue;
        const std::uint64_t begin = from > chunk.first ? from : chunk.first;
        const std::uint64_t stop = to < end ? to : end;
        for (std::uint64_t n = begin; n < stop; ++n)
            each(chunk.pieces[n - chunk.first]);
    }
}

/// The number of the first piece from which `a` and `b`, two windows of one
/// epoch, may hold different pieces: up to it both read the same chunks.
std::uint64_t sharedEnd(const TraceWindow& a, const TraceWindow& b)
{
    std::uint64_t n = a.first > b.first ? a.first : b.first;
    const std::uint64_t end = a.end < b.end ? a.end : b.end;
    std::size_t i = 0;
    std::size_t j = 0;
    while (n < end) {
        while (i < a.chunks.size() && chunkEnd(a, i) <= n)
            ++i;
        while (j < b.chunks.size() && chunkEnd(b, j) <= n)
            ++j;
        if (i == a.chunks.size() || j == b.chunks.size() || a.chunks[i] != b.chunks[j])
            return n;
        const std::uint64_t endA = chunkEnd(a, i);
        const std::uint64_t endB = chunkEnd(b, j);
        n = endA < endB ? endA : endB;
        if (endA != endB)
            return n < end ? n : end;
    }
    return end;
}

bool sameTraces(const TraceWindow* a, const TraceWindow* b)
{
    if (a == b)
        return true;
    if (!a || !b || a->end - a->first != b->end - b->first)
        return false;
    // One trace list may have had other pieces under the same numbers before
    // a state was put back, so only the same chunks say the same pieces.
    if (a->epoch == b->epoch && a->first == b->first && a->chunks == b->chunks)
        return true;
    std::vector<const TracePiece*> pieces;
    forEachPiece(*a, a->first, a->end, [&](const TracePiece& piece) { pieces.push_back(&piece); });
    std::size_t i = 0;
    bool same = true;
    forEachPiece(*b, b->first, b->end, [&](const TracePiece& piece) {
        // The moment only tells the view where its frame stood: the same
        // motion recorded again gets other numbers and is the same world.
        same = same && std::memcmp(pieces[i++], &piece, offsetof(TracePiece, moment)) == 0;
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
    piece.moment = segment.moment;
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
    segment->moment = piece.moment;
    return new ListNode(segment);
}

} // namespace

// A field added to Body must be compared here too, or an edit of it alone
// would not count as a change.
static_assert(sizeof(Body) == 912, "compare every field of Body in sameBody");

bool sameBody(const Body& a, const Body& b)
{
    return sameVector(a.position, b.position) && sameVector(a.velocity, b.velocity) && sameBits(a.radius, b.radius)
        && sameBits(a.mass, b.mass) && std::strncmp(a.name, b.name, sizeof a.name) == 0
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
    fillingChunk.reset();
    following = false;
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
    state->units = world.units;
    state->simSpeed = world.simSpeed;
    state->gravityTheta = world.gravityTheta;
    state->elapsedTime = world.elapsedTime;
    state->nextId = world.nextId;
    state->advancedTime = world.advancedTime;
    state->energyAfterUpdate = world.energyAfterUpdate;

    following = false;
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
        for (std::size_t i = 0; i < previous->chunks.size(); ++i)
            if (chunkEnd(*previous, i) > first)
                window->chunks.push_back(previous->chunks[i]);
    }
    if (unseen < end)
        copyNewPieces(*window, unseen);
    return window;
}

void WorldRecorder::followTraces()
{
    const TraceWindow* window = lastState ? lastState->traces.get() : nullptr;
    if (!window || world.traces->getSerial() != liveSerial || window->epoch != liveEpoch || window->chunks.empty()
        || window->chunks.back() != fillingChunk)
        return;
    const std::uint64_t from = following ? followedEnd : window->end;
    const std::uint64_t end = liveEnd();
    const std::uint64_t count = end - from;
    // The chunk must go on exactly where the list went on, and have room.
    if (fillingChunk->first + fillingChunk->pieces.size() != from
        || end - static_cast<std::uint64_t>(world.traces->getElements()) > from || count == 0
        || fillingChunk->pieces.capacity() - fillingChunk->pieces.size() < count)
        return;
    appendPieces(*fillingChunk, count);
    following = true;
    followedEnd = end;
}

void WorldRecorder::copyNewPieces(TraceWindow& window, std::uint64_t unseen)
{
    const bool onFillingChunk = fillingChunk && !window.chunks.empty() && window.chunks.back() == fillingChunk;
    // The pieces followed since the last capture are in the chunk already.
    if (onFillingChunk && following && fillingChunk->first + fillingChunk->pieces.size() == followedEnd)
        unseen = followedEnd < window.end ? followedEnd : window.end;
    const std::uint64_t count = window.end - unseen;
    if (count == 0)
        return;
    // Pieces that follow on the chunk being filled go into it: captured often,
    // a run would otherwise leave a window of many small chunks, each one more
    // pointer to copy into every later capture.
    const bool continues = onFillingChunk && fillingChunk->first + fillingChunk->pieces.size() == unseen
        && fillingChunk->pieces.capacity() - fillingChunk->pieces.size() >= count;
    if (!continues) {
        // Each new chunk about as long as the line before it, so a window
        // holds a few dozen chunks at most.
        const std::uint64_t line = window.end - window.first;
        const std::uint64_t capacity = line < kLeastChunk ? kLeastChunk : line > kMostChunk ? kMostChunk : line;
        fillingChunk = std::make_shared<TraceChunk>();
        fillingChunk->first = unseen;
        fillingChunk->pieces.reserve(count > capacity ? count : capacity);
        window.chunks.push_back(fillingChunk);
    }
    appendPieces(*fillingChunk, count);
}

void WorldRecorder::appendPieces(TraceChunk& chunk, std::uint64_t count)
{
    ListNode* node = world.traces->getTail();
    for (std::uint64_t n = 1; n < count; ++n)
        node = node->prev;
    for (; node != nullptr; node = node->next)
        chunk.pieces.push_back(pieceOf(*segmentOf(node)));
}

void WorldRecorder::putBack(const std::shared_ptr<const WorldState>& state)
{
    world.bodies->deleteAllNodes();
    for (const auto& body : state->bodies)
        world.bodies->addNode(new ListNode(new Body(*body)));
    world.maxTraceSegments = state->maxTraceSegments;
    world.timeStep = state->timeStep;
    world.gravityConstant = state->gravityConstant;
    world.units = state->units;
    world.simSpeed = state->simSpeed;
    world.gravityTheta = state->gravityTheta;
    world.elapsedTime = state->elapsedTime;
    world.nextId = state->nextId;
    world.advancedTime = state->advancedTime;
    world.energyAfterUpdate = state->energyAfterUpdate;
    putBackTraces(state->traces);
    lastState = state;
    following = false;
}

void WorldRecorder::putBackTraces(const std::shared_ptr<const TraceWindow>& target)
{
    LinkedList& list = *world.traces;
    const TraceWindow* live = lastState ? lastState->traces.get() : nullptr;
    const bool liveKnown = live && list.getSerial() == liveSerial && live->epoch == liveEpoch
        && liveEnd() == live->end && static_cast<std::uint64_t>(list.getElements()) == live->end - live->first;
    if (liveKnown && live == target.get())
        return;
    // Anything but a later or earlier stretch of the same line, or a line
    // that went its own way from a piece on, is rebuilt.
    if (!liveKnown || target->epoch != live->epoch || target->first < live->first || target->first > live->end) {
        rebuildTraces(*target);
        return;
    }
    const std::uint64_t shared = sharedEnd(*live, *target);
    if (shared < target->first) {
        rebuildTraces(*target);
        return;
    }
    for (std::uint64_t n = live->first; n < target->first; ++n)
        list.deleteNode(list.getHead());
    const std::uint64_t keep = shared < target->end ? shared : target->end;
    for (std::uint64_t n = keep; n < live->end; ++n)
        list.deleteNode(list.getTail());
    forEachPiece(*target, keep, target->end, [&](const TracePiece& piece) { list.addNode(nodeOf(piece)); });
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

namespace {

// What each part of a state costs on its own, whoever shares it.
std::size_t ownBytes(const WorldState& state)
{
    return sizeof(WorldState) + state.bodies.capacity() * sizeof(std::shared_ptr<const Body>);
}

std::size_t ownBytes(const TraceWindow& window)
{
    return sizeof(TraceWindow) + window.chunks.capacity() * sizeof(std::shared_ptr<const TraceChunk>);
}

std::size_t ownBytes(const TraceChunk& chunk)
{
    return sizeof(TraceChunk) + chunk.pieces.capacity() * sizeof(TracePiece);
}

} // namespace

std::size_t sharedBytes(const std::vector<const WorldState*>& states)
{
    std::unordered_set<const void*> seen;
    std::size_t bytes = 0;
    for (const WorldState* state : states) {
        if (!seen.insert(state).second)
            continue;
        bytes += ownBytes(*state);
        for (const auto& body : state->bodies)
            if (seen.insert(body.get()).second)
                bytes += sizeof(Body);
        const TraceWindow* window = state->traces.get();
        if (!window || !seen.insert(window).second)
            continue;
        bytes += ownBytes(*window);
        for (const auto& chunk : window->chunks)
            if (seen.insert(chunk.get()).second)
                bytes += ownBytes(*chunk);
    }
    return bytes;
}

StateBytes bytesBeyond(const WorldState& state, const WorldState* previous)
{
    StateBytes bytes;
    if (&state == previous)
        return bytes;
    bytes.bodies = ownBytes(state);
    // Both lists are in the order of ids, as a capture makes them.
    std::size_t j = 0;
    for (const auto& body : state.bodies) {
        if (previous) {
            while (j < previous->bodies.size() && previous->bodies[j]->id < body->id)
                ++j;
            if (j < previous->bodies.size() && previous->bodies[j] == body)
                continue;
        }
        bytes.bodies += sizeof(Body);
    }
    const TraceWindow* window = state.traces.get();
    const TraceWindow* before = previous ? previous->traces.get() : nullptr;
    if (!window || window == before)
        return bytes;
    bytes.traces = ownBytes(*window);
    // Chunks are in the order of their pieces in both windows.
    std::size_t k = 0;
    for (const auto& chunk : window->chunks) {
        if (before) {
            while (k < before->chunks.size() && before->chunks[k]->first < chunk->first)
                ++k;
            if (k < before->chunks.size() && before->chunks[k] == chunk)
                continue;
        }
        bytes.traces += ownBytes(*chunk);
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
