#include "Timeline.h"

#include "Camera.h"
#include "Clock.h"
#include "TickLog.h"
#include "World.h"

#include <algorithm>
#include <cstdlib>

namespace {

StateBytes& operator+=(StateBytes& a, const StateBytes& b)
{
    a.bodies += b.bodies;
    a.traces += b.traces;
    return a;
}

StateBytes& operator-=(StateBytes& a, const StateBytes& b)
{
    a.bodies -= b.bodies;
    a.traces -= b.traces;
    return a;
}

} // namespace

Timeline::Timeline(World& world, WorldRecorder& recorder, const TimelineLimits& limits)
    : world(world), recorder(recorder), limits(limits), spacing_(limits.spacing), ticks_(std::make_unique<TickLog>())
{
}

Timeline::~Timeline() = default;

void Timeline::clear()
{
    begun_ = false;
    touched_ = false;
    ++revision_;
    moment_ = 0;
    last_ = 0;
    spacing_ = limits.spacing;
    keyframes_.clear();
    recent_.clear();
    changes_.clear();
    ticks_->clear();
    held_ = {};
}

void Timeline::begin()
{
    clear();
    begun_ = true;
    inputsHere_ = ClockInputs::of(world);
    addKeyframe();
}

long long Timeline::first() const
{
    return keyframes_.empty() ? 0 : keyframes_.front().moment;
}

int Timeline::tick(double speed)
{
    if (!begun_)
        return clockTick(world, speed);
    // The moments before a budget let go of them cannot be replayed.
    if (moment_ < first())
        begin();
    // Kept for stepping about while stopped, not while running.
    recent_.clear();
    if (moment_ < last_)
        cutAfter(moment_);
    if (touched_)
        retakeTouchedMoment();
    noteInputs();
    const int updates = clockTick(world, speed);
    if (updates == 0)
        return 0;
    recorder.followTraces();
    ticks_->add(moment_, updates);
    moment_ += updates;
    last_ = moment_;
    inputsHere_ = ClockInputs::of(world);
    const long long bodies = std::max(world.bodies->getElements(), 1);
    if (moment_ - keyframes_.back().moment >= std::max(spacing_, limits.bodyUpdates / bodies))
        addKeyframe();
    return updates;
}

void Timeline::noteInputs()
{
    // A tick without updates may have come first at this moment: what counts
    // is what the next update starts from.
    if (!changes_.empty() && changes_.back().first == moment_)
        changes_.pop_back();
    const ClockInputs now = ClockInputs::of(world);
    if (!now.sameAs(inputsHere_))
        changes_.emplace_back(moment_, now);
}

void Timeline::touched()
{
    touched_ = begun_;
}

bool Timeline::onlyInputsDiffer(const WorldState& before, const WorldState& after)
{
    WorldState withSpeedBefore = after;
    withSpeedBefore.simSpeed = before.simSpeed;
    return withSpeedBefore.sameAs(before);
}

void Timeline::retakeTouchedMoment()
{
    touched_ = false;
    ++revision_;
    while (!keyframes_.empty() && keyframes_.back().moment >= moment_) {
        held_ -= keyframes_.back().bytes;
        keyframes_.pop_back();
    }
    // The world as it stands is this moment now, with the inputs it has.
    inputsHere_ = ClockInputs::of(world);
    addKeyframe(true);
}

void Timeline::cutAfter(long long moment)
{
    if (last_ > moment)
        ++revision_;
    while (keyframes_.size() > 1 && keyframes_.back().moment > moment) {
        held_ -= keyframes_.back().bytes;
        keyframes_.pop_back();
    }
    while (!changes_.empty() && changes_.back().first > moment)
        changes_.pop_back();
    ticks_->cutAt(moment);
    last_ = moment;
}

void Timeline::addKeyframe(bool forced)
{
    Keyframe keyframe{moment_, recorder.capture(), inputsHere_, {}, forced};
    keyframe.bytes = bytesBeyond(*keyframe.state, keyframes_.empty() ? nullptr : keyframes_.back().state.get());
    held_ += keyframe.bytes;
    keyframes_.push_back(std::move(keyframe));
    keepWithinBudget();
}

std::size_t Timeline::heldBytes() const
{
    return held_.bodies + held_.traces + recentBytes() + keyframes_.capacity() * sizeof(Keyframe)
        + changes_.capacity() * sizeof(changes_[0]) + ticks_->bytes();
}

void Timeline::setBudget(std::size_t bytes)
{
    limits.budgetBytes = bytes;
    recent_.clear();
    keepWithinBudget();
}

void Timeline::keepWithinBudget()
{
    while (heldBytes() > limits.budgetBytes && keyframes_.size() > 1) {
        // Every keyframe holds a copy of the bodies, so fewer keyframes free
        // them. Trace lines are shared along the run: beyond the line of the
        // newest moment they hold the pieces the line has dropped since the
        // oldest, which only letting go of the oldest moments frees.
        const std::size_t newestLine = bytesBeyond(*keyframes_.back().state, nullptr).traces;
        const std::size_t olderPieces = held_.traces > newestLine ? held_.traces - newestLine : 0;
        if (keyframes_.size() == 2 || olderPieces > held_.bodies / 2 || !anyToThin()) {
            dropOldest();
        } else {
            // Some keyframe goes once the spacing passes its distance from the one kept before it.
            const std::size_t before = keyframes_.size();
            while (keyframes_.size() == before) {
                spacing_ *= 2;
                thin();
            }
        }
    }
}

bool Timeline::anyToThin() const
{
    // The first keyframe and the moments the user touched are never thinned out.
    return std::any_of(keyframes_.begin() + 1, keyframes_.end(), [](const Keyframe& k) { return !k.forced; });
}

void Timeline::thin()
{
    std::vector<Keyframe> kept;
    kept.push_back(std::move(keyframes_.front()));
    for (std::size_t i = 1; i < keyframes_.size(); ++i)
        if (keyframes_[i].forced || keyframes_[i].moment - kept.back().moment >= spacing_)
            kept.push_back(std::move(keyframes_[i]));
    keyframes_ = std::move(kept);
    held_ = {};
    for (std::size_t i = 0; i < keyframes_.size(); ++i)
        recount(i);
}

void Timeline::dropOldest()
{
    held_ -= keyframes_[0].bytes;
    held_ -= keyframes_[1].bytes;
    keyframes_.erase(keyframes_.begin());
    recount(0);
    // The change at the new first moment is still what its tick starts from.
    const long long oldest = keyframes_[0].moment;
    changes_.erase(changes_.begin(), std::lower_bound(changes_.begin(), changes_.end(), oldest,
                                         [](const auto& change, long long m) { return change.first < m; }));
}

void Timeline::recount(std::size_t index)
{
    Keyframe& keyframe = keyframes_[index];
    keyframe.bytes = bytesBeyond(*keyframe.state, index == 0 ? nullptr : keyframes_[index - 1].state.get());
    held_ += keyframe.bytes;
}

Timeline::Keyframe Timeline::nearestAtOrBefore(long long moment) const
{
    const auto atOrBefore = [moment](const std::vector<Keyframe>& frames) {
        auto after = std::upper_bound(frames.begin(), frames.end(), moment,
                                      [](long long m, const Keyframe& frame) { return m < frame.moment; });
        return after == frames.begin() ? frames.end() : after - 1;
    };
    const auto keyframe = atOrBefore(keyframes_);
    const auto near = atOrBefore(recent_);
    return near != recent_.end() && near->moment > keyframe->moment ? *near : *keyframe;
}

void Timeline::keepRecent(long long moment, const WorldState* previous, long long around)
{
    Keyframe frame{moment, recorder.capture(), ClockInputs::of(world), {}};
    frame.bytes = bytesBeyond(*frame.state, previous);
    auto at = std::lower_bound(recent_.begin(), recent_.end(), moment,
                               [](const Keyframe& f, long long m) { return f.moment < m; });
    if (at != recent_.end() && at->moment == moment)
        *at = std::move(frame);
    else
        recent_.insert(at, std::move(frame));
    // Those farthest from where the user is go first.
    while (recent_.size() > kRecentMoments) {
        auto farthest = std::max_element(recent_.begin(), recent_.end(), [around](const Keyframe& a, const Keyframe& b) {
            return std::llabs(a.moment - around) < std::llabs(b.moment - around);
        });
        recent_.erase(farthest);
    }
}

std::size_t Timeline::recentBytes() const
{
    std::size_t bytes = recent_.capacity() * sizeof(Keyframe);
    for (const Keyframe& frame : recent_)
        bytes += frame.bytes.bodies + frame.bytes.traces;
    return bytes;
}

bool Timeline::goTo(long long moment)
{
    if (!begun_ || moment < first() || moment > last_)
        return false;
    replayed_ = 0;
    if (moment == moment_)
        return true;
    const ClockInputs now = ClockInputs::of(world);
    const bool keepChoices = !now.sameChoices(inputsHere_);
    const Keyframe from = nearestAtOrBefore(moment);
    if (moment_ < moment && from.moment <= moment_ && !touched_) {
        // Onwards from here costs less than from the keyframe.
        inputsHere_.applyTo(world);
        replay(moment_, moment);
    } else {
        // Captured first, the trace lines as they stand are cut back to the
        // keyframe's rather than built again piece by piece.
        recorder.capture();
        recorder.putBack(from.state);
        from.inputs.applyTo(world);
        replay(from.moment, moment);
    }
    moment_ = moment;
    touched_ = false;
    inputsHere_ = ClockInputs::of(world);
    if (keepChoices) {
        ClockInputs kept = now;
        if (!world.getBody(kept.selectedId))
            kept.selectedId = 0;
        kept.applyTo(world);
        applyFrameToWorld(world);
    }
    return true;
}

void Timeline::replay(long long from, long long to)
{
    auto change = std::lower_bound(changes_.begin(), changes_.end(), from,
                                   [](const auto& c, long long m) { return c.first < m; });
    replayed_ = to - from;
    // Moments on the way are kept for a while: stepping back from `to` then
    // replays a short stretch rather than the whole way from the keyframe.
    const long long stride = std::max((to - from) / static_cast<long long>(kRecentMoments), 1LL);
    std::shared_ptr<const WorldState> previous = recorder.last();
    long long kept = from;
    long long m = from;
    while (m < to) {
        if (change != changes_.end() && change->first == m) {
            change->second.applyTo(world);
            ++change;
        }
        const TickLog::Tick tick = ticks_->tickAfter(m);
        const long long stop = std::min(tick.end, to);
        if (stop == tick.end && tick.framed) {
            clockTick(world, static_cast<double>(stop - m));
        } else {
            // Cut short, by the run or by the moment asked for: no frame yet.
            for (long long n = m; n < stop; ++n)
                world.update();
        }
        m = stop;
        if (m < to && m - kept >= stride && to - from > 1) {
            keepRecent(m, previous.get(), to);
            previous = recorder.last();
            kept = m;
        }
    }
}

bool Timeline::stepBack()
{
    return begun_ && moment_ > first() && goTo(moment_ - 1);
}

bool Timeline::stepForward()
{
    if (!begun_)
        return false;
    if (moment_ < last_)
        return goTo(moment_ + 1);
    tick(1.0);
    return true;
}
