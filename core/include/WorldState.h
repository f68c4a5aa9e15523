#pragma once

#include "Body.h"
#include "Units.h"
#include "Vector.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class World;

/// One piece of a trace line as a state keeps it: the values of a
/// HistorySegment, without its list node and the vectors' own overhead (the
/// third components of a planar world's vectors are kept all the same).
struct TracePiece {
    double start[3];
    double end[3];
    float colorR;
    float colorG;
    float colorB;
    std::uint32_t moment;
};

/// Trace pieces recorded one after another, numbered from `first` on. The
/// recorder that made a chunk may add pieces at its end later, never moving or
/// changing those it holds; a state reads only the pieces of its window. So a
/// recorder's states are read on the thread that records them.
struct TraceChunk {
    std::uint64_t first = 0;
    std::vector<TracePiece> pieces;
};

/// The trace lines of a state: the pieces numbered first to end - 1 of one
/// epoch (the life of one trace list, from its creation or clearing on). The
/// chunks hold at least those pieces, in order; where a chunk runs on past the
/// first piece of the next, the next one's pieces are this window's.
struct TraceWindow {
    std::uint64_t epoch = 0;
    std::uint64_t first = 0;
    std::uint64_t end = 0;
    std::vector<std::shared_ptr<const TraceChunk>> chunks;
};

/// What a World holds that an edit, a run or a restore changes, kept so that
/// it can be put back bit for bit: every body whole (the integrator's scratch
/// included), the settings and the trace lines. The camera (view centre,
/// size, grid width, tracking mode) and the selection are not part of it:
/// they are the user's view of the world, not the world. Bodies and trace
/// pieces that did not change are shared with the state captured before, so
/// a long history costs little more than what changed along it.
struct WorldState {
    std::vector<std::shared_ptr<const Body>> bodies;
    std::shared_ptr<const TraceWindow> traces;
    int maxTraceSegments = 0;
    double timeStep = 0.0;
    double gravityConstant = 0.0;
    Units units = Units::None;
    double simSpeed = 0.0;
    double gravityTheta = 0.0;
    double elapsedTime = 0.0;
    int nextId = 0;
    double advancedTime = 0.0;
    double energyAfterUpdate = 0.0;

    /// True when both hold the same bits: bodies, settings and trace pieces.
    bool sameAs(const WorldState& other) const;
};

/// True when every field of the two bodies holds the same bits.
bool sameBody(const Body& a, const Body& b);

/// Captures the states of one World and puts them back. It follows the
/// world's trace list between calls, so a capture copies only the pieces
/// recorded since the one before, and putting back a run's start only drops
/// the pieces the run added.
class WorldRecorder {
public:
    explicit WorldRecorder(World& world);

    /// The world as it is now. When nothing changed since the last capture or
    /// put back, that same state.
    std::shared_ptr<const WorldState> capture();
    /// Makes the world hold `state` again; the camera and the selection stay
    /// as they are (the caller decides whether the selected body still exists).
    void putBack(const std::shared_ptr<const WorldState>& state);
    /// Copies the trace pieces drawn since the last call, capture or put back
    /// while they are at hand, so the next capture need not walk back through
    /// the list for them. Worth it after every tick of a clock that captures
    /// every few ticks.
    void followTraces();
    /// The state last captured or put back.
    const std::shared_ptr<const WorldState>& last() const { return lastState; }
    /// Forgets what was captured: the next capture shares nothing with it.
    void reset();

private:
    std::shared_ptr<const TraceWindow> captureTraces();
    void copyNewPieces(TraceWindow& window, std::uint64_t unseen);
    /// Appends the newest `count` pieces of the live list to `chunk`.
    void appendPieces(TraceChunk& chunk, std::uint64_t count);
    void putBackTraces(const std::shared_ptr<const TraceWindow>& target);
    void rebuildTraces(const TraceWindow& target);
    /// Number of the newest piece of the live list plus one.
    std::uint64_t liveEnd() const;

    World& world;
    std::shared_ptr<const WorldState> lastState;
    // The live trace list as last seen: its serial, its epoch, and the number
    // its first added node got (the list counts its additions from zero).
    std::uint64_t liveSerial = 0;
    std::uint64_t liveEpoch = 0;
    std::uint64_t liveBase = 0;
    // The chunk this recorder fills, shared with the states that read it.
    std::shared_ptr<TraceChunk> fillingChunk;
    // Whether followTraces() has copied the live list's pieces up to
    // followedEnd into the filling chunk since the last capture or put back.
    bool following = false;
    std::uint64_t followedEnd = 0;
    static constexpr std::uint64_t kLeastChunk = 64;
    static constexpr std::uint64_t kMostChunk = 65536;
};

/// The same state without trace lines: putting it back leaves none.
std::shared_ptr<const WorldState> withoutTraces(const WorldState& state);

/// Bytes a set of states holds, each shared body, trace chunk and vector
/// counted once however many states share it.
std::size_t sharedBytes(const std::vector<const WorldState*>& states);
/// What a state holds beyond what it shares with the state captured before it
/// (`previous`, null when none): its bodies and settings, and its trace lines.
/// A part it shares only with a state further back is counted again.
struct StateBytes {
    std::size_t bodies = 0;
    std::size_t traces = 0;
};
StateBytes bytesBeyond(const WorldState& state, const WorldState* previous);
/// Trace pieces a set of states holds, each shared chunk counted once.
std::size_t sharedTracePieces(const std::vector<const WorldState*>& states);
