#include "GLWidget.h"

#include "Camera.h"
#include "CircularOrbit.h"
#include "SceneMath.h"
#include "SceneWindow.h"
#include "World.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include <cmath>

void GLWidget::mousePressEvent(QMouseEvent* event)
{
    // The press comes from the scene's own window, past Qt's click focus.
    setFocus(Qt::MouseFocusReason);
    lastMousePos = event->position().toPoint();
    handleSelection(lastMousePos.x(), lastMousePos.y());
    if (event->button() != Qt::LeftButton || drag == Drag::Velocity)
        return;
    drag = Drag::PanOrZoom;
    if (!(event->modifiers() & Qt::ControlModifier))
        return;
    // A Ctrl drag sets a velocity or does nothing; it never pans.
    drag = Drag::Nothing;
    const World* world = shownWorld();
    const Body* body = world ? world->getBody(world->selectedId) : nullptr;
    if (!body || parentWindow->clockRunning())
        return;
    drag = Drag::Velocity;
    velocityDragId = body->id;
    velocityBeforeDrag = body->velocity;
    // The frame moves as it did at the press while its own body is dragged.
    frame.holdMotion(true);
    if (frame.moving())
        emit velocityDragNote(velocityDragNoteFor(*world, frame.frameBodies()));
    // Escape must reach the drag wherever the keyboard focus is.
    qApp->installEventFilter(this);
    parentWindow->s_updatecontrols();
}

void GLWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const float dx = static_cast<float>(pos.x() - lastMousePos.x());
    const float dy = static_cast<float>(pos.y() - lastMousePos.y());
    lastMousePos = pos;
    World* world = shownWorld();
    if (!world || !(event->buttons() & Qt::LeftButton) || drag == Drag::Nothing)
        return;
    if (drag == Drag::Velocity) {
        Body* body = world->getBody(velocityDragId);
        if (!body || parentWindow->clockRunning())
            return;
        // The velocity line runs from the centre to where the body is one time
        // unit later: the drag puts its end under the pointer.
        const VisibleRect visible{visibleLeft, visibleRight, visibleBottom, visibleTop};
        const PlanePoint p = pointUnderPixel(visible, static_cast<float>(pos.x()), static_cast<float>(pos.y()),
                                             viewportWidth, viewportHeight);
        // In a moving frame the line shows the velocity relative to it.
        const Vector end = frame.toWorld().apply(Vector(p.x, p.y, 0.0));
        const Vector relative(end.x - body->position.x, end.y - body->position.y, 0.0);
        body->velocity = frame.moving() ? frame.motion().velocityAt(body->position) + relative : relative;
        parentWindow->s_updatecontrols();
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier) {
        world->viewSize = zoomedViewSize(world->viewSize, dx, dy, viewportWidth, viewportHeight);
    } else {
        const ViewCentre centre = pannedCentre(world->viewX, world->viewY, world->viewSize, dx, dy, viewportWidth, viewportHeight);
        world->viewX = centre.x;
        world->viewY = centre.y;
    }
}

void GLWidget::wheelEvent(QWheelEvent* event)
{
    World* world = shownWorld();
    // While tracking moves the camera, the next frame would undo the zoom.
    if (!world || cameraFollows(*world) || viewportWidth <= 0 || viewportHeight <= 0) {
        event->ignore();
        return;
    }
    event->accept();
    // A notch is 120; touchpads send less at a time, and add up to notches.
    wheelTurn += event->angleDelta().y();
    const int notches = wheelTurn / 120;
    if (notches == 0)
        return;
    wheelTurn -= notches * 120;
    const QPointF at = event->position();
    const ViewPoint p = worldPointUnderPixel(world->viewX, world->viewY, world->viewSize, at.x(), at.y(),
                                             viewportWidth, viewportHeight);
    // Turning away from the user zooms in, as Zoom In does.
    zoomAbout(*world, std::pow(kZoomStep, -notches), p.x, p.y);
    parentWindow->s_updatecontrols();
}

void GLWidget::mouseReleaseEvent(QMouseEvent* event)
{
    lastMousePos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        const bool settingVelocity = drag == Drag::Velocity;
        drag = Drag::PanOrZoom;
        if (settingVelocity) {
            endVelocityDrag();
            const World* world = shownWorld();
            const Body* body = world ? world->getBody(velocityDragId) : nullptr;
            if (body && (body->velocity.x != velocityBeforeDrag.x || body->velocity.y != velocityBeforeDrag.y)) {
                parentWindow->s_draggedvelocity();
                return;
            }
        }
    }
    if (parentWindow)
        parentWindow->s_updatecontrols();
}

void GLWidget::endVelocityDrag()
{
    qApp->removeEventFilter(this);
    frame.holdMotion(false);
    emit velocityDragNote(QString());
}

QString velocityDragNoteFor(const World& world, const FrameBodies& bodies)
{
    if (bodies.frame == Frame::Rotating)
        return QStringLiteral("Velocity relative to the rotating frame");
    const Body* body = world.getBody(bodies.bodyId);
    return QStringLiteral("Velocity relative to %1").arg(QString::fromUtf8(body ? body->name : ""));
}

bool GLWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (drag != Drag::Velocity || event->type() != QEvent::KeyPress
        || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
        return QWidget::eventFilter(watched, event);
    drag = Drag::Nothing;
    endVelocityDrag();
    World* world = shownWorld();
    if (Body* body = world ? world->getBody(velocityDragId) : nullptr)
        body->velocity = velocityBeforeDrag;
    parentWindow->s_updatecontrols();
    return true;
}

void GLWidget::contextMenuEvent(QContextMenuEvent* event)
{
    const World* shown = shownWorld();
    if (!shown)
        return;
    const QPoint at = event->pos();
    // Where the user clicked, in the world as the frame drew it: the menu's
    // own frames may draw from another once the click has changed the selection.
    const PlaneMap clickedToWorld = frame.toWorld();
    QMenu menu;
    QAction* createAction = menu.addAction("Create new object");
    createAction->setEnabled(!parentWindow->clockRunning());

    handleSelection(at.x(), at.y());
    QAction* deleteAction = nullptr;
    if (const Body* body = shown->getBody(shown->selectedId)) {
        // An '&' in a name is shown, not taken for a shortcut mark.
        const QString name = QString::fromUtf8(body->name).replace('&', "&&");
        deleteAction = menu.addAction(QStringLiteral("Delete %1").arg(name));
        deleteAction->setEnabled(!parentWindow->clockRunning());
    }
    QAction* orbitAction = nullptr;
    QAction* orbitByNumbersAction = nullptr;
    if (const Body* body = shown->getBody(shown->selectedId)) {
        const CircularOrbit orbit = circularOrbitFor(*shown, *body);
        if (orbit.primary) {
            const QString name = QString::fromUtf8(orbit.primary->name).replace('&', "&&");
            orbitAction = menu.addAction(QStringLiteral("Circular orbit around %1").arg(name));
            orbitAction->setEnabled(!parentWindow->clockRunning() && orbit.possible);
            // The dialog tells which orbits it cannot make.
            orbitByNumbersAction = menu.addAction(QStringLiteral("Orbit around %1...").arg(name));
            orbitByNumbersAction->setEnabled(!parentWindow->clockRunning() && orbit.possible);
        }
    }

    const QPointer<GLWidget> self(this);
    QAction* chosen = menu.exec(event->globalPos());
    // The menu ran the event loop; the window may have gone meanwhile.
    World* world = self ? shownWorld() : nullptr;
    if (!world)
        return;
    if (chosen && chosen == createAction) {
        parentWindow->s_newbody();
        if (Body* body = world->getBody(world->selectedId)) {
            const VisibleRect visible{visibleLeft, visibleRight, visibleBottom, visibleTop};
            const PlanePoint p = pointUnderPixel(visible, static_cast<float>(at.x()), static_cast<float>(at.y()),
                                                 viewportWidth, viewportHeight);
            const Vector placed = clickedToWorld.apply(Vector(p.x, p.y, 0.0));
            body->position.x = placed.x;
            body->position.y = placed.y;
            parentWindow->s_placednewbody();
        }
    } else if (chosen && chosen == deleteAction) {
        parentWindow->s_deletebody();
    } else if (chosen && chosen == orbitAction) {
        parentWindow->s_circularorbit();
    } else if (chosen && chosen == orbitByNumbersAction) {
        parentWindow->s_orbitaround();
    }
    parentWindow->s_updatecontrols();
}
