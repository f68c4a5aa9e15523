// The selected body's orbit and swept areas in the scene view: pixels change
// along the conic, at its foci and apsides and nowhere else; the wedges fill
// the orbit in two shades under the bodies and a click on them picks nothing;
// the conic takes fewer chords when small and keeps its picture.

#include "GLWidget.h"
#include "OrbitByNumbers.h"
#include "ViewFixture.h"
#include "World.h"

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The conic is one pixel wide, antialiased.
constexpr double kLineReach = 2.0;
// A focus cross of 4-pixel arms; an apsis square of 3 pixels each way with its
// letter, of the 12-pixel label face, beside it.
constexpr double kCrossReach = 6.0;
constexpr double kApsisReach = 24.0;

} // namespace

class OrbitViewTest : public ViewTest {
    Q_OBJECT

public:
    OrbitViewTest() : ViewTest(QSize(800, 600)) {}

private slots:
    void init();
    void conicChangesPixelsOnlyAlongItsLineFociAndApsides_data();
    void conicChangesPixelsOnlyAlongItsLineFociAndApsides();
    void wedgesFillTheOrbitInTwoShadesUnderTheBodiesAndPickNothing();
    void levelOfDetailTakesFewChordsForASmallConicAndKeepsTheLargeOnesPicture();

private:
    void tick() { QVERIFY(QMetaObject::invokeMethod(view(), "animate")); }
    /// The image pixel centre of world point (x, y) in the last frame.
    QPointF pixelAt(const QImage& image, double x, double y);
    /// The conic of periapsis 3 about the star at (-2, 0), periapsis along +x,
    /// in image pixels, out to 100 units.
    std::vector<QPointF> conicPixels(const QImage& image, double eccentricity);
    /// The distance in pixels from `c` to the polyline `line`.
    static double fromLine(QPointF c, const std::vector<QPointF>& line);
    /// A star at (-2, 0) and a selected planet at periapsis 3 from it,
    /// counter-clockwise or not, the star left where it is.
    Body* planetOnOrbit(double eccentricity, bool counterClockwise);
    Body* star = nullptr;
};

void OrbitViewTest::init()
{
    view()->orbits.setOrbitShown(false);
    view()->orbits.setSweptAreasShown(false);
    window->running = false;
    resetScene(world(), 20);
    star = addBody(world(), -2, 0, 0.3, 1, 0.8f, 0);
    star->mass = 100;
    star->drawTrace = false;
}

Body* OrbitViewTest::planetOnOrbit(double eccentricity, bool counterClockwise)
{
    Body* planet = addBody(world(), 1, 0, 0.2, 0, 0, 1);
    planet->mass = 0.01;
    OrbitRequest request;
    request.eccentricity = eccentricity;
    request.counterClockwise = counterClockwise;
    request.keepCentreOfMass = false;
    if (!putOnOrbit(*world(), *planet, request))
        qFatal("no orbit");
    world()->selectedId = planet->id;
    return planet;
}

std::vector<QPointF> OrbitViewTest::conicPixels(const QImage& image, double e)
{
    const double p = 3 * (1 + e);
    std::vector<QPointF> line;
    const double widest = e < 1 ? kPi : std::acos(-1 / e) - 1e-3;
    for (int i = -2000; i <= 2000; ++i) {
        const double angle = widest * i / 2000;
        const double r = p / (1 + e * std::cos(angle));
        if (r < 100)
            line.push_back(pixelAt(image, -2 + r * std::cos(angle), r * std::sin(angle)));
    }
    return line;
}

double OrbitViewTest::fromLine(QPointF c, const std::vector<QPointF>& line)
{
    double nearest = 1e300;
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        nearest = std::min(nearest, distanceToSegment(c, line[i], line[i + 1]));
    return nearest;
}

QPointF OrbitViewTest::pixelAt(const QImage& image, double x, double y)
{
    const GLWidget* v = view();
    return QPointF((x - v->visibleLeft) / (v->visibleRight - v->visibleLeft) * image.width(),
        (v->visibleTop - y) / (v->visibleTop - v->visibleBottom) * image.height());
}

void OrbitViewTest::conicChangesPixelsOnlyAlongItsLineFociAndApsides_data()
{
    QTest::addColumn<double>("eccentricity");
    QTest::addColumn<bool>("counterClockwise");
    QTest::newRow("ellipse") << 0.5 << true;
    QTest::newRow("ellipse clockwise") << 0.5 << false;
    QTest::newRow("hyperbola") << 1.5 << true;
}

void OrbitViewTest::conicChangesPixelsOnlyAlongItsLineFociAndApsides()
{
    QFETCH(double, eccentricity);
    QFETCH(bool, counterClockwise);
    Body* planet = planetOnOrbit(eccentricity, counterClockwise);
    const QImage off = view()->grabFramebuffer();
    view()->orbits.setOrbitShown(true);
    const QImage on = view()->grabFramebuffer();
    QCOMPARE(on.size(), off.size());
    const double scale = on.width() / double(view()->width());

    // The conic in closed form about the star, periapsis along +x at 3.
    const double q = 3, e = eccentricity, p = q * (1 + e);
    const std::vector<QPointF> line = conicPixels(on, e);
    const double a = q / (1 - e);
    const QPointF focus = pixelAt(on, -2, 0);
    const QPointF emptyFocus = pixelAt(on, -2 - 2 * a * e, 0);
    const QPointF periapsis = pixelAt(on, 1, 0);
    const QPointF apoapsis = pixelAt(on, -2 - p / (1 - e), 0);
    auto from = [](QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); };

    int changed = 0, atEmptyFocus = 0, atPeriapsis = 0, atApoapsis = 0;
    for (int y = 0; y < on.height(); ++y) {
        for (int x = 0; x < on.width(); ++x) {
            if (off.pixel(x, y) == on.pixel(x, y))
                continue;
            ++changed;
            const QPointF c(x + 0.5, y + 0.5);
            const double nearLine = fromLine(c, line);
            const bool byFocus = from(c, focus) <= kCrossReach * scale;
            const bool byEmptyFocus = from(c, emptyFocus) <= kCrossReach * scale;
            const bool byPeriapsis = from(c, periapsis) <= kApsisReach * scale;
            const bool byApoapsis = e < 1 && from(c, apoapsis) <= kApsisReach * scale;
            atEmptyFocus += byEmptyFocus && nearLine > kLineReach * scale;
            atPeriapsis += byPeriapsis && nearLine > kLineReach * scale;
            atApoapsis += byApoapsis && nearLine > kLineReach * scale;
            QVERIFY2(nearLine <= kLineReach * scale || byFocus || byEmptyFocus || byPeriapsis || byApoapsis,
                qPrintable(QString("pixel (%1, %2) changed %3 px away from the conic").arg(x).arg(y).arg(nearLine)));
        }
    }
    // The whole ellipse is about 60 pixels across and 190 long; the hyperbola
    // leaves the view.
    QVERIFY2(changed > 400, qPrintable(QString("only %1 pixels changed").arg(changed)));
    if (on.rect().contains(emptyFocus.toPoint()))
        QVERIFY2(atEmptyFocus >= 8, qPrintable(QString("%1 pixels at the empty focus").arg(atEmptyFocus)));
    // The square and letter at P lie partly under the planet, which sits there.
    QVERIFY2(atPeriapsis >= 12, qPrintable(QString("%1 pixels at P").arg(atPeriapsis)));
    if (e < 1)
        QVERIFY2(atApoapsis >= 20, qPrintable(QString("%1 pixels at A").arg(atApoapsis)));
    // Under the body: its dot, opaque, is as it was.
    const QPointF dot = pixelAt(on, planet->position.x, planet->position.y);
    QCOMPARE(on.pixel(dot.toPoint()), off.pixel(dot.toPoint()));
}

void OrbitViewTest::wedgesFillTheOrbitInTwoShadesUnderTheBodiesAndPickNothing()
{
    Body* planet = planetOnOrbit(0.5, true);
    const int planetId = planet->id;
    view()->orbits.setSweptAreasShown(true);
    window->running = true;
    tick();
    // Five wedges and a part: a little under half an orbit.
    const double period = 2 * kPi * std::sqrt(std::pow(6.0, 3) / (100.01));
    while (world()->elapsedTime < 5.5 * period / 12) {
        world()->update();
        tick();
    }
    const auto& wedges = view()->orbits.watch().sweptAreas().wedges();
    QCOMPARE(wedges.size(), size_t(6));
    view()->orbits.setSweptAreasShown(false);
    const QImage off = view()->grabFramebuffer();
    view()->orbits.setSweptAreasShown(true);
    const QImage on = view()->grabFramebuffer();

    // Every changed pixel lies within the ellipse about the star (as it now
    // is), and the shades of neighbouring wedges differ.
    const Body* s = world()->getBody(star->id);
    const QPointF centre = pixelAt(on, s->position.x, s->position.y);
    const double pixels = on.height() / (view()->visibleTop - view()->visibleBottom);
    int changed = 0;
    for (int y = 0; y < on.height(); ++y) {
        for (int x = 0; x < on.width(); ++x) {
            if (off.pixel(x, y) == on.pixel(x, y))
                continue;
            ++changed;
            const double wx = (x + 0.5 - centre.x()) / pixels, wy = (centre.y() - y - 0.5) / pixels;
            const double r = std::hypot(wx, wy);
            const double onConic = 4.5 / (1 + 0.5 * wx / r);
            QVERIFY2(r <= onConic + kLineReach / pixels,
                qPrintable(QString("pixel (%1, %2) changed outside the orbit").arg(x).arg(y)));
        }
    }
    QVERIFY2(changed > 2000, qPrintable(QString("only %1 pixels changed").arg(changed)));
    // The middle of each of the first two wedges, halfway out along its middle rim point.
    QRgb shades[2];
    for (int k = 0; k < 2; ++k) {
        const Vector& mid = wedges[k].rim[wedges[k].rim.size() / 2];
        const QPoint at = pixelAt(on, s->position.x + mid.x / 2, s->position.y + mid.y / 2).toPoint();
        QVERIFY(on.pixel(at) != off.pixel(at));
        shades[k] = on.pixel(at);
    }
    QVERIFY(shades[0] != shades[1]);
    const QPointF dot = pixelAt(on, planet->position.x, planet->position.y);
    QCOMPARE(on.pixel(dot.toPoint()), off.pixel(dot.toPoint()));

    // A click inside a wedge, away from every body, selects nothing.
    const Vector& mid = wedges[1].rim[wedges[1].rim.size() / 2];
    const QPointF click = pixelAt(on, s->position.x + mid.x / 2, s->position.y + mid.y / 2) / view()->devicePixelRatioF();
    QCOMPARE(world()->selectedId, planetId);
    view()->handleSelection(qRound(click.x()), qRound(click.y()));
    QCOMPARE(world()->selectedId, 0);
    window->running = false;
}

void OrbitViewTest::levelOfDetailTakesFewChordsForASmallConicAndKeepsTheLargeOnesPicture()
{
    planetOnOrbit(0.5, true);
    view()->orbits.setOrbitShown(true);
    view()->grabFramebuffer();
    const std::size_t chords = view()->orbits.conicVertices().size() / 2 - 1;
    // An ellipse of semi-major axis 6 units, 180 pixels: π √(2 · 180 / 0.5) ≈ 85.
    QVERIFY2(chords >= 60 && chords <= 200, qPrintable(QString::number(chords)));
    world()->viewSize = 20000;
    view()->grabFramebuffer();
    QCOMPARE(view()->orbits.conicVertices().size() / 2 - 1, std::size_t(24));
    world()->viewSize = 20;

    view()->drawFullCircles = true;
    const QImage full = view()->grabFramebuffer();
    QVERIFY(view()->orbits.conicVertices().size() / 2 - 1 > 3 * chords);
    view()->drawFullCircles = false;
    const QImage detailed = view()->grabFramebuffer();
    // Chords within a quarter pixel of the curve move none of its pixels; they
    // shade them differently, as each smooth segment lays its own coverage and
    // the joints, four times as many in the finer drawing, are covered twice.
    // A conic missing or moved by a pixel would change pixels by the line's
    // whole contrast (204 of 255 in red and green) or show away from it.
    const std::vector<QPointF> line = conicPixels(full, 0.5);
    const double scale = full.width() / double(view()->width());
    // The switch draws the discs through all their vertices too: their
    // outlines may differ (the drawing paths' test holds them).
    std::vector<std::pair<QPointF, double>> discs;
    for (const ListNode* node = world()->bodies->getHead(); node; node = node->next) {
        const Body* b = bodyOf(node);
        discs.push_back({pixelAt(full, b->position.x, b->position.y), b->radius * full.height() / 20 + 4 * scale});
    }
    int differing = 0, worst = 0, away = 0;
    for (int y = 0; y < full.height(); ++y) {
        for (int x = 0; x < full.width(); ++x) {
            const QRgb a = full.pixel(x, y), b = detailed.pixel(x, y);
            if (a == b)
                continue;
            ++differing;
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            const QPointF c(x + 0.5, y + 0.5);
            bool byDisc = false;
            for (const auto& [centre, reach] : discs)
                byDisc = byDisc || std::hypot(c.x() - centre.x(), c.y() - centre.y()) <= reach;
            away += !byDisc && fromLine(c, line) > kLineReach * scale;
        }
    }
    QVERIFY2(away == 0, qPrintable(QString("%1 of %2 differing pixels away from the conic").arg(away).arg(differing)));
    QVERIFY2(worst <= 170, qPrintable(QString("a channel changed by %1 in %2 pixels").arg(worst).arg(differing)));
    qInfo("%d pixels differ, by at most %d of 255", differing, worst);
}

QTEST_MAIN(OrbitViewTest)
#include "OrbitViewTest.moc"
