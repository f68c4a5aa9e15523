#pragma once

#include "Frame.h"
#include "MomentLog.h"
#include "Vector.h"

#include <cstdint>
#include <optional>
#include <string_view>

class World;

/// The word of the world file's FRAME line ("CENTRED", "ROTATING"); Fixed is
/// never written.
const char* frameWord(Frame frame);
/// The frame a FRAME word names, or none.
std::optional<Frame> frameNamed(std::string_view word);

/// The bodies a frame is about: the selected body and, for the rotating frame,
/// its primary. Ids 0 when there is none.
struct FrameBodies {
    Frame frame = Frame::Fixed;
    int bodyId = 0;
    int primaryId = 0;
    bool operator==(const FrameBodies& o) const
    {
        return frame == o.frame && bodyId == o.bodyId && primaryId == o.primaryId;
    }
    bool operator!=(const FrameBodies& o) const { return !(*this == o); }
};

/// The bodies `world`'s frame is about now. Fixed when its frame is Fixed, or
/// when nothing is selected, or (rotating) the selected body has no primary:
/// the view then draws as in the fixed frame.
FrameBodies frameBodiesOf(const World& world);

/// Where a frame stands: its origin and the angle of its x axis, in the fixed frame.
struct FramePose {
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;
};

/// The pose of a frame about a body at (bx, by) of mass bm and its primary at
/// (px, py) of mass pm.
FramePose poseOf(Frame frame, double bx, double by, double bm, double px, double py, double pm);
/// The pose of `bodies`' frame in `world` as it is now; none when a body is gone.
std::optional<FramePose> poseNow(const World& world, const FrameBodies& bodies);

/// A rotation and a shift: p ↦ R·p + t, in the plane.
struct PlaneMap {
    double cosA = 1.0;
    double sinA = 0.0;
    double tx = 0.0;
    double ty = 0.0;
    double applyX(double x, double y) const { return cosA * x - sinA * y + tx; }
    double applyY(double x, double y) const { return sinA * x + cosA * y + ty; }
    Vector apply(const Vector& p) const { return Vector(applyX(p.x, p.y), applyY(p.x, p.y), p.z); }
    /// The rotation alone, for directions and velocities.
    Vector turn(const Vector& v) const { return Vector(cosA * v.x - sinA * v.y, sinA * v.x + cosA * v.y, v.z); }
    PlaneMap inverse() const;
    bool identity() const { return cosA == 1.0 && sinA == 0.0 && tx == 0.0 && ty == 0.0; }
};

/// The map that draws what a frame saw in pose `then` where the view puts the
/// frame now: the frame's axes laid on the plane as they lay in pose `anchor`
/// (so choosing a frame moves nothing on the view at that moment).
PlaneMap mapFrom(const FramePose& then, const FramePose& anchor);

/// Looks up a frame's poses at the moments of a MomentLog, for drawing trace
/// pieces one after another: pieces of one moment, and of moments in order,
/// cost one lookup each.
class FramePoses {
public:
    FramePoses(const MomentLog& log, const FrameBodies& bodies, const FramePose& anchor);
    /// The maps for the start and the end of `moment`; false when the log no
    /// longer holds it or a body of the frame was not there. The fixed frame
    /// draws every piece where it is.
    bool mapsAt(std::uint32_t moment, PlaneMap& start, PlaneMap& end);

private:
    std::optional<FramePose> poseAt(long long snapshot);

    const MomentLog& log;
    FrameBodies bodies;
    FramePose anchor;
    std::uint32_t lastMoment = 0;
    bool lastKnown = false;
    PlaneMap lastStart, lastEnd;
    long long hint = -1;
    long long bodyHint = -1;
    long long primaryHint = -1;
};

/// How a frame moves in the fixed frame: its origin (cx, cy) with velocity
/// (vx, vy), turning at omega radians per time unit.
struct FrameMotion {
    double cx = 0.0, cy = 0.0, vx = 0.0, vy = 0.0, omega = 0.0;
    /// The velocity (fixed frame) of the frame's point at `point`: what a body
    /// there must move with to stand still on the view.
    Vector velocityAt(const Vector& point) const
    {
        return Vector(vx - omega * (point.y - cy), vy + omega * (point.x - cx), 0.0);
    }
};

/// The motion of `bodies`' frame in `world` now; all zero for Fixed or when a
/// body is gone.
FrameMotion frameMotionOf(const World& world, const FrameBodies& bodies);

class Body;

/// A body as a frame draws it: its centre, and the ends of its velocity line
/// (the velocity relative to the frame) and of its acceleration line.
struct DrawnBody {
    Vector position;
    Vector velocityEnd;
    Vector accelerationEnd;
};
DrawnBody drawnBody(const Body& body, const PlaneMap& toPlane, const FrameMotion& motion);
