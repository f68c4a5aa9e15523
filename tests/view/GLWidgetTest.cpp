/*
 * Checks the scene view by drawing real frames and inspecting the result: colours read back from
 * the image, values the view writes into the world, and the count of frames drawn. A test puts
 * bodies, traces and view settings into the world, then draws either through frame(), which also
 * returns the image, or through the view's animate slot. Pixel tests turn world coordinates into
 * image positions with pixelAt(), which reads the bounds left by the last frame, so a frame has to
 * be drawn after a change of view and before the lookup. The tests with a _data twin run once for
 * each row it supplies.
 */
#include "GLFormat.h"
#include "GLWidget.h"
#include "ViewFixture.h"
#include "World.h"

#include <QImage>
#include <QTest>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

namespace {

/// Channel tolerance for blended colours: 8-bit rounding of 0.5 blends.
constexpr int kBlendTolerance = 3;
/// The grid's grey, 0.75 of full scale.
constexpr int kGridGrey = 191;

// The tolerance is inclusive and applies to each channel separately, so 0 demands an exact match.
// Alpha is not compared.
bool near(QRgb c, int r, int g, int b, int tolerance)
{
    return std::abs(qRed(c) - r) <= tolerance && std::abs(qGreen(c) - g) <= tolerance
        && std::abs(qBlue(c) - b) <= tolerance;
}

QString describe(QRgb c)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

} // namespace

class GLWidgetTest : public ViewTest {
    Q_OBJECT

private slots:
    void gridWidthFloorIsWrittenToTheWorld();
    void animateRepaintsAtOnce();
    void animateDrawsOnlyWhatChanged_data();
    void animateDrawsOnlyWhatChanged();
    void tracking_data();
    void tracking();
    void backgroundAndGridLines();
    void discsBlendAtHalfAlpha();
    void tracesKeepTheirOwnColours();
    void crossHairOfTheSelectedBody();
    void labelIsDrawn();
    void absurdViewValues_data();
    void absurdViewValues();
    void zeroHeightKeepsTheProjection();

private:
    // Draws synchronously and reads the framebuffer back. The image is in device pixels and can be
    // larger than the widget on a scaled display, which is why positions are computed from the
    // image's size and not the widget's.
    QImage frame() { return view()->grabFramebuffer(); }
    /// The image pixel that shows world point (x, y) in the last frame.
    QPoint pixelAt(const QImage& image, double x, double y);
    // This member hides the fixture's free function of the same name, so the call inside needs the
    // leading :: to reach it.
    Body* addBody(double x, double y, double radius, float r, float g, float b)
    {
        return ::addBody(world(), x, y, radius, r, g, b);
    }
    void addTrace(Vector start, Vector end, float r, float g, float b) { ::addTrace(world(), start, end, r, g, b); }
};

// Interpolates linearly between the visible bounds; y is flipped because image rows count
// downwards. With bounds -10 to 10 and 600 columns, x = 2.5 gives 12.5 / 20 * 600 = column 375.
// The result may lie outside the image when the point is out of view.
QPoint GLWidgetTest::pixelAt(const QImage& image, double x, double y)
{
    const GLWidget* v = view();
    const double fx = (x - v->visibleLeft) / (v->visibleRight - v->visibleLeft) * image.width();
    const double fy = (v->visibleTop - y) / (v->visibleTop - v->visibleBottom) * image.height();
    // Floor, not truncation: a point just left of the view, at -0.3, has to become column -1 and
    // not pass for column 0.
    return QPoint(static_cast<int>(std::floor(fx)), static_cast<int>(std::floor(fy)));
}

void GLWidgetTest::gridWidthFloorIsWrittenToTheWorld()
{
    // Far below the floor: the expected 0.2 is a hundredth of the view size of 20. At size 10 the
    // same share is 0.1, below the 0.2 already stored, so the second frame has to leave it alone.
    world()->gridWidth = 0.01;
    world()->viewSize = 20;
    frame();
    QCOMPARE(world()->gridWidth, 0.2);
    // The floor only raises: zooming back in keeps the coarser grid.
    world()->viewSize = 10;
    frame();
    QCOMPARE(world()->gridWidth, 0.2);
}

void GLWidgetTest::animateRepaintsAtOnce()
{
    // The raised grid width serves as the sign that painting took place, since drawing a frame is
    // what writes it back.
    world()->gridWidth = 0.01;
    QVERIFY(QMetaObject::invokeMethod(view(), "animate"));
    // No event was processed in between: the frame was drawn inside animate().
    QCOMPARE(world()->gridWidth, 0.2);
}

// Each row holds a function that alters the world between two ticks, and whether that alteration
// must cost a frame. The alias is local to this function, so the test fetches the column by the
// full std::function type, which has to stay identical.
void GLWidgetTest::animateDrawsOnlyWhatChanged_data()
{
    using Change = std::function<void(World*, Body*)>;
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("draws");

    QTest::newRow("nothing") << Change([](World*, Body*) {}) << false;
    QTest::newRow("mass, which is not drawn") << Change([](World*, Body* b) { b->mass = 7; }) << false;
    // Far less than a pixel, yet it must count: a change is judged by the stored values, not by
    // whether the picture would look different.
    QTest::newRow("position") << Change([](World*, Body* b) { b->position.x += 1e-9; }) << true;
    QTest::newRow("velocity") << Change([](World*, Body* b) { b->velocity.y = 2; }) << true;
    QTest::newRow("acceleration") << Change([](World*, Body* b) { b->acceleration.x = 2; }) << true;
    QTest::newRow("radius") << Change([](World*, Body* b) { b->radius = 2; }) << true;
    QTest::newRow("colour") << Change([](World*, Body* b) { b->colorG = 0.5f; }) << true;
    QTest::newRow("vectors shown") << Change([](World*, Body* b) { b->drawVector = !b->drawVector; }) << true;
    QTest::newRow("name") << Change([](World* w, Body* b) { w->setName(b, "Renamed"); }) << true;
    QTest::newRow("selection") << Change([](World* w, Body* b) { w->selectedId = b->id; }) << true;
    QTest::newRow("view centre") << Change([](World* w, Body*) { w->viewY += 0.5; }) << true;
    QTest::newRow("view size") << Change([](World* w, Body*) { w->viewSize *= 2; }) << true;
    QTest::newRow("grid width") << Change([](World* w, Body*) { w->gridWidth = 2; }) << true;
    QTest::newRow("a new body") << Change([](World* w, Body*) { w->createBody(); }) << true;
    QTest::newRow("a trace segment") << Change([](World* w, Body*) {
        HistorySegment* s = new HistorySegment();
        s->end = Vector(1, 1, 0);
        w->traces->addNode(new ListNode(s));
    }) << true;
    QTest::newRow("traces cleared") << Change([](World* w, Body*) { w->traces->deleteAllNodes(); }) << true;
    // Selection, tracking mode and position change together, but only one frame is allowed. The
    // view therefore has to follow the body before that frame is drawn; moving it afterwards would
    // make the next tick draw again and fail the last check.
    QTest::newRow("tracking moves the view") << Change([](World* w, Body* b) {
        w->selectedId = b->id;
        w->trackMode = World::kTrackSelectedObject;
        b->position.y += 3;
    }) << true;
}

void GLWidgetTest::animateDrawsOnlyWhatChanged()
{
    QFETCH(std::function<void(World*, Body*)>, change);
    QFETCH(bool, draws);
    Body* body = addBody(1, 1, 1, 1, 0, 0);
    // Gives the "traces cleared" row something to remove; clearing an empty list would change
    // nothing.
    HistorySegment* segment = new HistorySegment();
    world()->traces->addNode(new ListNode(segment));
    // Qt holds back a repaint while the window's last update is pending; the
    // waits let such a repaint through before frames are counted.
    auto tick = [&] {
        // A failed QVERIFY returns from this lambda only, so the test body carries on and the
        // frame counts are still compared.
        QVERIFY(QMetaObject::invokeMethod(view(), "animate"));
        QTest::qWait(60);
    };
    // Draws the scene just built, so that the count taken next is a baseline for a view already up
    // to date.
    tick();
    const long long before = view()->frameRate.framesDrawn();
    // An unchanged scene is not drawn again.
    tick();
    QCOMPARE(view()->frameRate.framesDrawn(), before);

    change(world(), body);
    tick();
    // Exactly one frame for a visible change: none would leave a stale picture, two would be
    // wasted work.
    QCOMPARE(view()->frameRate.framesDrawn(), before + (draws ? 1 : 0));
    // And once drawn, it rests again.
    tick();
    QCOMPARE(view()->frameRate.framesDrawn(), before + (draws ? 1 : 0));
}

void GLWidgetTest::tracking_data()
{
    QTest::addColumn<int>("trackMode");
    QTest::addColumn<int>("selection"); // 0 none, 2 the heavy body, -1 an id no body has
    QTest::addColumn<bool>("moves");
    QTest::addColumn<double>("expectedX");
    QTest::addColumn<double>("expectedY");

    QTest::newRow("fixed point") << World::kTrackFixedPoint << 2 << false << 10.0 << -10.0;
    // The masses 1 at (0, 0) and 3 at (4, 2) give x = 3 * 4 / 4 = 3 and y = 3 * 2 / 4 = 1.5. The
    // plain midpoint would be (2, 1), so unequal masses show that the weighting is applied.
    QTest::newRow("centre of mass") << World::kTrackCenterOfMass << 0 << true << 3.0 << 1.5;
    QTest::newRow("selected object") << World::kTrackSelectedObject << 2 << true << 4.0 << 2.0;
    QTest::newRow("selected id matches no body") << World::kTrackSelectedObject << -1 << false << 10.0 << -10.0;
    QTest::newRow("nothing selected") << World::kTrackSelectedObject << 0 << false << 10.0 << -10.0;
    QTest::newRow("unknown mode") << 7 << 2 << false << 10.0 << -10.0;
}

void GLWidgetTest::tracking()
{
    QFETCH(int, trackMode);
    QFETCH(int, selection);
    QFETCH(bool, moves);
    QFETCH(double, expectedX);
    QFETCH(double, expectedY);

    Body* light = addBody(0, 0, 1, 1, 0, 0);
    light->mass = 1;
    Body* heavy = addBody(4, 2, 1, 0, 0, 1);
    heavy->mass = 3;
    world()->trackMode = trackMode;
    // Body ids are known only once the bodies exist, so the table holds codes which are turned
    // into real ids here.
    world()->selectedId = selection == 2 ? heavy->id : selection == -1 ? 999 : 0;
    // A starting view that matches neither body nor their centre of mass, so that staying put and
    // moving cannot be confused.
    world()->viewX = 10;
    world()->viewY = -10;
    world()->viewSize = 7;

    QVERIFY(QMetaObject::invokeMethod(view(), "animate"));
    QCOMPARE(world()->viewX, expectedX);
    QCOMPARE(world()->viewY, expectedY);
    // Tracking that finds a target also fits the view size to the world; without a target the 7
    // set above has to survive.
    QCOMPARE(world()->viewSize, moves ? world()->getSize() : 7.0);
}

void GLWidgetTest::backgroundAndGridLines()
{
    // A view 1.2 units wide from x = 0.9: lines at x = 0 (off the view) and 1;
    // x = 2 lies in view but the count (1) leaves it out.
    const double aspect = static_cast<double>(view()->width()) / view()->height();
    // The view size is the visible height, so dividing by the aspect ratio makes the width 1.2
    // whatever the window's shape. A 4:3 view would get a height of 0.9.
    world()->viewSize = 1.2 / aspect;
    world()->viewX = 1.5;
    world()->viewY = 0.1;
    const QImage image = frame();
    QVERIFY(std::abs(view()->visibleLeft - 0.9f) < 1e-4f);
    QVERIFY(std::abs(view()->visibleRight - 2.1f) < 1e-4f);

    // Rows clear of the horizontal line at y = 0.
    const int lineRow = pixelAt(image, 0, 0).y();
    // Counts grey pixels in the column of x and its two neighbours and returns the best, which
    // absorbs a rounding error of one pixel. Rows within 2 of the horizontal line are skipped, as
    // that line would add grey to any column.
    auto greyRowsNear = [&](double x) {
        const int column = pixelAt(image, x, 0).x();
        int best = 0;
        for (int c = column - 1; c <= column + 1; ++c) {
            // A neighbour of a column at the edge may fall outside the image, where pixel() must
            // not be called.
            if (c < 0 || c >= image.width())
                continue;
            int grey = 0;
            for (int row = 0; row < image.height(); ++row)
                if (std::abs(row - lineRow) > 2 && near(image.pixel(c, row), kGridGrey, kGridGrey, kGridGrey, 2))
                    ++grey;
            best = std::max(best, grey);
        }
        return best;
    };
    // Five rows are left out around the horizontal line. For an image 600 high that leaves 595, of
    // which a stippled line covers about 297; the threshold of 40 percent is 238.
    const int rows = image.height() - 5;
    // Stippled: every other pixel of the line is drawn.
    QVERIFY2(greyRowsNear(1) > rows * 4 / 10, qPrintable(QString::number(greyRowsNear(1))));
    QCOMPARE(greyRowsNear(2), 0);

    // Halfway between the lines at x = 1 and x = 2 and above the one at y = 0, so the plain
    // background shows, and it must be exactly white.
    const QRgb background = image.pixel(pixelAt(image, 1.5, 0.2));
    QVERIFY2(near(background, 255, 255, 255, 0), qPrintable(describe(background)));
}

void GLWidgetTest::discsBlendAtHalfAlpha()
{
    addBody(0, 0, 3, 1, 0, 0);
    addBody(1, 0, 3, 0, 0, 1);
    const QImage image = frame();

    // Half-unit coordinates keep the probes off the grid lines at whole numbers. Red at alpha 0.5
    // over white gives (255, 128, 128); blue at 0.5 over that gives (128, 64, 191). Painting in
    // the reverse order would give (191, 64, 128), so the third probe also fixes the drawing
    // order.
    struct Probe {
        const char* where;
        double x, y;
        int r, g, b;
    } probes[] = {
        {"red over white", -2.5, -0.5, 255, 128, 128},
        {"blue over white", 3.5, -0.5, 128, 128, 255},
        // The later body is painted over the earlier one, both at alpha 0.5.
        {"blue over red", 0.5, -1.5, 128, 64, 191},
        {"outside both", -4.5, -4.5, 255, 255, 255},
    };
    for (const Probe& p : probes) {
        const QRgb c = image.pixel(pixelAt(image, p.x, p.y));
        QVERIFY2(near(c, p.r, p.g, p.b, kBlendTolerance), qPrintable(QString("%1: %2").arg(p.where, describe(c))));
    }

    // The opaque 3-pixel outline crosses the lower-left diagonal of the red disc.
    const double d = 3 / std::sqrt(2.0);
    const QPoint rim = pixelAt(image, -d, -d);
    bool opaqueRed = false;
    // Searches 3 by 3 pixels, since rounding may put the outline beside the computed one. The
    // tolerance of 40 still tells opaque red from the fill, whose green and blue are near 128.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            opaqueRed = opaqueRed || near(image.pixel(rim + QPoint(dx, dy)), 255, 0, 0, 40);
    QVERIFY(opaqueRed);
}

void GLWidgetTest::tracesKeepTheirOwnColours()
{
    addTrace(Vector(-6.5, -3.5, 0), Vector(6.5, -3.5, 0), 0, 0, 1);
    addTrace(Vector(-6.5, -5.5, 0), Vector(6.5, -5.5, 0), 0, 0.5f, 0);
    const QImage image = frame();

    // Scans five pixels vertically across a horizontal line and keeps the one with the lowest
    // chosen channel. The search starts from white, so a missing line returns white and fails the
    // colour checks.
    auto strongest = [&](double x, double y, auto channelOf) {
        const QPoint p = pixelAt(image, x, y);
        QRgb best = qRgb(255, 255, 255);
        for (int dy = -2; dy <= 2; ++dy) {
            const QRgb c = image.pixel(p.x(), p.y() + dy);
            if (channelOf(c) < channelOf(best))
                best = c;
        }
        return best;
    };
    // The darkest pixel across each antialiased line carries that segment's colour.
    const QRgb blue = strongest(-5.5, -3.5, [](QRgb c) { return qRed(c); });
    QVERIFY2(qRed(blue) < 140 && qGreen(blue) < 140 && qBlue(blue) > 240, qPrintable(describe(blue)));
    const QRgb green = strongest(-5.5, -5.5, [](QRgb c) { return qRed(c); });
    QVERIFY2(qRed(green) < 140 && qGreen(green) > qRed(green) + 40 && qBlue(green) < 140, qPrintable(describe(green)));
}

void GLWidgetTest::crossHairOfTheSelectedBody()
{
    Body* body = addBody(2.5, 2.5, 0.5, 0, 1, 0);
    auto crossHairShown = [&] {
        const QImage image = frame();
        // Looks one pixel to each side, horizontally and vertically, so it finds a line of either
        // direction despite rounding. The near-exact green excludes the grid and the background.
        auto greenNear = [&](double x, double y) {
            const QPoint p = pixelAt(image, x, y);
            for (int d = -1; d <= 1; ++d)
                if (near(image.pixel(p.x() + d, p.y()), 0, 255, 0, 2) || near(image.pixel(p.x(), p.y() + d), 0, 255, 0, 2))
                    return true;
            return false;
        };
        // Far from the body along both lines, the solid cross-hair spans the whole view.
        const bool horizontal = greenNear(view()->visibleLeft + 0.5, 2.5);
        const bool vertical = greenNear(2.5, view()->visibleBottom + 0.5);
        return horizontal && vertical;
    };

    world()->selectedId = body->id;
    QVERIFY(crossHairShown());
    // An id that does not belong to the body added here: a selection without a match must not
    // leave the cross-hair standing.
    world()->selectedId = body->id + 100;
    QVERIFY(!crossHairShown());
}

void GLWidgetTest::labelIsDrawn()
{
    Body* body = addBody(-4.5, 4.5, 0, 1, 0, 0);
    // Draws a new frame on each call, so it sees the name as it is now. The box runs from 2 pixels
    // left of the body to 40 right, and from 16 above to 6 below. Requiring all three channels
    // below 100 leaves out the red dot, the grey grid and the white background.
    auto darkPixelsRightOfCentre = [&] {
        const QImage image = frame();
        const QPoint centre = pixelAt(image, -4.5, 4.5);
        int dark = 0;
        for (int x = centre.x() - 2; x <= centre.x() + 40; ++x)
            for (int y = centre.y() - 16; y <= centre.y() + 6; ++y)
                if (qRed(image.pixel(x, y)) < 100 && qGreen(image.pixel(x, y)) < 100 && qBlue(image.pixel(x, y)) < 100)
                    ++dark;
        return dark;
    };

    std::strcpy(body->name, "Wg");
    QVERIFY2(darkPixelsRightOfCentre() >= 10, qPrintable(QString::number(darkPixelsRightOfCentre())));
    // Without a name only the red dot remains: the dark pixels were the label.
    body->name[0] = '\0';
    QCOMPARE(darkPixelsRightOfCentre(), 0);

    // A name typed in the panel is UTF-8: "é" is one glyph, not the two of its
    // bytes; a lone Latin-1 byte, which is no UTF-8, shows the same glyph.
    std::strcpy(body->name, "\xc3\xa9");
    // The count of dark pixels stands in for the glyph's shape: equal counts for both encodings
    // are taken as the same glyph, and the check for more than 0 rules out two empty labels
    // agreeing.
    const int utf8 = darkPixelsRightOfCentre();
    std::strcpy(body->name, "\xe9");
    QVERIFY(utf8 > 0);
    QCOMPARE(darkPixelsRightOfCentre(), utf8);
}

void GLWidgetTest::absurdViewValues_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");

    // Four fields by seven values make 28 rows. Among the finite values, 3e9 exceeds a signed
    // 32-bit integer and 1e300 exceeds the range of a float, so narrowing conversions are
    // exercised as well as NaN and the infinities.
    const char* fields[] = {"viewSize", "viewX", "viewY", "gridWidth"};
    const struct {
        const char* name;
        double value;
    } values[] = {{"zero", 0}, {"negative", -20}, {"NaN", nan}, {"+inf", inf}, {"-inf", -inf}, {"1e300", 1e300}, {"3e9", 3e9}};
    for (const char* field : fields)
        for (const auto& v : values)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(field, v.name))) << QString(field) << v.value;
}

void GLWidgetTest::absurdViewValues()
{
    QFETCH(QString, field);
    QFETCH(double, value);

    // A velocity vector, a selection and a trace are all present, so that more of the drawing code
    // than the grid and discs meets the odd value.
    Body* body = addBody(1, 1, 2, 0, 0, 1);
    body->drawVector = true;
    body->velocity = Vector(3, 0, 0);
    world()->selectedId = body->id;
    addTrace(Vector(-3, -3, 0), Vector(3, -3, 0), 1, 0, 0);
    World* w = world();
    // Any name other than the first three selects gridWidth, so a field added to the table needs
    // its own case here.
    double* target = field == "viewSize" ? &w->viewSize : field == "viewX" ? &w->viewX : field == "viewY" ? &w->viewY : &w->gridWidth;
    *target = value;

    // The frame must finish; what it shows for such values is secondary.
    QVERIFY(!frame().isNull());
    // Runs after the frame, so it starts from whatever that frame wrote back into the world.
    QVERIFY(QMetaObject::invokeMethod(view(), "animate"));
}

void GLWidgetTest::zeroHeightKeepsTheProjection()
{
    // Establishes valid bounds first. A height of 0 gives no usable aspect ratio, so the call
    // below has to leave these bounds as they were.
    frame();
    const float left = view()->visibleLeft, top = view()->visibleTop;
    view()->setupViewport(400, 0);
    QCOMPARE(view()->visibleLeft, left);
    QCOMPARE(view()->visibleTop, top);
}

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included after
// it for the test slots to be found.
QTEST_MAIN(GLWidgetTest)
#include "GLWidgetTest.moc"
