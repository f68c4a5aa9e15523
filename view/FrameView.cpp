/*
 * Turns the world's frame of reference into the plane map the view draws through. follow()
 * measures the pose of the frame now against an anchor pose, kept until the frame's bodies change
 * or reanchor() is called. The matrix methods and fingerprint() read what it left behind, so it
 * has to run before them in a frame.
 */
#include "FrameView.h"

#include "World.h"

#include <GL/gl.h>

#include <cstring>

namespace {

void multiplyBy(const PlaneMap& map)
{
    // Column-major: x' = cos·x − sin·y + tx, y' = sin·x + cos·y + ty.
    const double m[16] = {map.cosA, map.sinA, 0, 0, -map.sinA, map.cosA, 0, 0, 0, 0, 1, 0, map.tx, map.ty, 0, 1};
    glMultMatrixd(m);
}

} // namespace

void FrameView::follow(const World& world)
{
    const FrameBodies found = frameBodiesOf(world);
    const std::optional<FramePose> pose = poseNow(world, found);
    // A hold still updates the map, only the motion stays; if the bodies change or the pose is
    // lost, the full update below runs despite it.
    if (motionHeld && pose && found == bodies && moving()) {
        now = mapFrom(*pose, anchor);
        back = now.inverse();
        return;
    }
    if (!pose || found.frame == Frame::Fixed) {
        bodies = FrameBodies();
        now = back = PlaneMap();
        frameMotion = FrameMotion();
        anchored = false;
        return;
    }
    if (!anchored || found != bodies) {
        anchor = *pose;
        anchored = true;
    }
    bodies = found;
    now = mapFrom(*pose, anchor);
    back = now.inverse();
    frameMotion = frameMotionOf(world, bodies);
}

void FrameView::multiplyMatrix() const
{
    if (moving())
        multiplyBy(now);
}

void FrameView::multiplyAxesMatrix() const
{
    // The default pose stands for the frame's own axes, so only the anchor decides where they lie.
    if (moving())
        multiplyBy(mapFrom(FramePose{}, anchor));
}

std::uint64_t FrameView::fingerprint() const
{
    std::uint64_t h = 1469598103934665603ull;
    const double values[] = {static_cast<double>(anchored), static_cast<double>(bodies.frame), static_cast<double>(bodies.bodyId),
                             static_cast<double>(bodies.primaryId), now.cosA, now.sinA, now.tx, now.ty};
    for (double v : values) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}
