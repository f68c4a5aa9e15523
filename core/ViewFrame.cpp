/*
 * Works out where a moving view frame stands and how world positions map into it. frameBodiesOf
 * picks the bodies that carry the frame, and poseOf turns their positions into an origin and an
 * angle, for the live world through poseNow and for logged snapshots through FramePoses. mapFrom
 * then yields the map that lays an earlier pose over the anchor pose, and frameMotionOf gives the
 * frame's own velocity and turning rate, which drawnBody takes off a body's velocity.
 */
#include "ViewFrame.h"

#include "Body.h"
#include "OrbitElements.h"
#include "World.h"

#include <cmath>

namespace {

/// The body's share of the pair's centre of mass; a massless pair turns about
/// its midpoint.
double bodyWeight(double bodyMass, double primaryMass)
{
    const double total = bodyMass + primaryMass;
    // A total that overflows gives the midpoint as well. A body of mass 1 with a primary of mass 3
    // gets 0.25.
    return total > 0.0 && std::isfinite(total) ? bodyMass / total : 0.5;
}

} // namespace

const char* frameWord(Frame frame)
{
    switch (frame) {
    case Frame::Centred:
        return "CENTRED";
    case Frame::Rotating:
        return "ROTATING";
    default:
        return "FIXED";
    }
}

std::optional<Frame> frameNamed(std::string_view word)
{
    for (Frame f : {Frame::Fixed, Frame::Centred, Frame::Rotating}) {
        // Matching against frameWord keeps reading and writing of the words in step.
        if (word == frameWord(f))
            return f;
    }
    return std::nullopt;
}

FrameBodies frameBodiesOf(const World& world)
{
    FrameBodies bodies;
    const Body* body = world.frame == Frame::Fixed ? nullptr : world.getBody(world.selectedId);
    if (body == nullptr || !body->alive)
        return bodies;
    if (world.frame == Frame::Rotating) {
        const Body* primary = orbitPrimary(world, *body);
        if (primary == nullptr)
            return bodies;
        bodies.primaryId = primary->id;
    }
    // The frame is set only once the bodies it needs are found; the earlier returns hand back the
    // default FrameBodies.
    bodies.frame = world.frame;
    bodies.bodyId = body->id;
    return bodies;
}

FramePose poseOf(Frame frame, double bx, double by, double bm, double px, double py, double pm)
{
    FramePose pose;
    if (frame == Frame::Centred) {
        pose.x = bx;
        pose.y = by;
    } else if (frame == Frame::Rotating) {
        const double w = bodyWeight(bm, pm);
        // The origin lies the share w of the way from primary to body: with w 0.25, px 0 and bx 4
        // it is at x 1.
        pose.x = px + w * (bx - px);
        pose.y = py + w * (by - py);
        pose.angle = std::atan2(by - py, bx - px);
    }
    return pose;
}

std::optional<FramePose> poseNow(const World& world, const FrameBodies& bodies)
{
    if (bodies.frame == Frame::Fixed)
        return FramePose{};
    const Body* b = world.getBody(bodies.bodyId);
    // A centred frame has no primary, so the body stands in for it and one null check serves both
    // frames.
    const Body* p = bodies.frame == Frame::Rotating ? world.getBody(bodies.primaryId) : b;
    if (b == nullptr || p == nullptr)
        return std::nullopt;
    return poseOf(bodies.frame, b->position.x, b->position.y, b->mass, p->position.x, p->position.y, p->mass);
}

PlaneMap PlaneMap::inverse() const
{
    PlaneMap back;
    back.cosA = cosA;
    back.sinA = -sinA;
    // The inverse first takes off the shift and then turns back, so the shift itself has to be
    // turned. For a quarter turn with shift (1, 0) the shift back is (0, 1).
    back.tx = -(cosA * tx + sinA * ty);
    back.ty = -(-sinA * tx + cosA * ty);
    return back;
}

PlaneMap mapFrom(const FramePose& then, const FramePose& anchor)
{
    PlaneMap map;
    const double turn = anchor.angle - then.angle;
    map.cosA = std::cos(turn);
    map.sinA = std::sin(turn);
    // The shift is what remains after turning, so that the old origin lands exactly on the anchor.
    // An origin (1, 0) turned a quarter becomes (0, 1), and an anchor at (5, 5) then needs the
    // shift (5, 4).
    map.tx = anchor.x - (map.cosA * then.x - map.sinA * then.y);
    map.ty = anchor.y - (map.sinA * then.x + map.cosA * then.y);
    return map;
}

FramePoses::FramePoses(const MomentLog& log, const FrameBodies& bodies, const FramePose& anchor)
    : log(log)
    , bodies(bodies)
    , anchor(anchor)
{
}

std::optional<FramePose> FramePoses::poseAt(long long snapshot)
{
    const MomentLog::Snapshot& s = log.snapshot(snapshot);
    // The place found last time is passed on as the hint for the next snapshot; a negative result
    // means the body is not in this one.
    bodyHint = log.find(s, bodies.bodyId, bodyHint);
    if (bodyHint < 0)
        return std::nullopt;
    const LoggedBody& b = log.body(s, static_cast<std::uint32_t>(bodyHint));
    if (bodies.frame != Frame::Rotating)
        return poseOf(bodies.frame, b.x, b.y, b.mass, b.x, b.y, b.mass);
    primaryHint = log.find(s, bodies.primaryId, primaryHint);
    if (primaryHint < 0)
        return std::nullopt;
    const LoggedBody& p = log.body(s, static_cast<std::uint32_t>(primaryHint));
    return poseOf(bodies.frame, b.x, b.y, b.mass, p.x, p.y, p.mass);
}

bool FramePoses::mapsAt(std::uint32_t moment, PlaneMap& start, PlaneMap& end)
{
    if (bodies.frame == Frame::Fixed) {
        start = end = PlaneMap();
        return true;
    }
    // Consecutive calls for one moment reuse the maps worked out for it. Moment 0 is never
    // answered from the cache: it goes through here each time and ends as not known.
    if (moment != lastMoment || moment == 0) {
        lastMoment = moment;
        lastKnown = false;
        const long long at = moment == 0 ? -1 : log.endOf(moment, hint);
        // The moment runs from snapshot at - 1 to snapshot at, so an end at 0 has no start to
        // read.
        if (at > 0) {
            hint = at + 1;
            const std::optional<FramePose> before = poseAt(at - 1);
            const std::optional<FramePose> after = poseAt(at);
            if (before && after) {
                lastStart = mapFrom(*before, anchor);
                lastEnd = mapFrom(*after, anchor);
                lastKnown = true;
            }
        }
    }
    // On a false return these may still be the maps of an earlier moment, so the caller must not
    // use them.
    start = lastStart;
    end = lastEnd;
    return lastKnown;
}

FrameMotion frameMotionOf(const World& world, const FrameBodies& bodies)
{
    FrameMotion motion;
    const Body* b = world.getBody(bodies.bodyId);
    if (bodies.frame == Frame::Fixed || b == nullptr)
        return motion;
    motion.cx = b->position.x;
    motion.cy = b->position.y;
    motion.vx = b->velocity.x;
    motion.vy = b->velocity.y;
    if (bodies.frame == Frame::Centred)
        return motion;
    const Body* p = world.getBody(bodies.primaryId);
    // A fresh motion is returned because the body's own values are already filled in above.
    if (p == nullptr)
        return FrameMotion();
    const double w = bodyWeight(b->mass, p->mass);
    const Vector r = b->position - p->position;
    const Vector dv = b->velocity - p->velocity;
    const double r2 = r.x * r.x + r.y * r.y;
    // The turning rate is the cross product of separation and relative velocity over the squared
    // distance: r (2, 0) and dv (0, 1) give 2 / 4 = 0.5. Bodies at the same place have no
    // direction to turn, hence 0.
    motion.omega = r2 > 0.0 ? (r.x * dv.y - r.y * dv.x) / r2 : 0.0;
    motion.cx = p->position.x + w * r.x;
    motion.cy = p->position.y + w * r.y;
    motion.vx = p->velocity.x + w * dv.x;
    motion.vy = p->velocity.y + w * dv.y;
    return motion;
}

DrawnBody drawnBody(const Body& body, const PlaneMap& toPlane, const FrameMotion& motion)
{
    const Vector& p = body.position;
    // A frame just chosen maps the world onto itself but still moves.
    if (toPlane.identity() && motion.vx == 0.0 && motion.vy == 0.0 && motion.omega == 0.0)
        return DrawnBody{p, p + body.velocity, p + body.acceleration};
    const Vector at = toPlane.apply(p);
    // Positions take the whole map, but velocity and acceleration are directions and are only
    // turned. The frame's velocity at p is taken off first, in world axes; the acceleration is
    // drawn as the world has it.
    return DrawnBody{at, at + toPlane.turn(body.velocity - motion.velocityAt(p)), at + toPlane.turn(body.acceleration)};
}
