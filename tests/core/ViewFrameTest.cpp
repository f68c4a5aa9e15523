// The view's moving frames: where each trace piece is drawn from the frame as
// it stood when the piece was recorded, and the log of moments behind it.

#include "BodyBuilder.h"
#include "CircularPair.h"
#include "ViewFrame.h"
#include "World.h"
#include "WorldState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

void runFor(World& world, double time)
{
    const double end = world.elapsedTime + time;
    while (world.elapsedTime < end)
        world.update();
}

/// The largest distance of a drawn piece end of each body from where that
/// body is drawn now; -1 when a piece's moment is not known.
double largestSpread(const World& world, const FrameBodies& bodies, const FramePose& anchor)
{
    FramePoses poses(world.moments, bodies, anchor);
    const PlaneMap now = mapFrom(*poseNow(world, bodies), anchor);
    double spread = 0.0;
    for (const ListNode* node = world.traces->getHead(); node; node = node->next) {
        const HistorySegment& s = *segmentOf(node);
        PlaneMap start, end;
        if (!poses.mapsAt(s.moment, start, end))
            return -1.0;
        // Pieces carry their body's colour.
        const Body* body = bodyOf(world.bodies->getHead());
        if (s.colorR != body->colorR)
            body = bodyOf(world.bodies->getHead()->next);
        const Vector here = now.apply(body->position);
        spread = std::max({spread, (start.apply(s.start) - here).magnitude(), (end.apply(s.end) - here).magnitude()});
    }
    return spread;
}

} // namespace

TEST(ViewFrame, AroundACircularPairTracesCollapseToWhereTheBodiesAre)
{
    World world;
    addCircularPair(world);
    const double period = 2 * kPi / std::sqrt(1.5);
    world.frame = Frame::Rotating;
    const FrameBodies rotating = frameBodiesOf(world);
    ASSERT_EQ(rotating.primaryId, bodyOf(world.bodies->getHead())->id);
    // Standing still in the rotating frame is moving as the bodies do.
    const FrameMotion motion = frameMotionOf(world, rotating);
    for (const ListNode* node = world.bodies->getHead(); node; node = node->next) {
        const Body* b = bodyOf(node);
        EXPECT_LT((motion.velocityAt(b->position) - b->velocity).magnitude(), 1e-12);
    }
    runFor(world, period);
    ASSERT_GT(world.traces->getElements(), 100);
    // Anchored anywhere and at any angle, a turn draws as two dots.
    const FramePose anchor{3.0, -2.0, 1.0};
    EXPECT_LT(largestSpread(world, rotating, anchor), 1e-4);
    // The fixed frame draws the two circles.
    EXPECT_GT(largestSpread(world, FrameBodies{}, FramePose{}), 1.0);

    world.frame = Frame::Centred;
    const FrameBodies centred = frameBodiesOf(world);
    EXPECT_EQ(centred.primaryId, 0);
    // About the light body, the heavy one loops round it: its pieces spread,
    // the light one's own sit on it exactly.
    FramePoses poses(world.moments, centred, anchor);
    const Vector light = mapFrom(*poseNow(world, centred), anchor).apply(world.getBody(centred.bodyId)->position);
    for (const ListNode* node = world.traces->getHead(); node; node = node->next) {
        const HistorySegment& s = *segmentOf(node);
        PlaneMap start, end;
        ASSERT_TRUE(poses.mapsAt(s.moment, start, end));
        if (s.colorR == 0.25f)
            EXPECT_NEAR((end.apply(s.end) - light).magnitude(), 1.0, 1e-3);
        else
            EXPECT_LT((end.apply(s.end) - light).magnitude(), 1e-12);
    }
}

TEST(ViewFrame, VelocityLinesAreRelativeToTheFrameFromTheMomentItIsChosen)
{
    // A frame just chosen draws the world where it is (its map is the
    // identity), yet what stands still in it has no velocity line already.
    World world;
    addCircularPair(world);
    for (Frame frame : {Frame::Rotating, Frame::Centred}) {
        world.frame = frame;
        const FrameBodies bodies = frameBodiesOf(world);
        const FramePose now = *poseNow(world, bodies);
        for (const FramePose& anchor : {now, FramePose{3.0, -2.0, 1.0}}) {
            SCOPED_TRACE(std::string(frameWord(frame)) + (anchor.x == now.x ? ", just chosen" : ", anchored elsewhere"));
            const PlaneMap toPlane = mapFrom(now, anchor);
            for (const ListNode* node = world.bodies->getHead(); node; node = node->next) {
                const Body& b = *bodyOf(node);
                if (frame == Frame::Centred && b.id != bodies.bodyId)
                    continue;
                const DrawnBody drawn = drawnBody(b, toPlane, frameMotionOf(world, bodies));
                EXPECT_LT((drawn.velocityEnd - drawn.position).magnitude(), 1e-12);
            }
        }
    }
}

TEST(ViewFrame, PiecesPutBackByUndoFindTheirOwnMomentsAfterAnotherRun)
{
    World world;
    addCircularPair(world);
    world.frame = Frame::Rotating;
    WorldRecorder recorder(world);
    const auto start = recorder.capture();
    runFor(world, 3.0);
    const auto first = recorder.capture();
    // Another run from the same start, on another orbit, over the same times.
    recorder.putBack(start);
    world.getBody(world.selectedId)->velocity.y *= 1.2;
    runFor(world, 3.0);
    recorder.putBack(first);
    const FrameBodies rotating = frameBodiesOf(world);
    EXPECT_LT(largestSpread(world, rotating, *poseNow(world, rotating)), 1e-4);
}

TEST(ViewFrame, TheLogIsBoundedLikeTheTracesAndForgetsTheOldestMoments)
{
    World world;
    addCircularPair(world);
    world.frame = Frame::Rotating;
    world.maxTraceSegments = 100;
    runFor(world, 10.0);
    // No older moment than the oldest piece's, no more than room for.
    EXPECT_LE(world.moments.loggedBodies(), 200u);
    EXPECT_EQ(world.moments.snapshot(0).moment + 1, segmentOf(world.traces->getHead())->moment);
    const FrameBodies rotating = frameBodiesOf(world);
    FramePoses poses(world.moments, rotating, FramePose{});
    PlaneMap start, end;
    EXPECT_TRUE(poses.mapsAt(segmentOf(world.traces->getTail())->moment, start, end));
    EXPECT_TRUE(poses.mapsAt(segmentOf(world.traces->getHead())->moment, start, end));
    EXPECT_FALSE(poses.mapsAt(segmentOf(world.traces->getHead())->moment - 1, start, end));
    EXPECT_FALSE(poses.mapsAt(0, start, end));
    // Many bodies of which one traces: the newest moments within the room.
    for (int i = 0; i < 20; ++i)
        addBody(world, Vector(100.0 + i, 100.0, 0), Vector(), 1e-9, 0.01)->drawTrace = false;
    world.getBody(rotating.primaryId)->drawTrace = false;
    runFor(world, 10.0);
    EXPECT_LE(world.moments.loggedBodies(), 200u + 2 * 22u);
    FramePoses after(world.moments, rotating, FramePose{});
    EXPECT_TRUE(after.mapsAt(segmentOf(world.traces->getTail())->moment, start, end));
    EXPECT_FALSE(after.mapsAt(segmentOf(world.traces->getHead())->moment, start, end));
    // Without a selection, or a primary, every frame draws as the fixed one.
    world.selectedId = 0;
    EXPECT_EQ(frameBodiesOf(world).frame, Frame::Fixed);
}
