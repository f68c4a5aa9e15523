#pragma once

#include "ViewFrame.h"

#include <cstdint>
#include <optional>

class World;

/// The frame of reference as the view draws from it (ViewFrame.h). The view's
/// camera stays in the plane the frame's axes are laid on: a frame chosen about
/// other bodies is anchored where it stands at that moment, so nothing moves on
/// the view then, and from there on the frame's bodies stand still on it.
class FrameView {
public:
    /// Brings the frame up to date with `world` as it is now.
    void follow(const World& world);
    /// The next follow() anchors the frame afresh (another world, a move in time).
    void reanchor() { anchored = false; }
    /// While held, follow() keeps the frame's motion as it was: a velocity
    /// dragged relative to the frame must not move the frame it is read in.
    void holdMotion(bool held) { motionHeld = held; }

    /// False while the view draws as in the fixed frame: chosen so, or nothing
    /// selected, or (rotating) no primary.
    bool moving() const { return bodies.frame != Frame::Fixed; }
    const FrameBodies& frameBodies() const { return bodies; }
    const FramePose& anchorPose() const { return anchor; }
    /// Where the view draws a point of the world as it is now, and back.
    const PlaneMap& toPlane() const { return now; }
    const PlaneMap& toWorld() const { return back; }
    /// How the frame moves now (zero when fixed).
    const FrameMotion& motion() const { return frameMotion; }

    /// Multiplies the current GL matrix by toPlane(): what the frame draws of
    /// the world as it is now (bodies, paths, marks) goes under it.
    void multiplyMatrix() const;
    /// Multiplies the current GL matrix by the map that lays the frame's own
    /// axes where the view draws them: what was worked out in those axes (the
    /// future paths, each point at its own moment's pose) goes under it.
    void multiplyAxesMatrix() const;
    /// Changes whenever where the view draws the world changes.
    std::uint64_t fingerprint() const;

private:
    FrameBodies bodies;
    FramePose anchor;
    bool anchored = false;
    bool motionHeld = false;
    PlaneMap now, back;
    FrameMotion frameMotion;
};
