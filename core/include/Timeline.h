#pragma once

#include "ClockInputs.h"
#include "WorldState.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class World;
class TickLog;

/// How often a timeline takes keyframes and how much they may hold.
struct TimelineLimits {
    std::size_t budgetBytes = std::size_t{256} << 20;
    /// Updates between keyframes at first; the budget doubles it.
    long long spacing = 16;
    /// Bodies times updates between keyframes at least: a keyframe copies
    /// every body that moved, which in a world of a few bodies costs as much
    /// as hundreds of its updates, in a large one a few.
    long long bodyUpdates = 4096;
};

/// The updates of a world since a beginning, any of which can be brought back
/// bit for bit: bodies, trace lines, settings, elapsed time, energy and the
/// camera as they were after that update.
///
/// While the clock runs through tick(), the timeline keeps keyframes, captures
/// of the world's state that share what did not change (WorldRecorder), with
/// the clock's inputs, and logs the ticks and every change of the inputs
/// between them. A moment is brought back from the nearest keyframe at or
/// before it by the same updates and frames the run made. Keyframes are taken
/// every spacing() updates (more in a small world); when they hold more than
/// the budget, the spacing
/// doubles and every other one goes, so a bring-back costs at most about one
/// spacing of updates however long the run. When trace lines rather than
/// bodies fill the budget, the oldest moments are let go instead.
///
/// Only the timeline may change the world's state between begin() and the
/// next begin(): an edit, an undo or a world read from a file must be followed
/// by begin(), or later bring-backs would miss it. The camera, the selection
/// and the speed may change at any time.
class Timeline {
public:
    /// `recorder` captures and puts back the states of `world`; it may be the
    /// undo history's, which then shares the keyframes' bodies and traces.
    Timeline(World& world, WorldRecorder& recorder, const TimelineLimits& limits = TimelineLimits());
    ~Timeline();

    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    /// Begins afresh with the world as it stands as moment 0.
    void begin();
    /// Forgets everything: until the next begin() there is no timeline and
    /// tick() only ticks.
    void clear();
    bool begun() const { return begun_; }
    /// The world's state changed at this moment without an edit (the panel
    /// rounded a colour it shows): moments brought back come as recorded, and
    /// a tick from here first makes the world as it stands this moment, the
    /// later ones dropped, the earlier ones kept.
    void touched();
    /// Changes whenever a moment the timeline held is gone or holds another
    /// world: a moment noted under one revision comes back as it was noted
    /// while the revision stays the same.
    std::uint64_t revision() const { return revision_; }
    /// True when `after` differs from `before` only in what the timeline notes
    /// between ticks as it goes (the speed): no reason to begin afresh.
    static bool onlyInputsDiffer(const WorldState& before, const WorldState& after);

    /// The oldest moment that can be brought back.
    long long first() const;
    /// The newest moment recorded.
    long long last() const { return last_; }
    /// The moment the world is at.
    long long moment() const { return moment_; }

    /// One tick of the clock at `speed`, as clockTick makes it, recorded. At a
    /// moment before the last, what was recorded after it is dropped first:
    /// the run goes on from here. Returns the updates made.
    int tick(double speed);

    /// Brings back `moment`, from first() to last(). The camera, the speed and
    /// the selection come back as they were then, unless the user changed
    /// them since the timeline last set them: those choices stay (a tracking
    /// camera frames the moment brought back). False, with nothing changed,
    /// for a moment outside the timeline or before begin().
    bool goTo(long long moment);
    /// One update back; false at first().
    bool stepBack();
    /// One update forward: the next recorded moment, or at the last one a
    /// tick of one update that adds it. False before begin().
    bool stepForward();

    /// Bytes the keyframes, the logs and what the keyframes' states do not
    /// share with each other hold; while the clock stands, also a few moments
    /// a bring-back passed on its way, which make stepping back from there cheap.
    std::size_t heldBytes() const;
    std::size_t budget() const { return limits.budgetBytes; }
    /// A smaller budget takes effect at once.
    void setBudget(std::size_t bytes);
    /// Updates between keyframes now, in a world of more than
    /// TimelineLimits::bodyUpdates / spacing() bodies.
    long long spacing() const { return spacing_; }
    std::size_t keyframes() const { return keyframes_.size(); }
    /// Updates the last goTo() made to reach its moment; lets tests bound the work.
    long long replayedUpdates() const { return replayed_; }

private:
    struct Keyframe {
        long long moment;
        std::shared_ptr<const WorldState> state;
        ClockInputs inputs;
        /// What its state holds beyond the keyframe before it.
        StateBytes bytes;
        /// The world as it stood after touched(): no replay reaches it, so
        /// thinning keeps it.
        bool forced = false;
    };

    void noteInputs();
    void cutAfter(long long moment);
    void retakeTouchedMoment();
    void addKeyframe(bool forced = false);
    void keepWithinBudget();
    bool anyToThin() const;
    void thin();
    void dropOldest();
    void remove(std::size_t index);
    void recount(std::size_t index);
    Keyframe nearestAtOrBefore(long long moment) const;
    void keepRecent(long long moment, const WorldState* previous, long long around);
    std::size_t recentBytes() const;
    void replay(long long from, long long to);

    World& world;
    WorldRecorder& recorder;
    TimelineLimits limits;
    long long spacing_;
    bool begun_ = false;
    bool touched_ = false;
    std::uint64_t revision_ = 0;
    long long moment_ = 0;
    long long last_ = 0;
    /// The inputs as the run left them at moment_, before any change noted
    /// there for the next tick: what a replay reaching moment_ sets.
    ClockInputs inputsHere_;
    std::vector<Keyframe> keyframes_;
    /// Moments a bring-back passed on its way, kept while the clock stands.
    std::vector<Keyframe> recent_;
    static constexpr std::size_t kRecentMoments = 16;
    /// Inputs changed between ticks: at a moment, what the next tick started with.
    std::vector<std::pair<long long, ClockInputs>> changes_;
    std::unique_ptr<TickLog> ticks_;
    StateBytes held_;
    long long replayed_ = 0;
};
