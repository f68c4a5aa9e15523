// The view drawn from moving frames: a circular pair stands still and its
// traces shrink to dots, a Trojan's trace stays by its Lagrange point, and
// picking, the velocity drag and the context menu go by where things are drawn.

#include "ContextMenu.h"
#include "GLWidget.h"
#include "ViewFixture.h"
#include "World.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

class FrameViewTest : public ViewTest {
    Q_OBJECT
public:
    FrameViewTest() : ViewTest(QSize(800, 600), 4) {}

private slots:
    void circularPairStandsStillAndItsTracesShrinkToDots();
    void aTrojansTraceStaysByItsLagrangePoint();
    void futurePathsAreDrawnFromTheFrame();
    void picksDragsAndPlacesWhereTheFrameDraws();

private:
    /// Two bodies one unit apart on circular orbits about the origin, the
    /// light one (blue) selected; the heavy one red. Both trace.
    void circularPair();
    void runFor(double time)
    {
        const double end = world()->elapsedTime + time;
        while (world()->elapsedTime < end)
            world()->update();
    }
    /// The widget pixel where the last frame drew world point `p` of now.
    QPointF pixelOf(const Vector& p) const
    {
        const Vector q = view()->frame.toPlane().apply(p);
        const GLWidget* v = view();
        return QPointF((q.x - v->visibleLeft) / (v->visibleRight - v->visibleLeft) * v->width(),
                       (v->visibleTop - q.y) / (v->visibleTop - v->visibleBottom) * v->height());
    }
    QImage frameImage() { return view()->grabFramebuffer().scaled(view()->size()); }
    Body* heavy = nullptr;
    Body* light = nullptr;
};

void FrameViewTest::circularPair()
{
    const double m1 = 1.0, m2 = 0.5, v = std::sqrt(m1 + m2);
    heavy = addBody(world(), -m2 / (m1 + m2), 0, 0.1, 1, 0, 0);
    heavy->mass = m1;
    heavy->velocity = Vector(0, -v * m2 / (m1 + m2), 0);
    light = addBody(world(), m1 / (m1 + m2), 0, 0.1, 0, 0, 1);
    light->mass = m2;
    light->velocity = Vector(0, v * m1 / (m1 + m2), 0);
    heavy->drawTrace = light->drawTrace = true;
    world()->selectedId = light->id;
}

void FrameViewTest::circularPairStandsStillAndItsTracesShrinkToDots()
{
    circularPair();
    // Pixels that differ by more than antialiasing's shades, away from the
    // two discs (their radius, outline and dot: 0.1 units is 15 pixels).
    auto changedAwayFromBodies = [&](const QImage& before, const QImage& after, QPointF a, QPointF b) {
        int changed = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x) {
                const QPointF p(x + 0.5, y + 0.5);
                if (std::hypot(p.x() - a.x(), p.y() - a.y()) < 22 || std::hypot(p.x() - b.x(), p.y() - b.y()) < 22)
                    continue;
                const QColor c0 = before.pixelColor(x, y), c1 = after.pixelColor(x, y);
                if (std::abs(c0.red() - c1.red()) + std::abs(c0.green() - c1.green()) + std::abs(c0.blue() - c1.blue()) > 60)
                    ++changed;
            }
        return changed;
    };
    const double period = 2 * kPi / std::sqrt(1.5);
    for (Frame frame : {Frame::Rotating, Frame::Fixed}) {
        resetScene(world(), 4);
        circularPair();
        world()->frame = frame;
        view()->frame.reanchor();
        const QImage start = frameImage();
        const QPointF heavyAt = pixelOf(heavy->position), lightAt = pixelOf(light->position);
        int mostChanged = 0;
        for (int quarter = 1; quarter <= 4; ++quarter) {
            runFor(period / 4);
            const QImage now = frameImage();
            mostChanged = std::max(mostChanged, changedAwayFromBodies(start, now, heavyAt, lightAt));
            if (frame == Frame::Rotating) {
                QVERIFY(std::hypot(pixelOf(light->position).x() - lightAt.x(), pixelOf(light->position).y() - lightAt.y()) < 0.5);
                QVERIFY(std::hypot(pixelOf(heavy->position).x() - heavyAt.x(), pixelOf(heavy->position).y() - heavyAt.y()) < 0.5);
            }
        }
        if (frame == Frame::Rotating)
            QCOMPARE(mostChanged, 0);
        else // the circles the fixed frame draws: the test can see traces
            QVERIFY2(mostChanged > 500, qPrintable(QString::number(mostChanged)));
    }
}

void FrameViewTest::aTrojansTraceStaysByItsLagrangePoint()
{
    // A star, a giant 50 units out, and a Trojan 6 degrees ahead of the
    // giant's L4, all turning together about the centre of mass.
    resetScene(world(), 130);
    const double star = 1000, giant = 10, a = 50;
    const double omega = std::sqrt((star + giant) / (a * a * a));
    auto turning = [&](double x, double y) { return Vector(-omega * y, omega * x, 0); };
    Body* sun = addBody(world(), -a * giant / (star + giant), 0, 3, 1, 0.8f, 0.1f);
    sun->mass = star;
    sun->velocity = turning(sun->position.x, 0);
    Body* planet = addBody(world(), a * star / (star + giant), 0, 1.5, 0.8f, 0.5f, 0.3f);
    planet->mass = giant;
    planet->velocity = turning(planet->position.x, 0);
    const double angle = (60 + 6) * kPi / 180;
    Body* trojan = addBody(world(), sun->position.x + a * std::cos(angle), a * std::sin(angle), 0.2, 0, 0, 1);
    trojan->mass = 0.001;
    trojan->velocity = turning(trojan->position.x, trojan->position.y);
    trojan->drawTrace = true;
    trojan->name[0] = '\0'; // its label would stand in the band's way
    world()->selectedId = planet->id;
    world()->frame = Frame::Rotating;
    view()->frame.reanchor();
    frameImage();
    QVERIFY(view()->lagrangeMarks.shown());
    const QPointF l4 = pixelOf(view()->lagrangeMarks.points()[3]);
    const double pixelsPerUnit = view()->height() / 130.0;
    // Three turns of the giant: more than one swing about L4.
    runFor(3 * 2 * kPi / omega);
    const QImage image = frameImage();
    QCOMPARE(pixelOf(view()->lagrangeMarks.points()[3]).toPoint(), l4.toPoint());
    int bluish = 0;
    double farthest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() - c.red() < 60 || c.blue() - c.green() < 60)
                continue;
            ++bluish;
            farthest = std::max(farthest, std::hypot(x + 0.5 - l4.x(), y + 0.5 - l4.y()) / pixelsPerUnit);
        }
    // A tadpole of some length, nowhere near the ring of radius 50 the fixed
    // frame would draw.
    QVERIFY2(bluish > 100, qPrintable(QString::number(bluish)));
    QVERIFY2(farthest > 3 && farthest < 20, qPrintable(QString::number(farthest)));
}

void FrameViewTest::futurePathsAreDrawnFromTheFrame()
{
    // Three turns ahead. Turning with the pair, both paths stay at their
    // bodies; centred on the heavy body, its own path stays there while the
    // light one's is a loop about it at the pair's distance (150 pixels); the
    // fixed frame draws both circles about the centre of mass.
    struct Case {
        const char* name;
        Frame frame;
        bool centreOnHeavy;
        bool loopAboutHeavy; // pixels the paths may change: the bodies' and this loop's
        bool anywhere;       // or any pixels
    };
    const Case cases[] = {
        {"rotating", Frame::Rotating, false, false, false},
        {"centred", Frame::Centred, true, true, false},
        {"fixed", Frame::Fixed, false, false, true},
    };
    view()->futurePaths.setSteps(300);
    for (const Case& c : cases) {
        resetScene(world(), 4);
        circularPair();
        if (c.centreOnHeavy)
            world()->selectedId = heavy->id;
        world()->frame = c.frame;
        view()->frame.reanchor();
        view()->futurePaths.setShown(false);
        tick();
        const QImage without = frameImage();
        view()->futurePaths.setShown(true);
        const QImage with = frameWithNewestPaths().scaled(view()->size());
        QCOMPARE(view()->futurePaths.published().paths->frame.frame, c.frame);
        const QPointF heavyAt = pixelOf(heavy->position), lightAt = pixelOf(light->position);
        const double loop = std::hypot(lightAt.x() - heavyAt.x(), lightAt.y() - heavyAt.y());
        int offBodies = 0, offLoop = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x) {
                const QColor c0 = without.pixelColor(x, y), c1 = with.pixelColor(x, y);
                if (std::abs(c0.red() - c1.red()) + std::abs(c0.green() - c1.green()) + std::abs(c0.blue() - c1.blue()) <= 60)
                    continue;
                const double fromHeavy = std::hypot(x + 0.5 - heavyAt.x(), y + 0.5 - heavyAt.y());
                if (fromHeavy < 22 || std::hypot(x + 0.5 - lightAt.x(), y + 0.5 - lightAt.y()) < 22)
                    continue;
                ++offBodies;
                offLoop += std::abs(fromHeavy - loop) > 3;
            }
        const QString counts = QString("%1: %2 pixels off the bodies, %3 off the loop").arg(c.name).arg(offBodies).arg(offLoop);
        if (c.anywhere)
            QVERIFY2(offBodies > 300, qPrintable(counts));
        else if (c.loopAboutHeavy)
            QVERIFY2(offLoop == 0 && offBodies > 300, qPrintable(counts));
        else
            QVERIFY2(offBodies == 0, qPrintable(counts));
    }
    view()->futurePaths.setShown(false);
    tick();
}

void FrameViewTest::picksDragsAndPlacesWhereTheFrameDraws()
{
    circularPair();
    world()->frame = Frame::Rotating;
    view()->frame.reanchor();
    view()->repaint();
    const QPoint lightAt = pixelOf(light->position).toPoint();
    // A quarter turn later the bodies are drawn where they were; in the world
    // they have turned by 90 degrees.
    runFor(2 * kPi / std::sqrt(1.5) / 4);
    view()->repaint();
    QCOMPARE(pixelOf(light->position).toPoint(), lightAt);
    const GLWidget* v = view();
    const QPoint unturned(qRound((light->position.x - v->visibleLeft) * 150),
                          qRound((v->visibleTop - light->position.y) * 150));
    view()->makeCurrent();
    QCOMPARE(view()->pickBodyAt(lightAt.x(), lightAt.y()), light->id);
    QCOMPARE(view()->pickBodyAt(unturned.x(), unturned.y()), 0);
    view()->doneCurrent();
    // Beside the disc, the nearest body drawn is found.
    world()->selectedId = 0;
    QTest::mouseClick(view(), Qt::LeftButton, {}, lightAt + QPoint(20, 0));
    QCOMPARE(world()->selectedId, light->id);
    view()->repaint();
    QCOMPARE(pixelOf(light->position).toPoint(), lightAt);

    // A Ctrl drag sets the velocity relative to the frame: dragged back onto
    // the body itself, the body moves with the frame.
    QSignalSpy notes(view(), &GLWidget::velocityDragNote);
    const FrameMotion motion = view()->frame.motion();
    QTest::mousePress(view(), Qt::LeftButton, Qt::ControlModifier, lightAt);
    QCOMPARE(notes.size(), 1);
    QCOMPARE(notes.back().front().toString(), QString("Velocity relative to the rotating frame"));
    QTest::mouseEvent(QTest::MouseMove, view(), Qt::NoButton, Qt::ControlModifier, lightAt + QPoint(150, 0));
    view()->repaint();
    const Vector relative = view()->frame.toPlane().turn(light->velocity - motion.velocityAt(light->position));
    QVERIFY2(std::abs(relative.x - 1.0) < 0.02 && std::abs(relative.y) < 0.02,
             qPrintable(QString("%1 %2").arg(relative.x).arg(relative.y)));
    QTest::mouseEvent(QTest::MouseMove, view(), Qt::NoButton, Qt::ControlModifier, lightAt);
    QTest::mouseRelease(view(), Qt::LeftButton, Qt::ControlModifier, lightAt);
    QCOMPARE(notes.size(), 2);
    QVERIFY(notes.back().front().toString().isEmpty());
    QCOMPARE(window->velocityDrags, 1);
    QVERIFY((light->velocity - motion.velocityAt(light->position)).magnitude() < 0.02);

    // The context menu's new body lands in the world where the frame drew the click.
    view()->repaint();
    const PlaneMap toWorld = view()->frame.toWorld();
    const QPoint click = lightAt + QPoint(0, -120);
    const MenuSeen seen = contextMenuAt(view(), click, {Qt::Key_Down, Qt::Key_Return});
    QVERIFY(seen.shown);
    const Body* created = world()->getBody(world()->selectedId);
    QVERIFY(created && created != light);
    const Vector expected = toWorld.apply(Vector(v->visibleLeft + click.x() / 150.0, v->visibleTop - click.y() / 150.0, 0));
    QVERIFY2((created->position - expected).magnitude() < 1.0 / 150,
             qPrintable(QString("%1 %2").arg(created->position.x).arg(created->position.y)));
}

QTEST_MAIN(FrameViewTest)
#include "FrameViewTest.moc"
