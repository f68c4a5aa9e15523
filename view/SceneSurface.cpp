/*
 * Lends a GLWidget a native window: the GL callbacks call straight into the view, and mouse, wheel
 * and key events are delivered to it at once. Other events stay with QOpenGLWindow.
 */
#include "SceneSurface.h"

#include "GLWidget.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>

SceneSurface::SceneSurface(GLWidget* view) : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate), view(view)
{
    setFlag(Qt::WindowDoesNotAcceptFocus);
}

void SceneSurface::initializeGL()
{
    view->initializeGL();
}

void SceneSurface::resizeGL(int w, int h)
{
    view->resizeGL(w, h);
}

void SceneSurface::paintGL()
{
    view->paintUncovered();
}

bool SceneSurface::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // A widget sees moves only while a button is held unless it tracks the mouse.
        if (event->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton
            && !view->hasMouseTracking())
            return true;
        // sendEvent() returns after the view has handled the event and doesn't take ownership, so
        // the press can still be read below.
        QCoreApplication::sendEvent(view, event);
        // Widgets get their context menu on the right button's press.
        if (event->type() == QEvent::MouseButtonPress) {
            const QMouseEvent* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::RightButton) {
                // Built on the stack, which synchronous delivery allows. It follows the press, so
                // the view has already dealt with that when the menu request arrives.
                QContextMenuEvent menu(QContextMenuEvent::Mouse, press->position().toPoint(),
                                       press->globalPosition().toPoint(), press->modifiers());
                QCoreApplication::sendEvent(view, &menu);
            }
        }
        // Reported as handled even if the view ignored it, so the base class doesn't process it as
        // well.
        return true;
    }
    default:
        return QOpenGLWindow::event(event);
    }
}
