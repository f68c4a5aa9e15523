#pragma once
// What the scene view's tests share: a window that holds the view alone, the
// scene every test starts from, and builders of bodies and trace segments.

#include "BodyBuilder.h"
#include "CircularOrbit.h"
#include "GLWidget.h"
#include "SceneWindow.h"
#include "World.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

/// A top-level widget with the view as its only content and a World of its
/// own: the view's window, without the program's. It answers the view's
/// requests on that World as the main window's commands do, and counts the
/// panel refreshes it is asked for.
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
    void s_updatecontrols() override { ++refreshes; }
    void s_newbody() override { world->selectedId = world->createBody()->id; }
    void s_deletebody() override
    {
        if (Body* body = world->getBody(world->selectedId))
            body->alive = false;
        world->selectedId = 0;
        world->deleteBodies();
    }
    void s_circularorbit() override
    {
        if (Body* body = world->getBody(world->selectedId))
            putOnCircularOrbit(*world, *body);
    }
    void s_draggedvelocity() override { ++velocityDrags; }

    GLWidget* view;
    std::unique_ptr<World> world = std::make_unique<World>();
    bool running = false;
    int refreshes = 0;
    int velocityDrags = 0;
};

/// A ViewHost of 1000 x 700 pixels, shown on the display; null when the
/// display did not show it.
inline std::unique_ptr<ViewHost> shownViewHost()
{
    auto host = std::make_unique<ViewHost>();
    host->resize(1000, 700);
    host->show();
    if (!QTest::qWaitForWindowExposed(host.get()))
        return nullptr;
    return host;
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
