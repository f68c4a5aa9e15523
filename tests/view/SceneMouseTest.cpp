// The scene view under the mouse, through real events on the view of a shown
// window: picking, panning and zooming by dragging, and the context menu read
// and answered while it is open; the view asks its window to show the result
// in the panel and for the commands that change the document. The view is
// 800 x 400 widget pixels showing x from -10 to 10 and y from -5 to 5: 40
// pixels a unit, the origin at (400, 200).

#include "ContextMenu.h"
#include "GLFormat.h"
#include "GLWidget.h"
#include "ViewFixture.h"
#include "World.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>

namespace {

/// Builds a scene and returns the id a click is expected to select (0: none).
using Scene = std::function<int(World*)>;

Body* addNamedBody(World* world, double x, double y, double radius, const char* name)
{
    Body* body = addBody(world, x, y, radius);
    world->setName(body, name);
    return body;
}

/// The world point at widget coordinates (x, y) of the 800 x 400 view.
Vector worldAt(double x, double y)
{
    return Vector(x / 40 - 10, 5 - y / 40, 0);
}

/// A body of radius 0 a quarter pixel right of and below widget point
/// (420, 180), clear of the grid lines: only the pick at (420, 180) holds it.
Body* addPointBody(World* world)
{
    const Vector p = worldAt(420.25, 180.25);
    return addBody(world, p.x, p.y, 0);
}

using Keys = QList<Qt::Key>;

} // namespace

class SceneMouseTest : public ViewTest {
    Q_OBJECT

public:
    SceneMouseTest() : ViewTest(QSize(800, 400), 10) {}

private slots:
    void init();

    void clickPicks_data();
    void clickPicks();
    void drag_data();
    void drag();
    void createAtThePointer();
    void deleteTheBodyUnderThePointer();
    void closingWithoutAChoiceRunsNothing_data();
    void closingWithoutAChoiceRunsNothing();
    void entriesDisabledWhileRunning();
    void inputOnTheSceneSurfaceReachesTheView();

private:
    /// Draws a frame now: the pick works against the last frame's projection.
    void showFrame();
    /// Sends a real context-menu event at widget point `at`, reads the menu
    /// once it is open and types `keys` into it.
    MenuSeen contextMenuAt(QPoint at, const Keys& keys) { return ::contextMenuAt(view(), at, keys); }
};

void SceneMouseTest::init()
{
    window->running = false;
    resetScene(world(), sceneHeight);
    window->modified = false;
    window->panel.reset();
    showFrame();
}

void SceneMouseTest::showFrame()
{
    view()->repaint();
    QCOMPARE(view()->visibleLeft, -10.0f);
    QCOMPARE(view()->visibleTop, 5.0f);
}

void SceneMouseTest::clickPicks_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<QPoint>("click");

    const auto twoDiscs = [](World* w) {
        addBody(w, 0, 0, 2);
        return addBody(w, 1, 0, 2)->id;
    };
    QTest::newRow("overlapping discs: the later wins") << Scene(twoDiscs) << QPoint(420, 180);
    QTest::newRow("overlapping discs: the earlier alone") << Scene([](World* w) {
        const int earlier = addBody(w, 0, 0, 2)->id;
        addBody(w, 1, 0, 2);
        return earlier;
    }) << QPoint(340, 180);
    QTest::newRow("big disc drawn over a small one") << Scene([](World* w) {
        addBody(w, 0, 0, 0.5);
        return addBody(w, 0, 0, 3)->id;
    }) << QPoint(410, 190);

    const Scene pointBody = [](World* w) { return addPointBody(w)->id; };
    QTest::newRow("radius 0: its centre pixel") << pointBody << QPoint(420, 180);
    // Its 5-pixel dot covers widget pixels 418 to 422 across and 178 to 182
    // down: a click on the outermost of them finds it; one pixel further the
    // pick misses and the forgiving click, 3 pixels from the centre, takes the
    // body all the same. At other pixel ratios the dot's 5 device pixels do not fill whole
    // widget pixels; the drawing tests hold the edges to the frame there.
    if (view()->devicePixelRatioF() == 1) {
        QTest::newRow("radius 0: the dot's left edge") << pointBody << QPoint(418, 180);
        QTest::newRow("radius 0: a pixel left of the dot") << pointBody << QPoint(417, 180);
        QTest::newRow("radius 0: the dot's right edge") << pointBody << QPoint(422, 180);
        QTest::newRow("radius 0: a pixel right of the dot") << pointBody << QPoint(423, 180);
        QTest::newRow("radius 0: the dot's top edge") << pointBody << QPoint(420, 178);
        QTest::newRow("radius 0: a pixel above the dot") << pointBody << QPoint(420, 177);
        QTest::newRow("radius 0: the dot's bottom edge") << pointBody << QPoint(420, 182);
        QTest::newRow("radius 0: a pixel below the dot") << pointBody << QPoint(420, 183);
    }
    const auto withVectors = [](World* w) {
        Body* b = addPointBody(w);
        b->drawVector = true;
        b->velocity = Vector(1, 0, 0);
        b->acceleration = Vector(0, -1, 0);
        return b;
    };
    QTest::newRow("radius 0: on its velocity line") << Scene([=](World* w) { return withVectors(w)->id; }) << QPoint(450, 180);
    // The line is 3 pixels wide with an antialiased edge, around y = 180.25.
    QTest::newRow("radius 0: beside its velocity line") << Scene([=](World* w) { withVectors(w); return 0; }) << QPoint(450, 184);
    QTest::newRow("radius 0: on its dotted acceleration line") << Scene([=](World* w) { return withVectors(w)->id; }) << QPoint(420, 210);
    QTest::newRow("radius 0: vectors hidden") << Scene([](World* w) {
        Body* b = addPointBody(w);
        b->velocity = Vector(1, 0, 0);
        return 0;
    }) << QPoint(450, 180);
    QTest::newRow("radius 0 selected: on its cross-hair") << Scene([](World* w) {
        w->selectedId = addPointBody(w)->id;
        return w->selectedId;
    }) << QPoint(100, 180);
    QTest::newRow("radius 0 not selected: no cross-hair") << Scene([](World* w) { addPointBody(w); return 0; }) << QPoint(100, 180);

    // In the middle of a pixel column: a line on a pixel edge lights the pixel to one side of it.
    QTest::newRow("selected body's cross-hair keeps it") << Scene([](World* w) {
        const Vector p = worldAt(400.5, 200.5);
        w->selectedId = addBody(w, p.x, p.y, 0.5)->id;
        return w->selectedId;
    }) << QPoint(400, 30);
    QTest::newRow("a later body on the cross-hair wins") << Scene([](World* w) {
        w->selectedId = addBody(w, 0, 0, 0.5)->id;
        return addBody(w, -5, 0, 0.5)->id;
    }) << QPoint(208, 200);
    QTest::newRow("the cross-hair of a later selected body wins") << Scene([](World* w) {
        addBody(w, -5, 0, 0.5);
        w->selectedId = addBody(w, 0, 0, 0.5)->id;
        return w->selectedId;
    }) << QPoint(208, 200);

    const auto selectedFarAway = [](World* w) { w->selectedId = addBody(w, 5, -2.5, 0.5)->id; };
    QTest::newRow("empty space clears the selection") << Scene([=](World* w) {
        selectedFarAway(w);
        return 0;
    }) << QPoint(420, 60);
    QTest::newRow("a grid line alone clears it") << Scene([=](World* w) {
        selectedFarAway(w);
        return 0;
    }) << QPoint(440, 60);
    QTest::newRow("a trace alone clears it") << Scene([=](World* w) {
        selectedFarAway(w);
        addTrace(w, Vector(-10, 3, 0), Vector(10, 3, 0));
        return 0;
    }) << QPoint(420, 80);
    QTest::newRow("a body over a trace") << Scene([](World* w) {
        addTrace(w, Vector(-10, 0.5, 0), Vector(10, 0.5, 0));
        return addBody(w, 0.5, 0.5, 0.5)->id;
    }) << QPoint(420, 180);

    QTest::newRow("120 bodies on one point: the last") << Scene([](World* w) {
        int last = 0;
        for (int i = 0; i < 120; ++i)
            last = addBody(w, 0.5, 0.5, 1)->id;
        return last;
    }) << QPoint(420, 180);
    // However many bodies lie under the pointer, the one painted on top is found.
    QTest::newRow("1000 bodies on one point: the last") << Scene([](World* w) {
        int last = 0;
        for (int i = 0; i < 1000; ++i)
            last = addBody(w, 0.5, 0.5, 1)->id;
        return last;
    }) << QPoint(420, 180);
}

void SceneMouseTest::clickPicks()
{
    QFETCH(Scene, scene);
    QFETCH(QPoint, click);
    const int expected = scene(world());
    showFrame();

    QTest::mousePress(view(), Qt::LeftButton, {}, click);
    QCOMPARE(world()->selectedId, expected);
    QVERIFY(!window->panel);
    QTest::mouseRelease(view(), Qt::LeftButton, {}, click);
    QCOMPARE(world()->selectedId, expected);
    // The release shows the new selection in the panel.
    QVERIFY(window->panel);
    QCOMPARE(window->panel->selectedId, expected);
}

void SceneMouseTest::drag_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QList<QPoint>>("path"); // pressed at the first point, released at the last
    QTest::addColumn<double>("viewX");
    QTest::addColumn<double>("viewY");
    QTest::addColumn<double>("viewSize");

    // The fractions of the widget are floats: 80 / 800 and 40 / 400 are 0.1f,
    // 1.5e-9 above a tenth, and the view moves by that much more.
    const double tenth = 0.1f;
    const QPoint c(400, 200);
    using Path = QList<QPoint>;
    QTest::newRow("80 pixels right") << Qt::LeftButton << false << Path{c, c + QPoint(80, 0)} << -tenth * 10 << 0.0 << 10.0;
    QTest::newRow("40 pixels down") << Qt::LeftButton << false << Path{c, c + QPoint(0, 40)} << 0.0 << tenth * 10 << 10.0;
    QTest::newRow("diagonal, up and left")
        << Qt::LeftButton << false << Path{c, c + QPoint(-80, -40)} << tenth * 10 << -tenth * 10 << 10.0;
    QTest::newRow("in two moves") << Qt::LeftButton << false << Path{c, c + QPoint(40, 0), c + QPoint(80, 0)}
                                  << -2 * (double(0.05f) * 10) << 0.0 << 10.0;
    QTest::newRow("Shift, 40 down zooms out") << Qt::LeftButton << true << Path{c, c + QPoint(0, 40)} << 0.0 << 0.0
                                              << (tenth + 1.0) * 10;
    QTest::newRow("Shift, 40 up zooms in") << Qt::LeftButton << true << Path{c, c + QPoint(0, -40)} << 0.0 << 0.0
                                           << (-tenth + 1.0) * 10;
    QTest::newRow("Shift, 80 right") << Qt::LeftButton << true << Path{c, c + QPoint(80, 0)} << 0.0 << 0.0 << (1.0 + tenth) * 10;
    QTest::newRow("Shift, the full height up keeps the size")
        << Qt::LeftButton << true << Path{QPoint(400, 399), QPoint(400, -1)} << 0.0 << 0.0 << 10.0;
    QTest::newRow("Shift, up and left past zero keeps the size")
        << Qt::LeftButton << true << Path{QPoint(700, 350), QPoint(300, 50)} << 0.0 << 0.0 << 10.0;
    QTest::newRow("Shift, a refused move then 40 down")
        << Qt::LeftButton << true << Path{QPoint(400, 399), QPoint(400, -1), QPoint(400, 39)} << 0.0 << 0.0
        << (tenth + 1.0) * 10;
    QTest::newRow("right button") << Qt::RightButton << false << Path{c, c + QPoint(80, 40)} << 0.0 << 0.0 << 10.0;
    QTest::newRow("middle button") << Qt::MiddleButton << false << Path{c, c + QPoint(80, 40)} << 0.0 << 0.0 << 10.0;
    QTest::newRow("right button with Shift") << Qt::RightButton << true << Path{c, c + QPoint(80, 40)} << 0.0 << 0.0 << 10.0;
}

void SceneMouseTest::drag()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, shift);
    QFETCH(QList<QPoint>, path);
    QFETCH(double, viewX);
    QFETCH(double, viewY);
    QFETCH(double, viewSize);
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;

    QTest::mousePress(view(), button, modifiers, path.first());
    for (int i = 1; i < path.size(); ++i)
        QTest::mouseEvent(QTest::MouseMove, view(), Qt::NoButton, modifiers, path[i]);
    QTest::mouseRelease(view(), button, modifiers, path.last());

    QCOMPARE(world()->viewX, viewX);
    QCOMPARE(world()->viewY, viewY);
    QCOMPARE(world()->viewSize, viewSize);
    // Neither marks the document; the release shows the new view in the panel.
    QVERIFY(!window->modified);
    QVERIFY(window->panel);
    QCOMPARE(window->panel->viewSize, viewSize);
    QCOMPARE(window->panel->viewX, viewX);
    QCOMPARE(window->panel->viewY, viewY);
}

void SceneMouseTest::createAtThePointer()
{
    const MenuSeen seen = contextMenuAt(QPoint(200, 100), {Qt::Key_Down, Qt::Key_Return});
    QVERIFY(seen.shown);
    QCOMPARE(seen.texts, QStringList{"Create new object"});
    QCOMPARE(seen.enabled, QList<bool>{true});

    QCOMPARE(world()->bodies->getElements(), 1);
    const Body* body = world()->getBody(world()->selectedId);
    QVERIFY(body);
    QCOMPARE(body->position.x, -5.0);
    QCOMPARE(body->position.y, 2.5);
    QVERIFY(window->modified);
    // The panel shows the body where it was placed.
    QVERIFY(window->panel);
    QCOMPARE(window->panel->selectedId, body->id);
    QCOMPARE(window->panel->selectedPosition.x, -5.0);
    QCOMPARE(window->panel->selectedPosition.y, 2.5);
}

void SceneMouseTest::deleteTheBodyUnderThePointer()
{
    const int keep = addNamedBody(world(), -5, 0, 1, "Sun")->id;
    addNamedBody(world(), 0.5, 0.5, 1, "Moon");
    showFrame();

    const MenuSeen seen = contextMenuAt(QPoint(420, 180), {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    QVERIFY(seen.shown);
    QCOMPARE(seen.texts,
             (QStringList{"Create new object", "Delete Moon", "Circular orbit around Sun", "Orbit around Sun..."}));
    QCOMPARE(seen.enabled, (QList<bool>{true, true, true, true}));

    QCOMPARE(world()->bodies->getElements(), 1);
    QVERIFY(!world()->getBody("Moon"));
    QVERIFY(world()->getBody(keep));
    QCOMPARE(world()->selectedId, 0);
    QVERIFY(window->modified);
    QVERIFY(window->panel);
    QCOMPARE(window->panel->bodies, 1);
    QCOMPARE(window->panel->selectedId, 0);
}

void SceneMouseTest::closingWithoutAChoiceRunsNothing_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("onTheBody");

    QTest::newRow("empty space, document unchanged") << QPoint(620, 60) << false << false;
    QTest::newRow("empty space, document modified") << QPoint(620, 60) << true << false;
    QTest::newRow("on a body") << QPoint(420, 180) << false << true;
}

void SceneMouseTest::closingWithoutAChoiceRunsNothing()
{
    QFETCH(QPoint, at);
    QFETCH(bool, modified);
    QFETCH(bool, onTheBody);
    Body* body = addNamedBody(world(), 0.5, 0.5, 1, "Moon");
    world()->selectedId = onTheBody ? 0 : body->id;
    window->modified = modified;
    showFrame();

    const MenuSeen seen = contextMenuAt(at, {Qt::Key_Escape});
    QVERIFY(seen.shown);
    QCOMPARE(seen.texts.size(), onTheBody ? 2 : 1);
    // The pick happened: the body under the pointer, or none.
    QCOMPARE(world()->selectedId, onTheBody ? body->id : 0);
    QCOMPARE(world()->bodies->getElements(), 1);
    QCOMPARE(body->position.x, 0.5);
    // No command ran.
    QCOMPARE(window->modified, modified);
}

void SceneMouseTest::entriesDisabledWhileRunning()
{
    addNamedBody(world(), 0.5, 0.5, 1, "Moon");
    showFrame();
    window->running = true;
    const MenuSeen seen = contextMenuAt(QPoint(420, 180), {Qt::Key_Down, Qt::Key_Return, Qt::Key_Escape});
    window->running = false;
    QVERIFY(seen.shown);
    QCOMPARE(seen.texts, (QStringList{"Create new object", "Delete Moon"}));
    QCOMPARE(seen.enabled, (QList<bool>{false, false}));
    QCOMPARE(world()->bodies->getElements(), 1);
    QVERIFY(world()->getBody("Moon"));
}

void SceneMouseTest::inputOnTheSceneSurfaceReachesTheView()
{
    // The frames show in a native window of their own: what the pointer does
    // there must reach the view as it reaches it in these tests.
    QWindow* surface = view()->sceneSurface();
    const int id = addBody(world(), 0, 0, 0.5)->id;
    showFrame();
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(400, 200));
    QCOMPARE(world()->selectedId, id);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(world()->selectedId, 0);

    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(400, 200));
    QTest::mouseMove(surface, QPoint(480, 200));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(480, 200));
    QCOMPARE(world()->viewX, -double(0.1f) * 10);

    bool menuShown = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, [&] {
        if (QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            menuShown = true;
            menu->close();
        }
    });
    poll.start();
    QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(300, 100));
    QTRY_VERIFY(menuShown);
}

QTEST_MAIN(SceneMouseTest)
#include "SceneMouseTest.moc"
