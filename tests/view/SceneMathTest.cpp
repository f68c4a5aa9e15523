/*
 * Checks the arithmetic behind the scene view: the rectangle a view size and centre make visible,
 * the grid lines in it, panning and zooming by mouse, and circles cut into chords and triangles.
 * Most tests walk a table of named rows, and the trace puts the row's name into a failure.
 * Unusable input stands in the same tables as ordinary input and has a defined answer, for example
 * an empty list, pixel -1 or an unchanged size. The tests share only constants and one list
 * helper, so they can run in any order.
 */
#include "SceneMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// viewSize is the visible height, and the width follows as viewSize * w / h. A size of 4 on 100 x
// 200 pixels around (3, -2) is 4 high and 2 wide: x from 2 to 4, y from -4 to 0.
struct RectCase {
    const char* name;
    double viewSize, viewX, viewY;
    int w, h;
    float left, right, bottom, top;
};

TEST(VisibleRect, FollowsAspectAndCentre)
{
    const RectCase cases[] = {
        {"800 x 400 at the origin", 10, 0, 0, 800, 400, -10, 10, -5, 5},
        {"square shows viewSize both ways", 4, 0, 0, 300, 300, -2, 2, -2, 2},
        {"off-centre and tall", 4, 3, -2, 100, 200, 2, 4, -4, 0},
        {"negative size mirrors", -10, 0, 0, 800, 400, 10, -10, 5, -5},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        const VisibleRect r = visibleRectFor(c.viewSize, c.viewX, c.viewY, c.w, c.h);
        EXPECT_FLOAT_EQ(r.left, c.left);
        EXPECT_FLOAT_EQ(r.right, c.right);
        EXPECT_FLOAT_EQ(r.bottom, c.bottom);
        EXPECT_FLOAT_EQ(r.top, c.top);
    }
}

TEST(VisibleRect, OnlyFiniteNonEmptyRectsProject)
{
    // The values pass through visibleRectFor first, so a bad size or centre must still be
    // recognisable in the rectangle's float edges. In the last row, floats near 1e12 lie 65536
    // apart while the view is only 0.002 wide, so left and right become equal.
    struct Case {
        const char* name;
        double viewSize, viewX;
        bool projectable;
    } cases[] = {
        {"ordinary", 20, 0, true},
        {"mirrored", -20, 0, true},
        {"zero size", 0, 0, false},
        {"NaN size", kNaN, 0, false},
        {"infinite size", kInf, 0, false},
        {"size beyond float", 1e300, 0, false},
        {"centre beyond float", 20, 1e300, false},
        {"NaN centre", 20, kNaN, false},
        // Far from the origin float edges collapse onto one value.
        {"tiny view far out", 1e-3, 1e12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isProjectable(visibleRectFor(c.viewSize, c.viewX, 0, 800, 400)), c.projectable);
    }
}

// Multiplies instead of adding step repeatedly, so rounding does not build up along the list.
std::vector<float> evenLines(float first, int count, float step)
{
    std::vector<float> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(first + i * step);
    return lines;
}

TEST(GridLines, Positions)
{
    // The expected lists start at lo / g truncated toward zero and hold (hi - lo) / g, truncated,
    // plus one lines. From -10.5 to -7.5 with spacing 1 the start is -10 and the count 3 + 1 = 4.
    struct Case {
        const char* name;
        float lo, hi;
        double g;
        std::vector<float> expected;
    } cases[] = {
        {"symmetric view", -10, 10, 1, evenLines(-10, 21, 1)},
        {"far-edge grid line", 0.9f, 2.1f, 1, {0, 1}},
        {"truncation toward zero", -10.5f, -7.5f, 1, {-10, -9, -8, -7}},
        {"positive start truncates down", 2.5f, 4.5f, 1, {2, 3, 4}},
        {"fine spacing", 0, 0.5f, 0.25, {0, 0.25f, 0.5f}},
        {"zero extent keeps one line", 3.5f, 3.5f, 1, {3}},
        {"mirrored view has none", 10, -10, 1, {}},
        {"zero spacing", -10, 10, 0, {}},
        {"negative spacing", -10, 10, -1, {}},
        {"NaN spacing", -10, 10, kNaN, {}},
        {"infinite spacing", -10, 10, kInf, {}},
        {"NaN edge", kNaN, 10, 1, {}},
        {"infinite edge", -10, static_cast<float>(kInf), 1, {}},
        {"too many lines", -1e6f, 1e6f, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares order, length and exact float values, so a new row needs positions that a float
        // holds exactly, such as multiples of 0.25.
        EXPECT_EQ(gridLinePositions(c.lo, c.hi, c.g), c.expected);
    }
}

TEST(GridLines, FirstIndexBeyondIntRange)
{
    // 3e9 / 1 does not fit an int; the index must still truncate, not overflow.
    const std::vector<float> lines = gridLinePositions(3e9f, 3e9f + 256, 1);
    // Stops here on a wrong size, because front() on an empty vector is undefined. Floats near 3e9
    // are 256 apart, so the upper edge is the very next float and the extent is exactly 256, which
    // makes 257 lines.
    ASSERT_EQ(lines.size(), 257u);
    EXPECT_FLOAT_EQ(lines.front(), 3e9f);
}

TEST(GridLines, CountIsBoundedAtTheLimit)
{
    // Both ends count, so an extent of kMaxGridLines - 1 gives exactly the limit. One line more
    // gives an empty list, not a shortened one.
    EXPECT_EQ(gridLinePositions(0, kMaxGridLines - 1, 1).size(), static_cast<size_t>(kMaxGridLines));
    EXPECT_TRUE(gridLinePositions(0, kMaxGridLines, 1).empty());
}

TEST(GridLines, PixelOfALine)
{
    // A view covers positions above lo up to and including hi. Position 3 in 0 to 10 over 10
    // pixels scales to 3.0, the upper edge of pixel 2; position 0 in -8 to 8 over 1037 pixels
    // scales to 518.5, inside pixel 518.
    struct Case {
        const char* name;
        float position, lo, hi;
        int pixels, expected;
    } cases[] = {
        {"inside a pixel", 0.3f, 0, 10, 10, 0},
        {"on a pixel edge: the pixel below", 3, 0, 10, 10, 2},
        {"on the far edge: the last pixel", 10, 0, 10, 10, 9},
        {"on the near edge: outside", 0, 0, 10, 10, -1},
        {"beyond either edge", 11, 0, 10, 10, -1},
        {"through pixel centres of an odd count", 0, -8, 8, 1037, 518},
        {"no pixels", 5, 0, 10, 0, -1},
        {"NaN position", kNaN, 0, 10, 10, -1},
        {"empty view", 0, 0, 0, 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gridLinePixel(c.position, c.lo, c.hi, c.pixels), c.expected);
    }
}

TEST(MouseZoom, KeepsTheSizePositiveAndFinite)
{
    // The fractions are floats: 40 / 400 is 0.1f, 1.5e-9 above a tenth.
    const double tenthUp = (0.1f + 1.0) * 10;
    // The factor is dx / 800 + dy / 400 + 1, and a product that is not positive and finite leaves
    // the old size. Moving by (-400, -300) gives -0.5 - 0.75 + 1 = -0.25, so 10 stays 10. By the
    // same rule -10 stays, since 1.1 times it is still negative.
    struct Case {
        const char* name;
        double viewSize;
        float dx, dy;
        double expected;
    } cases[] = {
        {"down zooms out", 10, 0, 40, tenthUp},
        {"right zooms out by the width's fraction", 10, 80, 0, tenthUp},
        {"factor exactly zero", 10, 0, -400, 10},
        {"factor negative", 10, -400, -300, 10},
        {"beyond the largest double", 1e308, 0, 400, 1e308},
        {"NaN size is left alone", kNaN, 0, 40, kNaN},
        {"mirrored size stays", -10, 0, 40, -10},
        {"tiny factor still positive", 10, 0, -399, (-399.0f / 400.0f + 1.0) * 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double zoomed = zoomedViewSize(c.viewSize, c.dx, c.dy, 800, 400);
        // NaN compares unequal even to itself, so EXPECT_EQ could not confirm it.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(zoomed));
        else
            EXPECT_EQ(zoomed, c.expected);
    }
}

TEST(MouseNavigation, WidgetWithoutAreaChangesNothing)
{
    // Only the width is zero, yet y must stay as well, although 40 of 400 pixels would otherwise
    // move it.
    const ViewCentre c = pannedCentre(1, 2, 10, 80, 40, 0, 400);
    EXPECT_EQ(c.x, 1);
    EXPECT_EQ(c.y, 2);
    EXPECT_EQ(zoomedViewSize(10, 0, 40, 800, 0), 10);
    const PlanePoint p = pointUnderPixel(VisibleRect{-10, 10, -5, 5}, 200, 100, 800, 0);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
}

} // namespace

TEST(CircleStep, StridesAsFarAsTheChordStaysWithinATenthOfAPixel)
{
    // The step is in degrees. A chord over s degrees bows r * (1 - cos(s / 2)) from its arc, and
    // the largest divisor of 360 within the bound is expected. At 8 pixels, 18 degrees bows 0.098
    // while 20 would bow 0.122.
    struct Case {
        const char* name;
        double radiusPixels;
        int step;
    } cases[] = {
        {"half a pixel: five chords", 0.5, 72},
        {"2 pixels", 2, 36},
        {"8 pixels", 8, 18},
        {"40 pixels", 40, 8},
        {"400 pixels", 400, 2},
        {"beyond 656 pixels: the full circle", 700, 1},
        {"a point", 0, 360},
        {"mirrored views give negative radii", -8, 18},
        {"NaN", kNaN, 1},
        {"infinite", kInf, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int k = circleStep(c.radiusPixels);
        EXPECT_EQ(k, c.step);
        // Only a divisor of 360 brings the last chord back exactly to the starting point.
        EXPECT_EQ(360 % k, 0);
    }
    // The chord of the chosen step bows within the bound.
    for (double r : {0.5, 2.0, 8.0, 40.0, 400.0})
        EXPECT_LE(r * (1 - std::cos(circleStep(r) * M_PI / 360)), kCircleSagitta) << r;
}

TEST(ConvexPolygonTriangles, FillTheCircleOnceWithEveryCornerUsed)
{
    // The vertex count of a circle at every step the view may draw (the
    // first vertex again at the end), and a few small polygons.
    std::vector<int> counts = {3, 4, 5, 6, 7, 8};
    // Step 360 is left out because it yields two vertices and no triangle; that count is checked
    // after the loop.
    for (int step = 1; step < 360; ++step)
        if (360 % step == 0)
            counts.push_back(360 / step + 1);
    for (int corners : counts) {
        SCOPED_TRACE(corners);
        const std::vector<unsigned> t = convexPolygonTriangles(corners);
        // Cutting n corners into triangles without new vertices takes n - 2 of them. The loop
        // below reads indices in threes and relies on this size.
        ASSERT_EQ(t.size(), static_cast<size_t>(corners - 2) * 3);
        std::vector<int> used(static_cast<size_t>(corners), 0);
        double area = 0;
        // Spreads the corners evenly and counter-clockwise over the unit circle, so all are
        // distinct, even for counts that stand for a circle with its first vertex repeated.
        auto at = [corners](unsigned i) {
            const double a = 2 * M_PI * i / corners;
            return std::pair<double, double>(std::cos(a), std::sin(a));
        };
        for (size_t i = 0; i < t.size(); i += 3) {
            // Must come before the indices are used: a corner out of range would write outside
            // `used`.
            for (int k = 0; k < 3; ++k)
                ASSERT_LT(t[i + k], static_cast<unsigned>(corners));
            const auto [ax, ay] = at(t[i]);
            const auto [bx, by] = at(t[i + 1]);
            const auto [cx, cy] = at(t[i + 2]);
            // The cross product of two edges is twice the signed area, positive when the corners
            // run counter-clockwise.
            const double twice = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
            // Counter-clockwise and not degenerate: no triangle overlaps another
            // when their areas add up to the polygon's.
            EXPECT_GT(twice, 0);
            area += twice / 2;
            for (int k = 0; k < 3; ++k)
                ++used[t[i + k]];
        }
        // A regular polygon in the unit circle consists of n central triangles of area sin(2 pi /
        // n) / 2; for n = 4 that adds up to 2.
        EXPECT_NEAR(area, corners * std::sin(2 * M_PI / corners) / 2, 1e-12);
        for (int n : used)
            EXPECT_GT(n, 0);
    }
    // A disc too small for a chord: its circle is one vertex twice.
    EXPECT_TRUE(convexPolygonTriangles(2).empty());
    EXPECT_TRUE(convexPolygonTriangles(0).empty());
}
