/*
 * Checks how a World's view is moved: by following a body or the centre of mass, by framing the
 * selection, by the step applied for a frame, and by zooming about a point. The functions that
 * move the camera change viewX, viewY and viewSize in the world they are given, so the tests set a
 * known view, make the call and read the fields back. The grid floor is a plain function of two
 * numbers, tested alone first and then together with tracking.
 */
#include "BodyBuilder.h"
#include "Camera.h"
#include "World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// A light body at the origin and one three times heavier at (4, 2): the
/// centre of mass is (3, 1.5). The view starts at (10, -10), 7 high.
struct TwoBodies {
    World world;
    Body* heavy = nullptr;

    TwoBodies()
    {
        addBody(world, Vector());
        // With masses 1 and 3 the centre of mass is 3/4 of the way to this body: x = 3 * 4 / 4 = 3
        // and y = 3 * 2 / 4 = 1.5. Both are exact in binary, so the tests can compare with
        // EXPECT_EQ.
        heavy = addBody(world, Vector(4, 2, 0), Vector(), 3);
        world.viewX = 10;
        world.viewY = -10;
        world.viewSize = 7;
    }
};

} // namespace

TEST(Camera, TrackingFollowsTheModeAndTheSelection)
{
    struct Case {
        const char* name;
        int trackMode;
        int selection; // 0 none, 2 the heavy body, -1 an id no body has
        bool moves;
        double x, y;
    } cases[] = {
        {"fixed point", World::kTrackFixedPoint, 2, false, 10, -10},
        {"centre of mass", World::kTrackCenterOfMass, 0, true, 3, 1.5},
        {"selected object", World::kTrackSelectedObject, 2, true, 4, 2},
        {"selected id matches no body", World::kTrackSelectedObject, -1, false, 10, -10},
        {"nothing selected", World::kTrackSelectedObject, 0, false, 10, -10},
        {"unknown mode", 7, 2, false, 10, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoBodies scene;
        World& w = scene.world;
        w.trackMode = c.trackMode;
        // The heavy body's id is known only once the scene is built, so the table holds a code
        // that is turned into an id here.
        w.selectedId = c.selection == 2 ? scene.heavy->id : c.selection == -1 ? 999 : 0;
        trackCamera(w);
        EXPECT_EQ(w.viewX, c.x);
        EXPECT_EQ(w.viewY, c.y);
        // The size frames the whole world, not the body followed.
        EXPECT_EQ(w.viewSize, c.moves ? w.getSize() : 7.0);
    }
}

// The refused call must leave the view alone as well as return false, hence the checks against the
// starting values before a body is selected.
TEST(Camera, FramingTheSelectedBodyNeedsOne)
{
    TwoBodies scene;
    World& w = scene.world;
    EXPECT_FALSE(frameSelectedBody(w));
    EXPECT_EQ(w.viewX, 10);
    EXPECT_EQ(w.viewSize, 7);
    w.selectedId = scene.heavy->id;
    EXPECT_TRUE(frameSelectedBody(w));
    EXPECT_EQ(w.viewX, 4);
    EXPECT_EQ(w.viewSize, w.getSize());
}

TEST(Camera, GridFloorIsAHundredthOfTheHeight)
{
    struct Case {
        const char* name;
        double gridWidth, viewSize, expected;
    } cases[] = {
        {"too fine is raised", 0.01, 20, 0.2},
        {"coarse enough stays", 1, 20, 1},
        {"negative is raised", -1, 20, 0.2},
        {"zero height keeps zero", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The raised cases expect 20 / 100 = 0.2, which is rounded, so a few units in the last
        // place are allowed. This comparison never holds for NaN, which is why a NaN result is
        // tested with isnan below.
        EXPECT_DOUBLE_EQ(flooredGridWidth(c.gridWidth, c.viewSize), c.expected);
    }
    // Nothing compares below NaN: the value stays and the grid is skipped later.
    EXPECT_TRUE(std::isnan(flooredGridWidth(kNaN, 20)));
    EXPECT_DOUBLE_EQ(flooredGridWidth(0.5, kNaN), 0.5);
}

TEST(Camera, AFrameTracksBeforeItFloorsTheGrid)
{
    TwoBodies scene;
    World& w = scene.world;
    w.trackMode = World::kTrackCenterOfMass;
    // Far below either floor, so the width must be raised. Flooring before tracking would use the
    // old height 7 and give 0.07.
    w.gridWidth = 1e-6;
    applyFrameToWorld(w);
    // The floor follows the size the camera has just taken.
    EXPECT_EQ(w.gridWidth, w.getSize() / 100);
}

// The centre's distance from the fixed point scales with the height. Doubling about (10, 5) from a
// centre at the origin gives x = 10 - 2 * 10 = -10 and y = 5 - 2 * 5 = -5, with the height going
// from 20 to 40.
TEST(Camera, ZoomAboutAPointKeepsItInPlace)
{
    struct Case {
        const char* name;
        double factor, x, y;
        double viewX, viewY, viewSize; // after
    } cases[] = {
        {"in about the centre", 1 / 1.1, 0, 0, 0, 0, 20 / 1.1},
        {"out about a corner", 2, 10, 5, -10, -5, 40},
        {"in about a point right of the centre", 0.5, 8, 0, 4, 0, 10},
        {"zero factor changes nothing", 0, 3, 3, 0, 0, 20},
        {"NaN factor changes nothing", kNaN, 3, 3, 0, 0, 20},
        {"infinite size changes nothing", 1e308, 3, 3, 0, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.viewX = 0;
        w.viewY = 0;
        w.viewSize = 20;
        // A refused zoom must leave all three fields alone, not just the height. The factor 1e308
        // is itself finite, but 20 times it overflows, so the resulting size has to be tested and
        // not only the factor.
        zoomAbout(w, c.factor, c.x, c.y);
        EXPECT_DOUBLE_EQ(w.viewX, c.viewX);
        EXPECT_DOUBLE_EQ(w.viewY, c.viewY);
        EXPECT_DOUBLE_EQ(w.viewSize, c.viewSize);
    }
}

TEST(Camera, WhichModesMoveTheCamera)
{
    TwoBodies scene;
    World& w = scene.world;
    w.trackMode = World::kTrackFixedPoint;
    EXPECT_FALSE(cameraFollows(w));
    w.trackMode = World::kTrackCenterOfMass;
    EXPECT_TRUE(cameraFollows(w));
    w.trackMode = World::kTrackSelectedObject;
    w.selectedId = 0;
    EXPECT_FALSE(cameraFollows(w)); // nothing to follow: the camera stays
    // A selection counts only if it names a body, so the id is taken from one in the world.
    w.selectedId = bodyOf(w.bodies->getHead())->id;
    EXPECT_TRUE(cameraFollows(w));
}
