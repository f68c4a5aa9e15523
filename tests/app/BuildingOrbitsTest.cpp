// Building orbits by sight in the main window: a Ctrl drag sets a body's
// velocity with the panel and the future paths following, the context menu
// offers the circular orbit, the future-path choice is remembered, and no
// computation outlives the window. The view is 800 x 400 widget pixels showing
// x from -10 to 10 and y from -5 to 5: 40 pixels a unit, the origin at (400, 200).

#include "AnsweredWindow.h"
#include "CircularOrbit.h"
#include "ContextMenu.h"
#include "FuturePaths.h"
#include "FuturePathsRows.h"
#include "GLFormat.h"
#include "GLWidget.h"
#include "Settings.h"
#include "WindowTest.h"
#include "World.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <memory>

namespace {

// The pointer's world point is computed in float, as the view places bodies.
constexpr double kPointerRounding = 1e-5;
// Long enough that a test which asks for it cannot see it finish.
constexpr int kEndlessSteps = 100000;
// A ceiling for waiting, not an expected duration: the wait ends as soon as the paths are there,
// so a slow machine gets its time and a hang still fails.
constexpr int kComputeMs = 60000;

} // namespace

// A test with a _data partner runs once per row, and init() and cleanup() surround each row, so
// each starts with a new window and no stored settings.
class BuildingOrbitsTest : public WindowTest<AnsweredWindow> {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void velocityDrag_data();
    void velocityDrag();
    void panelAndPathsFollowTheDrag();
    void circularOrbitEntry_data();
    void circularOrbitEntry();
    void choosingTheCircularOrbit();
    void futurePathsChoiceIsRemembered();
    void storedChoiceIsRead_data();
    void storedChoiceIsRead();
    void tooManyTracingBodiesAreToldOf();
    void noComputationOutlivesTheWindow();

private:
    /// A body of radius `radius` at (x, y), its vectors shown, named `name`.
    Body* addBody(const char* name, double x, double y, double radius, Vector velocity = Vector());
    // The leading :: picks the free function; without it the name would find this two-argument
    // member and the call would not compile.
    MenuSeen contextMenuAt(QPoint at, const QList<Qt::Key>& keys) { return ::contextMenuAt(view(), at, keys); }
    void waitForNewestPaths();
};

void BuildingOrbitsTest::initTestCase()
{
    keepSettingsInFolder();
}

void BuildingOrbitsTest::init()
{
    // Removed before the window opens, because the window takes its stored choices from this file
    // when it is opened.
    QFile::remove(settingsPath());
    openWindow();
    showTwentyUnitsAcross();
    view()->repaint();
    // Guards the pixel arithmetic of the tests: if the left edge were not at -10, a click at (400,
    // 200) would miss the body at the origin. repaint() paints at once, so the edge is up to date
    // here.
    QCOMPARE(view()->visibleLeft, -10.0f);
}

void BuildingOrbitsTest::cleanup()
{
    window.reset();
}

Body* BuildingOrbitsTest::addBody(const char* name, double x, double y, double radius, Vector velocity)
{
    // The world creates and keeps the body; the pointer is for the caller to set what is left at
    // its default, such as the mass.
    Body* body = world()->createBody(name);
    body->position = Vector(x, y, 0);
    body->velocity = velocity;
    body->radius = radius;
    return body;
}

// Waits by polling, with qWait() running the event loop between looks so that the window can go on
// working. A failed QVERIFY here marks the test as failed but returns only from this helper, so
// the caller still continues.
void BuildingOrbitsTest::waitForNewestPaths()
{
    QElapsedTimer waited;
    waited.start();
    while (!view()->futurePaths.published().current && waited.elapsed() < kComputeMs)
        QTest::qWait(10);
    QVERIFY(view()->futurePaths.published().current);
}

// The expected velocity is the pointer's offset from the body in world units, with y upward: 40
// pixels right and 40 up of (400, 200) give (1, 1). Rows in which no velocity drag takes effect
// expect the starting (0.5, 0).
void BuildingOrbitsTest::velocityDrag_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<bool>("escape"); // after the moves, then one more move
    QTest::addColumn<QPointF>("velocity");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<double>("viewY");
    QTest::addColumn<double>("viewSize");

    using Moves = QList<QPoint>;
    const QPoint body(400, 200);
    const QPointF before(0.5, 0);
    QTest::newRow("Ctrl on a body") << Qt::KeyboardModifiers(Qt::ControlModifier) << false << body
                                    << Moves{QPoint(440, 160)} << false << QPointF(1, 1) << true << 0.0 << 10.0;
    // Passes through (2, 0) and ends 80 pixels above the body, at (0, 2): the last position
    // counts, and the moves do not add up.
    QTest::newRow("Ctrl on a body, then further") << Qt::KeyboardModifiers(Qt::ControlModifier) << false << body
                                                  << Moves{QPoint(480, 200), QPoint(400, 120)} << false << QPointF(0, 2)
                                                  << true << 0.0 << 10.0;
    QTest::newRow("Ctrl and Shift on a body") << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << false
                                              << body << Moves{QPoint(360, 200)} << false << QPointF(-1, 0) << true
                                              << 0.0 << 10.0;
    // The pointer is on the body's centre, which as a drag would mean velocity (0, 0); a press
    // alone must keep (0.5, 0).
    QTest::newRow("Ctrl click without a move") << Qt::KeyboardModifiers(Qt::ControlModifier) << false << body << Moves{}
                                               << false << before << false << 0.0 << 10.0;
    // The press is at (5, -2.5) in the world, well outside the body's radius of 1.
    QTest::newRow("Ctrl on empty space: nothing, not even a pan")
        << Qt::KeyboardModifiers(Qt::ControlModifier) << false << QPoint(600, 300) << Moves{QPoint(600, 340)} << false
        << before << false << 0.0 << 10.0;
    // The same 40 pixels downward enlarge the view from 10 to 11 units here and move its centre by
    // 1 unit in the next row.
    QTest::newRow("Shift alone zooms") << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << body
                                       << Moves{QPoint(400, 240)} << false << before << false << 0.0 << 11.0;
    QTest::newRow("no modifier pans") << Qt::KeyboardModifiers() << false << body << Moves{QPoint(400, 240)} << false
                                      << before << false << 1.0 << 10.0;
    QTest::newRow("Ctrl while running: nothing") << Qt::KeyboardModifiers(Qt::ControlModifier) << true << body
                                                 << Moves{QPoint(440, 160)} << false << before << false << 0.0 << 10.0;
    QTest::newRow("Escape restores, the rest of the drag does nothing")
        << Qt::KeyboardModifiers(Qt::ControlModifier) << false << body << Moves{QPoint(440, 160)} << true << before
        << false << 0.0 << 10.0;
}

void BuildingOrbitsTest::velocityDrag()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, running);
    QFETCH(QPoint, press);
    QFETCH(QList<QPoint>, moves);
    QFETCH(bool, escape);
    QFETCH(QPointF, velocity);
    QFETCH(bool, modified);
    QFETCH(double, viewY);
    QFETCH(double, viewSize);

    Body* body = addBody("Planet", 0, 0, 1, Vector(0.5, 0, 0));
    // Kept so that the body can be looked up again after the events instead of relying on the old
    // pointer.
    const int id = body->id;
    // Black and selected beforehand: a selection that moves the colour
    // sliders marks the document modified by itself.
    body->colorR = 0;
    world()->selectedId = id;
    window->s_updatecontrols();
    window->modified = false;
    view()->repaint();
    // The flag alone: no tick moves the body under the pointer.
    window->running = running;

    QTest::mousePress(view(), Qt::LeftButton, modifiers, press);
    for (const QPoint& to : moves)
        QTest::mouseEvent(QTest::MouseMove, view(), Qt::NoButton, modifiers, to);
    if (escape) {
        // Escape reaches the drag wherever the keyboard focus is.
        QTest::keyClick(window->massEdit, Qt::Key_Escape);
        // Would set the velocity to (2, -2) if the drag were still alive after Escape.
        QTest::mouseEvent(QTest::MouseMove, view(), Qt::NoButton, modifiers, QPoint(480, 280));
    }
    // Without moves the button is released where it was pressed, which makes the row a plain
    // click.
    QTest::mouseRelease(view(), Qt::LeftButton, modifiers, moves.isEmpty() ? press : moves.last());
    window->running = false;

    body = world()->getBody(id);
    QVERIFY(body);
    QVERIFY2(std::abs(body->velocity.x - velocity.x()) < kPointerRounding, qPrintable(QString::number(body->velocity.x)));
    QVERIFY2(std::abs(body->velocity.y - velocity.y()) < kPointerRounding, qPrintable(QString::number(body->velocity.y)));
    // QCOMPARE allows doubles a relative difference, which shrinks to nothing at zero: here and
    // for viewX only an exact 0 passes.
    QCOMPARE(body->velocity.z, 0.0);
    QCOMPARE(window->modified, modified);
    QCOMPARE(world()->viewX, 0.0);
    QVERIFY(std::abs(world()->viewY - viewY) < kPointerRounding);
    QVERIFY(std::abs(world()->viewSize - viewSize) < kPointerRounding);
    // The release shows the outcome in the panel.
    if (world()->selectedId == id)
        QCOMPARE(window->velXEdit->text(), QString::number(body->velocity.x, 'g', 6));
}

// Checks the state in the middle of a drag, between the move and the release: panel and paths
// follow at once, while the document counts as modified only when the button is let go.
void BuildingOrbitsTest::panelAndPathsFollowTheDrag()
{
    addBody("Star", -5, 0, 1)->mass = 100;
    Body* planet = addBody("Planet", 0, 0, 0.5);
    const int id = planet->id;
    world()->selectedId = id;
    window->s_updatecontrols();
    window->modified = false;
    window->futurePaths->show(true);
    view()->repaint();

    QTest::mousePress(view(), Qt::LeftButton, Qt::ControlModifier, QPoint(400, 200));
    QCOMPARE(world()->selectedId, id);
    // 120 pixels above the planet at the origin are 3 units, so the velocity becomes (0, 3).
    QTest::mouseEvent(QTest::MouseMove, view(), Qt::NoButton, Qt::ControlModifier, QPoint(400, 80));
    // Before the release: the panel shows the velocity the drag has set...
    QCOMPARE(window->velYEdit->text(), QString("3"));
    QCOMPARE(window->velXEdit->text(), QString("0"));
    QVERIFY(!window->modified);
    // ...and the paths shown are those of the world with it.
    waitForNewestPaths();
    // The expected paths are computed here from a copy of the world as the drag has left it. The
    // 300 steps must match the window's own number, which is the default because init() removed
    // the settings.
    std::unique_ptr<World> copy = copyForFuture(*world());
    // Stays false, so the reference computation runs to its end.
    const std::atomic<bool> cancel{false};
    const FuturePaths expected = computeFuturePaths(*copy, 300, cancel);
    const auto shown = view()->futurePaths.published().paths;
    QCOMPARE(shown->paths.size(), expected.paths.size());
    for (size_t i = 0; i < expected.paths.size(); ++i) {
        QCOMPARE(shown->paths[i].points.size(), expected.paths[i].points.size());
        // Compared byte by byte, without a tolerance: the same world and the same steps must give
        // identical points.
        QVERIFY(std::memcmp(shown->paths[i].points.data(), expected.paths[i].points.data(),
                            expected.paths[i].points.size() * sizeof(PathPoint)) == 0);
    }
    QTest::mouseRelease(view(), Qt::LeftButton, Qt::ControlModifier, QPoint(400, 80));
    QVERIFY(window->modified);
}

void BuildingOrbitsTest::tooManyTracingBodiesAreToldOf()
{
    // One more than the limit, the smallest number that must be refused. The test relies on new
    // bodies drawing traces without being told to.
    const int tracing = static_cast<int>(kMostFuturePaths) + 1;
    for (int i = 0; i < tracing; ++i)
        addBody(QByteArray::number(i).constData(), i, 0, 0.1);
    window->s_updatecontrols();
    window->futurePaths->show(true);
    // Read before waiting for the computation: the message has to appear as soon as the paths are
    // switched on.
    const QString told = window->statusBar()->currentMessage();
    QVERIFY2(told.startsWith(QString("No future paths: %1 bodies draw traces").arg(QLocale().toString(tracing))),
             qPrintable(told));
    // A refusal is published like any other result, as current but with the flag set and no paths.
    waitForNewestPaths();
    QVERIFY(view()->futurePaths.published().paths->tooManyBodies);
    QVERIFY(view()->futurePaths.published().paths->paths.empty());

    // Said once, not at every refresh; again once it is true again.
    window->statusBar()->clearMessage();
    window->s_updatecontrols();
    QVERIFY(window->statusBar()->currentMessage().isEmpty());
    // Switching off and on again makes the refusal news once more, so the message must return.
    window->futurePaths->show(false);
    window->futurePaths->show(true);
    QVERIFY(window->statusBar()->currentMessage().startsWith("No future paths"));
}

void BuildingOrbitsTest::circularOrbitEntry_data()
{
    QTest::addColumn<bool>("star");
    QTest::addColumn<double>("gravity");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<bool>>("enabled");

    // The third and fourth entries depend on another body to orbit; the enabled lists below follow
    // the same order.
    const QStringList withOrbit{"Create new object", "Delete Planet", "Circular orbit around Star",
                                "Orbit around Star..."};
    QTest::newRow("no other body: absent") << false << 1.0 << false
                                           << QStringList{"Create new object", "Delete Planet"} << QList<bool>{true, true};
    QTest::newRow("around the star") << true << 1.0 << false << withOrbit << QList<bool>{true, true, true, true};
    // While the world runs even creating and deleting are disabled, but the entries stay in the
    // menu.
    QTest::newRow("while running: disabled") << true << 1.0 << true << withOrbit
                                             << QList<bool>{false, false, false, false};
    // With a negative constant bodies push each other apart, so both orbit entries are shown but
    // cannot be chosen.
    QTest::newRow("repulsive gravity: no orbit") << true << -1.0 << false << withOrbit
                                                 << QList<bool>{true, true, false, false};
}

void BuildingOrbitsTest::circularOrbitEntry()
{
    QFETCH(bool, star);
    QFETCH(double, gravity);
    QFETCH(bool, running);
    QFETCH(QStringList, texts);
    QFETCH(QList<bool>, enabled);

    if (star)
        addBody("Star", -5, 0, 1)->mass = 100;
    world()->selectedId = addBody("Planet", 0, 0, 1)->id;
    window->s_updatecontrols();
    window->modified = false;
    world()->gravityConstant = gravity;
    view()->repaint();
    window->running = running;
    // No keys are sent, so nothing is chosen, and merely showing the menu must leave the document
    // unmodified.
    const MenuSeen seen = contextMenuAt(QPoint(400, 200), {});
    window->running = false;
    QVERIFY(seen.shown);
    QCOMPARE(seen.texts, texts);
    QCOMPARE(seen.enabled, enabled);
    QVERIFY(!window->modified);
}

// The planet is 5 from the star and the square root of 97 from the giant, so their pulls compare
// as 100 / 25 = 4 to 300 / 97, about 3.1. Choosing by mass alone would wrongly take the giant.
void BuildingOrbitsTest::choosingTheCircularOrbit()
{
    Body* star = addBody("Star", -5, 0, 1, Vector(0.25, -0.5, 0));
    star->mass = 100;
    // A heavier body farther away pulls less: the star is the primary.
    addBody("Giant", 9, 4, 1)->mass = 300;
    Body* planet = addBody("Planet", 0, 0, 1);
    const int id = planet->id;
    world()->selectedId = id;
    window->s_updatecontrols();
    window->modified = false;
    view()->repaint();

    // Three Downs reach the third entry, as the first one lands on the top entry; a new entry
    // above it would change the count.
    const MenuSeen seen = contextMenuAt(QPoint(400, 200), {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    QVERIFY(seen.shown);
    QCOMPARE(seen.texts.value(2), QString("Circular orbit around Star"));
    planet = world()->getBody(id);
    const Vector expected = circularOrbitFor(*world(), *planet).velocity;
    QCOMPARE(planet->velocity.x, expected.x);
    QCOMPARE(planet->velocity.y, expected.y);
    // The orbit is relative to the moving star, and the planet lies straight to its right, so all
    // the orbital speed is in y and x is just the star's own 0.25.
    QCOMPARE(planet->velocity.x, 0.25);
    // With a gravity constant of 1 the circular speed is the square root of 100 / 5, about 4.47;
    // the star's own -0.5 leaves about 3.97.
    QVERIFY(planet->velocity.y > 3.9);
    QVERIFY(window->modified);
    QCOMPARE(window->velYEdit->text(), QString::number(planet->velocity.y, 'g', 6));
}

void BuildingOrbitsTest::futurePathsChoiceIsRemembered()
{
    // First start: off, 300 ahead.
    QVERIFY(!window->futurePaths->action->isChecked());
    QVERIFY(!window->futurePaths->check->isChecked());
    QCOMPARE(window->futurePaths->stepsSpin->value(), 300);
    QVERIFY(!view()->futurePaths.shown());

    // The check box and the entry are one choice.
    window->futurePaths->check->click();
    QVERIFY(window->futurePaths->action->isChecked());
    QVERIFY(view()->futurePaths.shown());
    // The check box was clicked on and the entry now switches off, so the link is tested in both
    // directions.
    window->futurePaths->action->trigger();
    QVERIFY(!window->futurePaths->check->isChecked());
    QVERIFY(!view()->futurePaths.shown());
    window->futurePaths->action->trigger();
    window->futurePaths->stepsSpin->setValue(1234);
    QCOMPARE(view()->futurePaths.steps(), 1234);
    // Neither is part of the world: the document stays unmodified.
    QVERIFY(!window->modified);

    // Closing the window and opening another on the same settings file stands for a restart of the
    // program.
    window.reset();
    openWindow();
    QVERIFY(window->futurePaths->action->isChecked());
    QVERIFY(window->futurePaths->check->isChecked());
    QCOMPARE(window->futurePaths->stepsSpin->value(), 1234);
    QVERIFY(view()->futurePaths.shown());
    QCOMPARE(view()->futurePaths.steps(), 1234);
}

void BuildingOrbitsTest::storedChoiceIsRead_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("steps");
    // With no stored value the defaults apply: paths hidden, 300 steps.
    QTest::newRow("nothing stored") << QByteArray() << false << 300;
    QTest::newRow("on, 50") << QByteArray("[futurePaths]\nshown=true\nsteps=50\n") << true << 50;
    // Zero is a valid number of steps and must not be mistaken for a missing value.
    QTest::newRow("zero steps") << QByteArray("[futurePaths]\nshown=true\nsteps=0\n") << true << 0;
    // Text that is neither a truth value nor a number falls back to the same defaults as an empty
    // file.
    QTest::newRow("garbage") << QByteArray("[futurePaths]\nshown=maybe\nsteps=many\n") << false << 300;
    // The number does not fit in 32 bits, yet it must end at the upper limit of 100000 and not
    // wrap around or fall back to 300.
    QTest::newRow("too many steps") << QByteArray("[futurePaths]\nsteps=99999999999\n") << false << 100000;
    QTest::newRow("negative steps") << QByteArray("[futurePaths]\nsteps=-5\n") << false << 0;
}

void BuildingOrbitsTest::storedChoiceIsRead()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, shown);
    QFETCH(int, steps);
    // The window from init() has already read its settings, so only one opened after the file is
    // written can show what is stored.
    window.reset();
    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(stored);
    // Closing flushes the text to disk before the new window reads it.
    file.close();
    openWindow();
    QCOMPARE(window->futurePaths->check->isChecked(), shown);
    QCOMPARE(window->futurePaths->action->isChecked(), shown);
    QCOMPARE(window->futurePaths->stepsSpin->value(), steps);
    // The view counts steps as long long, and QCOMPARE wants both sides to have the same type.
    QCOMPARE(view()->futurePaths.steps(), static_cast<long long>(steps));
}

// Starts a computation far too long to finish and then destroys the window. The teardown can be
// quick only if the computation is given up midway.
void BuildingOrbitsTest::noComputationOutlivesTheWindow()
{
    // Light enough that they never gather into one body, whose updates are quick.
    for (int i = 0; i < 200; ++i)
        addBody("Dust", i % 20, i / 20, 0.1, Vector(0, 1, 0))->mass = 1e-6;
    window->futurePaths->stepsSpin->setValue(kEndlessSteps);
    window->futurePaths->show(true);
    // Called by name through the meta-object system; the QVERIFY fails if no such method can be
    // invoked.
    QVERIFY(QMetaObject::invokeMethod(view(), "animate"));
    QTest::qWait(20);
    // Without this the test could pass for the wrong reason, with no computation under way when
    // the window goes.
    QVERIFY(!view()->futurePaths.idle());
    QElapsedTimer teardown;
    teardown.start();
    window.reset();
    // A hundred thousand updates of 200 bodies take minutes; one takes a moment.
    QVERIFY2(teardown.elapsed() < 10000, qPrintable(QString("%1 ms").arg(teardown.elapsed())));
}

// Supplies a main() that creates the application and runs the test slots. The moc include below
// has to follow the class, as Q_OBJECT is used in a .cpp file.
QTEST_MAIN(BuildingOrbitsTest)
#include "BuildingOrbitsTest.moc"
