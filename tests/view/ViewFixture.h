#pragma once
// What the scene view's tests share: a window that holds the view alone, the
// head of a test class around it, the scene every test starts from, and
// builders of bodies and trace segments.

#include "BodyBuilder.h"
#include "CircularOrbit.h"
#include "GLWidget.h"
#include "GuiTest.h"
#include "SceneWindow.h"
#include "World.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QSize>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

/// What the control panel would show after a refresh, taken when the view
/// asks for one: the selected body (0 for none) and where it is, how many
/// bodies there are, and the view's centre and size.
struct PanelSeen {
    int selectedId = 0;
    Vector selectedPosition;
    int bodies = 0;
    double viewX = 0, viewY = 0, viewSize = 0;
};

/// A top-level widget with the view as its only content and a World of its
/// own: the view's window, without the program's. It answers the view's
/// requests on that World as the main window's commands do, marking the
/// document as they do, and notes what each panel refresh would show.
class ViewHost : public QWidget, public SceneWindow {
public:
    ViewHost() : view(new GLWidget(this))
    {
        QVBoxLayout* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        view->setParentWindow(this);
    }
    // The view goes first: nothing it does on the way may find the World gone.
    ~ViewHost() override { delete view; }

    World* sceneWorld() const override { return world.get(); }
    bool clockRunning() const override { return running; }
    void s_updatecontrols() override
    {
        ++refreshes;
        PanelSeen seen;
        if (const Body* body = world->getBody(world->selectedId)) {
            seen.selectedId = body->id;
            seen.selectedPosition = body->position;
        }
        seen.bodies = world->bodies->getElements();
        seen.viewX = world->viewX;
        seen.viewY = world->viewY;
        seen.viewSize = world->viewSize;
        panel = seen;
    }
    void s_newbody() override
    {
        world->selectedId = world->createBody()->id;
        modified = true;
    }
    void s_deletebody() override
    {
        if (Body* body = world->getBody(world->selectedId))
            body->alive = false;
        world->selectedId = 0;
        world->deleteBodies();
        modified = true;
    }
    void s_circularorbit() override
    {
        if (Body* body = world->getBody(world->selectedId))
            putOnCircularOrbit(*world, *body);
        modified = true;
    }
    void s_draggedvelocity() override
    {
        ++velocityDrags;
        modified = true;
    }

    GLWidget* view;
    std::unique_ptr<World> world = std::make_unique<World>();
    bool running = false;
    /// Set by the commands the view asks for; the test clears it.
    bool modified = false;
    int refreshes = 0;
    /// What the latest refresh would show; the test clears it.
    std::optional<PanelSeen> panel;
    int velocityDrags = 0;
};

/// The distance from `p` to the segment from `a` to `b`, in pixels.
inline double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

/// An empty world with the view centred on the origin, `viewSize` high, grid
/// spacing 1, the camera fixed and nothing selected.
inline void resetScene(World* world, double viewSize)
{
    world->cleanup();
    world->setDefaults();
    world->viewX = 0;
    world->viewY = 0;
    world->viewSize = viewSize;
    world->gridWidth = 1;
    world->trackMode = World::kTrackFixedPoint;
    world->selectedId = 0;
}

/// A body at rest at (x, y) with its vectors hidden, in colour (r, g, b).
inline Body* addBody(World* world, double x, double y, double radius, float r = 1, float g = 0, float b = 0)
{
    Body* body = addBody(*world, Vector(x, y, 0), Vector(), 1.0, radius);
    body->colorR = r;
    body->colorG = g;
    body->colorB = b;
    body->drawVector = false;
    return body;
}

/// A trace segment from `start` to `end` in colour (r, g, b), at the tail.
inline void addTrace(World* world, Vector start, Vector end, float r = 0, float g = 0, float b = 0)
{
    HistorySegment* segment = new HistorySegment();
    segment->start = start;
    segment->end = end;
    segment->colorR = r;
    segment->colorG = g;
    segment->colorB = b;
    world->traces->addNode(new ListNode(segment));
}

/// The head of a view test: one ViewHost of `hostSize` widget pixels shown for
/// the whole run, and an empty scene `sceneHeight` high (resetScene) before
/// each case. A test that sets up more per case declares its own init().
class ViewTest : public GuiTest {
    Q_OBJECT

protected:
    explicit ViewTest(QSize hostSize = QSize(1000, 700), double sceneHeight = 20)
        : hostSize(hostSize), sceneHeight(sceneHeight)
    {
    }

    World* world() const { return window->sceneWorld(); }
    GLWidget* view() const { return window->view; }

    /// One tick of the view's animation, as the window's timer gives it.
    void tick() { QVERIFY(QMetaObject::invokeMethod(view(), "animate")); }
    /// Ticks until the newest future paths are published (a minute at most),
    /// then grabs a frame.
    QImage frameWithNewestPaths()
    {
        QElapsedTimer waited;
        waited.start();
        do {
            tick();
            QTest::qWait(5);
        } while (!view()->futurePaths.published().current && waited.elapsed() < 60000);
        if (!view()->futurePaths.published().current)
            qWarning("the newest paths never arrived");
        return view()->grabFramebuffer();
    }

    std::unique_ptr<ViewHost> window;
    const QSize hostSize;
    const double sceneHeight;

private slots:
    void initTestCase()
    {
        window = std::make_unique<ViewHost>();
        window->resize(hostSize);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(view()->size(), hostSize);
        // A run at another pixel ratio must really have it, or it proves nothing.
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            QCOMPARE(view()->devicePixelRatioF(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
    void init() { resetScene(world(), sceneHeight); }
    void cleanupTestCase() { window.reset(); }
};
