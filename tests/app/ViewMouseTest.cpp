// The view under the wheel and forgiving clicks, through real events on the
// program's window: the wheel zooms about the point under the pointer; a click
// that misses every drawing selects the body whose disc is nearest within 6
// pixels; the panel shows what a click, a drag and the context menu did. Run
// at device pixel ratio 1 and 2.

#include "Camera.h"
#include "ContextMenu.h"
#include "GLFormat.h"
#include "GLWidget.h"
#include "MainWindow.h"
#include "PanelNumber.h"
#include "SceneMath.h"
#include "WindowTest.h"
#include "World.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QOpenGLWindow>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

/// Pixels per world unit: a power of two, so pixel centres are exact in the
/// world and distances in pixels come out whole.
constexpr double kScale = 32;

struct Placed {
    double dx, dy;  // pixels from the view's centre pixel to the body's centre
    double radius;  // pixels
};

} // namespace

Q_DECLARE_METATYPE(Placed)

class ViewMouseTest : public WindowTest<> {
    Q_OBJECT

private:
    int centreX() const { return view()->viewportWidth / 2; }
    int centreY() const { return view()->viewportHeight / 2; }

    /// The world point at the centre of widget pixel (px, py), with the view
    /// kScale pixels a unit about the origin.
    Vector pixelCentre(double px, double py) const
    {
        return Vector((px + 0.5 - view()->viewportWidth / 2.0) / kScale,
                      (view()->viewportHeight / 2.0 - py - 0.5) / kScale, 0);
    }

    void frame()
    {
        const long long before = view()->frameRate.framesDrawn();
        view()->update();
        QTRY_VERIFY(view()->frameRate.framesDrawn() > before);
    }

    void wheel(QPoint at, int delta)
    {
        QWheelEvent event(at, view()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view(), &event);
    }

private slots:
    void init()
    {
        window = std::make_unique<MainWindow>();
        window->resize(1000, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        World* w = world();
        w->viewX = 0;
        w->viewY = 0;
        QTRY_VERIFY(view()->viewportHeight > 0);
        w->viewSize = view()->viewportHeight / kScale;
        w->gridWidth = 1000; // no grid line near the clicks
        frame();
    }
    void cleanup() { window.reset(); }

    void forgivingClicks_data();
    void forgivingClicks();
    void wheelZoomsAboutThePointer_data();
    void wheelZoomsAboutThePointer();
    void wheelLeavesATrackingCamera();
    void thePanelShowsWhatTheMouseDid();
    void aClickOnTheViewTakesTheKeyboard_data();
    void aClickOnTheViewTakesTheKeyboard();
};

void ViewMouseTest::forgivingClicks_data()
{
    QTest::addColumn<QList<Placed>>("bodies");
    QTest::addColumn<QPoint>("click"); // pixels from the centre pixel
    QTest::addColumn<int>("selected"); // index into bodies, -1 for none

    const QList<Placed> one{{0, 0, 10}};
    QTest::newRow("hit") << one << QPoint(4, 0) << 0;
    QTest::newRow("3 px beside the disc") << one << QPoint(13, 0) << 0;
    QTest::newRow("6 px beside the disc") << one << QPoint(0, -16) << 0;
    QTest::newRow("7 px beside the disc") << one << QPoint(-17, 0) << -1;
    QTest::newRow("6 px from a point body") << QList<Placed>{{0, 0, 0}} << QPoint(6, 0) << 0;
    // Overlapping candidates: the nearer disc wins; of two as near, the one on top.
    QTest::newRow("the nearer of two") << QList<Placed>{{-14, 0, 10}, {12, 0, 7}} << QPoint(2, 0) << 1;
    QTest::newRow("the nearer of two, first") << QList<Placed>{{-7, 0, 3}, {12, 0, 7}} << QPoint(0, 0) << 0;
    QTest::newRow("the later of two as near") << QList<Placed>{{-12, 0, 9}, {12, 0, 9}} << QPoint(0, 0) << 1;
    // A pick that hits is the pick: a disc that is hit wins over a nearer centre.
    QTest::newRow("a hit beats a nearer miss") << QList<Placed>{{0, 0, 30}, {34, 0, 2}} << QPoint(29, 0) << 0;
}

void ViewMouseTest::forgivingClicks()
{
    QFETCH(QList<Placed>, bodies);
    QFETCH(QPoint, click);
    QFETCH(int, selected);
    QList<int> ids;
    for (const Placed& p : bodies) {
        Body* body = world()->createBody();
        body->position = pixelCentre(centreX() + p.dx, centreY() + p.dy);
        body->velocity = Vector(0, 0, 0);
        body->radius = p.radius / kScale;
        body->drawVector = false;
        ids << body->id;
    }
    // Only the discs are compared: a name runs right from its body's centre
    // and may show on the pixel between two bodies, which then picks its body.
    view()->labels = BodyStyle::Labels::None;
    frame();
    QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, QPoint(centreX(), centreY()) + click);
    QCOMPARE(world()->selectedId, selected < 0 ? 0 : ids[selected]);
}

void ViewMouseTest::wheelZoomsAboutThePointer_data()
{
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<double>("factor");
    QTest::newRow("a notch forward zooms in") << QList<int>{120} << 1 / 1.1;
    QTest::newRow("a notch back zooms out") << QList<int>{-120} << 1.1;
    QTest::newRow("two half notches make one") << QList<int>{60, 60} << 1 / 1.1;
    QTest::newRow("a half notch waits") << QList<int>{60} << 1.0;
    QTest::newRow("three notches at once") << QList<int>{360} << std::pow(1.1, -3);
}

void ViewMouseTest::wheelZoomsAboutThePointer()
{
    QFETCH(QList<int>, deltas);
    QFETCH(double, factor);
    world()->viewX = 3;
    world()->viewY = -2;
    const double size = world()->viewSize;
    const QPoint at(view()->viewportWidth / 5, view()->viewportHeight * 3 / 4);
    const auto under = [&] {
        return worldPointUnderPixel(world()->viewX, world()->viewY, world()->viewSize, at.x(), at.y(),
                                    view()->viewportWidth, view()->viewportHeight);
    };
    const ViewPoint before = under();
    for (int delta : deltas)
        wheel(at, delta);
    QVERIFY(qAbs(world()->viewSize - size * factor) <= 1e-12 * size);
    const ViewPoint after = under();
    QVERIFY2(qAbs(after.x - before.x) <= 1e-12 * size && qAbs(after.y - before.y) <= 1e-12 * size,
             qPrintable(QString("%1,%2 -> %3,%4").arg(before.x).arg(before.y).arg(after.x).arg(after.y)));
    // And the frame shows it so: the projection puts the point at that pixel.
    frame();
    const double left = view()->visibleLeft, top = view()->visibleTop;
    const double perPixel = (view()->visibleTop - view()->visibleBottom) / view()->viewportHeight;
    QVERIFY(qAbs((before.x - left) / perPixel - at.x()) < 0.01);
    QVERIFY(qAbs((top - before.y) / perPixel - at.y()) < 0.01);
}

void ViewMouseTest::wheelLeavesATrackingCamera()
{
    world()->createBody()->mass = 1;
    world()->trackMode = World::kTrackCenterOfMass;
    frame();
    const double size = world()->viewSize;
    wheel(QPoint(10, 10), 120);
    QCOMPARE(world()->viewSize, size);
}

void ViewMouseTest::thePanelShowsWhatTheMouseDid()
{
    const QPoint centre(centreX(), centreY());
    // A drag pans: the view's fields follow, the document stays as it was.
    const QPoint from = centre + QPoint(0, 100);
    QTest::mousePress(view(), Qt::LeftButton, {}, from);
    QTest::mouseEvent(QTest::MouseMove, view(), Qt::NoButton, {}, from + QPoint(64, 0));
    QTest::mouseRelease(view(), Qt::LeftButton, {}, from + QPoint(64, 0));
    QVERIFY(world()->viewX < -1);
    QCOMPARE(window->viewXEdit->text(), panelNumberText(world()->viewX));
    QCOMPARE(window->viewSizeEdit->text(), panelNumberText(world()->viewSize));
    QVERIFY(!window->modified);

    world()->viewX = 0;
    Body* moon = world()->createBody("Moon");
    moon->radius = 1;
    frame();
    // A click selects, and one on empty space (off the cross-hair) selects nothing.
    QTest::mouseClick(view(), Qt::LeftButton, {}, centre);
    QCOMPARE(window->bodyCombo->currentText(), QString("Moon"));
    QTest::mouseClick(view(), Qt::LeftButton, {}, centre + QPoint(200, 150));
    QCOMPARE(window->bodyCombo->currentIndex(), 0);

    // The context menu creates a body where it was opened, and deletes one.
    window->modified = false;
    QVERIFY(contextMenuAt(view(), centre + QPoint(-160, 150), {Qt::Key_Down, Qt::Key_Return}).shown);
    const Body* created = world()->getBody(world()->selectedId);
    QVERIFY(created && created != moon);
    QVERIFY(window->modified);
    QCOMPARE(window->posXEdit->text(), panelNumberText(created->position.x));
    QCOMPARE(window->posYEdit->text(), panelNumberText(created->position.y));
    QCOMPARE(window->bodyCombo->currentText(), QString::fromUtf8(created->name));
    frame();
    window->modified = false;
    QVERIFY(contextMenuAt(view(), centre, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}).shown);
    QVERIFY(!world()->getBody("Moon"));
    QVERIFY(window->modified);
    QCOMPARE(window->bodyCombo->count(), 2);
    QCOMPARE(window->bodyCombo->currentIndex(), 0);

    // A menu closed without a choice leaves the document as it was.
    for (bool modified : {true, false}) {
        window->modified = modified;
        QVERIFY(contextMenuAt(view(), centre + QPoint(200, 150), {Qt::Key_Escape}).shown);
        QCOMPARE(window->modified, modified);
    }
}

void ViewMouseTest::aClickOnTheViewTakesTheKeyboard_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("bodies");
    QTest::addColumn<bool>("fullScreen");
    // What a field edits with reaches no field.
    QTest::newRow("Backspace") << QKeySequence(Qt::Key_Backspace) << 1 << false;
    QTest::newRow("a digit") << QKeySequence(Qt::Key_5) << 1 << false;
    QTest::newRow("Delete") << QKeySequence(Qt::Key_Delete) << 1 << false;
    QTest::newRow("Ctrl+A") << QKeySequence("Ctrl+A") << 1 << false;
    // The menus' keys still work.
    QTest::newRow("Ctrl+B makes a body") << QKeySequence("Ctrl+B") << 2 << false;
    QTest::newRow("F11 goes full screen, Escape back") << QKeySequence(Qt::Key_F11) << 1 << true;
}

void ViewMouseTest::aClickOnTheViewTakesTheKeyboard()
{
    QFETCH(QKeySequence, keys);
    QFETCH(int, bodies);
    QFETCH(bool, fullScreen);
    world()->createBody("Moon");
    window->s_updatecontrols();
    frame();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->gravityEdit->setFocus();
    QTRY_VERIFY(window->gravityEdit->hasFocus());
    const QString shown = window->gravityEdit->text();
    const double g = world()->gravityConstant;

    // Clicked as a user clicks: on the scene's own window, away from the body.
    QWindow* scene = nullptr;
    for (QWindow* w : QGuiApplication::allWindows())
        if (qobject_cast<QOpenGLWindow*>(w))
            scene = w;
    QVERIFY(scene);
    QTest::mouseClick(scene, Qt::LeftButton, {}, QPoint(centreX() + 200, centreY() + 150));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view()));

    QTest::keyClick(view(), keys[0].key(), keys[0].keyboardModifiers());
    QCOMPARE(window->gravityEdit->text(), shown);
    QCOMPARE(world()->gravityConstant, g);
    QCOMPARE(world()->bodies->getElements(), bodies);
    QCOMPARE(window->fullScreen, fullScreen);
    if (fullScreen) {
        QTRY_VERIFY(window->windowState() & Qt::WindowFullScreen);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!window->fullScreen);
        QTRY_VERIFY(!(window->windowState() & Qt::WindowFullScreen));
    }
}

QTEST_MAIN(ViewMouseTest)
#include "ViewMouseTest.moc"
