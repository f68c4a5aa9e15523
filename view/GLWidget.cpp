// Before any header: Qt's own include of gl.h must already declare the buffer calls.
#define GL_GLEXT_PROTOTYPES
#include "GLWidget.h"

#include "BitmapFont.h"
#include "BodyStyle.h"
#include "Camera.h"
#include "SceneSurface.h"
#include "SceneFingerprint.h"
#include "SceneMath.h"
#include "SceneWindow.h"
#include "World.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QResizeEvent>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>

GLWidget::GLWidget(QWidget* parent)
    : QWidget(parent), bodyBatches(labelFont(), unitCircle),
      // New paths arrive on the worker's thread; the view looks at them on its own.
      futurePaths([this] { QMetaObject::invokeMethod(this, [this] { animate(); }, Qt::QueuedConnection); })
{
    surface = new SceneSurface(this);
    sceneContainer = QWidget::createWindowContainer(surface, this);
    // Input reaches this widget from the scene window, not through the container.
    sceneContainer->setAttribute(Qt::WA_TransparentForMouseEvents);
    sceneContainer->setFocusPolicy(Qt::NoFocus);
    // A click on the scene takes the keyboard from the panel's fields, whose
    // keys would otherwise edit a value the user is not looking at.
    setFocusPolicy(Qt::ClickFocus);
    lastMousePos = QPoint(0, 0);
    for (int i = 0; i <= 360; ++i) {
        const float turn = static_cast<float>(i) / 360.0f * 2.0f;
        const float angle = static_cast<float>(turn * 3.14159265);
        unitCircle.insert(unitCircle.end(), {cosf(angle), sinf(angle), 0});
    }
    redrawTimer.setSingleShot(false);
    connect(&redrawTimer, &QTimer::timeout, this, &GLWidget::animate);
    redrawTimer.start(33);
    setAutoFillBackground(false);
}

GLWidget::~GLWidget()
{
    if (circleList == 0)
        return;
    makeCurrent();
    glDeleteLists(circleList, 1);
    bodyBatches.releaseGL();
    gridPicture.release();
    pickTarget.reset();
    doneCurrent();
}

void GLWidget::makeCurrent()
{
    if (surface->isValid())
        surface->makeCurrent();
}

void GLWidget::doneCurrent()
{
    if (surface->isValid())
        surface->doneCurrent();
}

bool GLWidget::isValid() const
{
    return surface->isValid();
}

unsigned int GLWidget::defaultFramebufferObject() const
{
    return surface->defaultFramebufferObject();
}

QImage GLWidget::grabFramebuffer()
{
    if (surface->isValid()) {
        // Drawn into the back buffer and read from there, not swapped: what
        // the screen shows stays as it is.
        surface->makeCurrent();
        paintGL();
        return surface->grabFramebuffer();
    }
    // A view never shown has no window to draw in: the frame is drawn in a
    // context of its own, which goes with everything made in it.
    QOffscreenSurface offscreen;
    offscreen.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&offscreen))
        return QImage();
    const qreal ratio = devicePixelRatioF();
    QImage image;
    {
        QOpenGLFramebufferObject target(size() * ratio, QOpenGLFramebufferObject::CombinedDepthStencil);
        target.bind();
        initializeGL();
        resizeGL(width(), height());
        paintGL();
        image = target.toImage();
        glDeleteLists(circleList, 1);
        circleList = 0;
        bodyBatches.releaseGL();
        gridPicture.release();
        pickTarget.reset();
        target.release();
    }
    context.doneCurrent();
    image.setDevicePixelRatio(ratio);
    return image;
}

void GLWidget::repaint()
{
    if (!surface->isExposed() || !surface->isValid())
        return;
    surface->makeCurrent();
    paintGL();
    surface->context()->swapBuffers(surface);
}

void GLWidget::update()
{
    surface->update();
}

QWindow* GLWidget::sceneSurface() const
{
    return surface;
}

void GLWidget::resizeEvent(QResizeEvent* event)
{
    sceneContainer->setGeometry(QRect(QPoint(0, 0), event->size()));
}

void GLWidget::setParentWindow(SceneWindow* window)
{
    parentWindow = window;
}

World* GLWidget::shownWorld() const
{
    return parentWindow ? parentWindow->sceneWorld() : nullptr;
}

void GLWidget::initializeGL()
{
    glEnable(GL_BLEND);
    // The frame lives in a framebuffer object whose alpha reaches Qt's own
    // composition and grabs, so it stays opaque: colours blend as usual, alpha
    // keeps the background's 1.
    QOpenGLContext::currentContext()->functions()->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glClearColor(1, 1, 1, 1);
    glLineStipple(1, 0xAAAA);

    // A new context (the widget moved to another window) has none of the old
    // one's objects; deleting their names here could hit Qt's own.
    bodyBatches.forgetGL();
    gridPicture.forget();
    pickTarget.reset();
    circleList = glGenLists(1);
    glNewList(circleList, GL_COMPILE);
    for (size_t i = 0; i < unitCircle.size(); i += 3)
        glVertex3f(unitCircle[i], unitCircle[i + 1], unitCircle[i + 2]);
    glEndList();
}

void GLWidget::setupViewport(int w, int h)
{
    // A collapsed widget has no aspect ratio; its frames are skipped.
    const World* world = shownWorld();
    if (h <= 0 || !world)
        return;

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const qreal ratio = devicePixelRatioF();
    glViewport(0, 0, qRound(w * ratio), qRound(h * ratio));

    const VisibleRect rect = visibleRectFor(world->viewSize, world->viewX, world->viewY, w, h);
    visibleLeft = rect.left;
    visibleRight = rect.right;
    visibleBottom = rect.bottom;
    visibleTop = rect.top;
    zNear = -1;
    zFar = 1;
    if (isProjectable(rect))
        glOrtho(visibleLeft, visibleRight, visibleBottom, visibleTop, zNear, zFar);
    glMatrixMode(GL_MODELVIEW);
}

void GLWidget::resizeGL(int w, int h)
{
    setupViewport(w, h);
    viewportWidth = w;
    viewportHeight = h;
}

void GLWidget::paintGL()
{
    if (drawFrame())
        frameRate.frameDrawn();
}

void GLWidget::paintUncovered()
{
    // The window system asks again for what is already shown when a window
    // that covered the view goes away: drawn, but no new frame.
    const bool unchanged = frameShown && shownWorld() && currentFingerprint() == shownFingerprint;
    if (drawFrame() && !unchanged)
        frameRate.frameDrawn();
}

bool GLWidget::drawFrame()
{
    // Nothing is depth tested, so only the colours are cleared: software GL
    // would otherwise write the whole depth buffer every frame for nothing.
    if (height() <= 0 || width() <= 0 || !shownWorld()) {
        glClear(GL_COLOR_BUFFER_BIT);
        return false;
    }
    setupViewport(width(), height());
    frame.follow(*shownWorld());
    lagrangeMarks.follow(*shownWorld(), frame.frameBodies(), frame.motion());
    glMatrixMode(GL_MODELVIEW);
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    // View values a file can hold (zero, infinite, NaN sizes) leave nothing
    // sensible to project; the frame stays blank until they change.
    if (isProjectable(VisibleRect{visibleLeft, visibleRight, visibleBottom, visibleTop}))
        renderScene(GL_RENDER);
    // Taken after drawing: the frame may have raised the grid width.
    shownFingerprint = currentFingerprint();
    frameShown = true;
    return true;
}

void GLWidget::renderScene(unsigned long mode)
{
    World* world = shownWorld();
    world->gridWidth = flooredGridWidth(world->gridWidth, world->viewSize);
    // The frame's usual state, which BodyStyle::end puts back after a part.
    glEnable(GL_LINE_SMOOTH);
    drawGrid();
    drawTraces();
    // Under the bodies; a click on a path alone picks nothing, so picking skips them.
    if (mode != GL_SELECT && viewportHeight > 0) {
        const double pixelSize = world->viewSize / viewportHeight;
        // Future paths come in the frame's own axes; what else is drawn here
        // goes where the frame puts the world now. Traces and bodies place
        // themselves (a piece by the frame of its own moment).
        glPushMatrix();
        frame.multiplyAxesMatrix();
        futurePaths.draw(circleList, pixelSize, frame.frameBodies());
        glPopMatrix();
        glPushMatrix();
        frame.multiplyMatrix();
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        VisibleRect visible{visibleLeft, visibleRight, visibleBottom, visibleTop};
        int pixelHeight = viewport[3];
        if (frame.moving()) {
            // The world's square about the view that holds it however the
            // frame has turned it, at the view's own pixel size.
            const double wide = static_cast<double>(visibleRight) - visibleLeft;
            const double high = static_cast<double>(visibleTop) - visibleBottom;
            const Vector centre = frame.toWorld().apply(
                Vector(visibleLeft + wide / 2, visibleBottom + high / 2, 0.0));
            const double half = std::hypot(wide, high) / 2;
            visible = VisibleRect{static_cast<float>(centre.x - half), static_cast<float>(centre.x + half),
                                  static_cast<float>(centre.y - half), static_cast<float>(centre.y + half)};
            pixelHeight = static_cast<int>(std::lround(pixelHeight * 2 * half / high));
        }
        orbits.draw(*world, visible, pixelHeight, labelFont(devicePixelRatioF()), drawFullCircles);
        glPopMatrix();
        lagrangeMarks.draw(pixelSize, frame.toPlane(), labelFont(devicePixelRatioF()));
    }
    if (!world->bodies)
        return;
    if (mode == GL_SELECT || drawBodiesOneByOneAlways)
        drawBodiesOneByOne(mode);
    else
        drawBodies();
}

void GLWidget::drawGrid()
{
    const World* world = shownWorld();
    GridPicture::Key key;
    key.left = visibleLeft;
    key.right = visibleRight;
    key.bottom = visibleBottom;
    key.top = visibleTop;
    key.spacing = world->gridWidth;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    key.pixelWidth = viewport[2];
    key.pixelHeight = viewport[3];
    gridColumns.clear();
    gridRows.clear();
    for (float x : gridLinePositions(key.left, key.right, key.spacing))
        if (const int column = gridLinePixel(x, key.left, key.right, key.pixelWidth); column >= 0)
            gridColumns.push_back(column);
    for (float y : gridLinePositions(key.bottom, key.top, key.spacing))
        if (const int row = gridLinePixel(y, key.bottom, key.top, key.pixelHeight); row >= 0)
            gridRows.push_back(row);
    gridPicture.draw(key, gridColumns, gridRows);
}

void GLWidget::drawTraces()
{
    const World* world = shownWorld();
    if (!world->traces)
        return;
    if (!frame.moving()) {
        traceBatch.draw(*world->traces);
        return;
    }
    FramePoses poses(world->moments, frame.frameBodies(), frame.anchorPose());
    traceBatch.draw(*world->traces, poses);
}

void GLWidget::drawBodies()
{
    const World* world = shownWorld();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    BodyBatches::View view;
    view.left = visibleLeft;
    view.right = visibleRight;
    view.bottom = visibleBottom;
    view.top = visibleTop;
    view.pixelWidth = viewport[2];
    view.pixelHeight = viewport[3];
    view.selectedId = world->selectedId;
    view.fullCircles = drawFullCircles;
    view.labels = labels;
    view.toPlane = frame.toPlane();
    view.motion = frame.motion();
    bodyBatches.useFont(labelFont(devicePixelRatioF()));
    bodyBatches.build(*world->bodies, view);
    bodyBatches.draw();
}

void GLWidget::drawBodiesOneByOne(unsigned long mode)
{
    drawBodiesOneByOne(mode, false);
}

void GLWidget::drawBodiesOneByOne(unsigned long mode, bool inIdColours)
{
    using namespace BodyStyle;
    const World* world = shownWorld();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A world of many bodies is drawn in the last frame's less detail, and a
    // pick draws only the bodies that may reach its pixels.
    const int bodyCount = world->bodies->getElements();
    const bool many = bodyCount > kFewBodies;
    const double pixelsPerUnitX = viewport[2] / (static_cast<double>(visibleRight) - visibleLeft);
    const double pixelsPerUnitY = viewport[3] / (static_cast<double>(visibleTop) - visibleBottom);
    unsigned index = 0;
    for (const ListNode* node = world->bodies->getHead(); node; node = node->next) {
        const Body* body = bodyOf(node);
        ++index;
        bool asPoint = false, labelled = true;
        if (many) {
            const Vector at = frame.toPlane().apply(body->position);
            const double sx = (at.x - visibleLeft) * pixelsPerUnitX;
            const double sy = (at.y - visibleBottom) * pixelsPerUnitY;
            const double radiusPixels = body->radius * std::abs(pixelsPerUnitY);
            labelled = body->id == world->selectedId || bodyBatches.labelShown(body->id);
            if (pickArea && !mayReach(*body, sx, sy, radiusPixels, labelled, *pickArea, world->selectedId,
                                        devicePixelRatioF()))
                continue;
            asPoint = drawsAsPoint(*body, radiusPixels, bodyCount, world->selectedId);
        }
        if (mode == GL_SELECT)
            glLoadName(static_cast<GLuint>(body->id));
        const DrawnBody drawn = drawnBody(*body, frame.toPlane(), frame.motion());
        const Vector& p = drawn.position;
        const float px = static_cast<float>(p.x);
        const float py = static_cast<float>(p.y);
        const float pz = static_cast<float>(p.z);
        const Vector ends[2] = {drawn.velocityEnd, drawn.accelerationEnd};
        for (int part = 0; part < PartCount; ++part) {
            const Part what = static_cast<Part>(part);
            if (!draws(*body, what, world->selectedId, labels, asPoint) || (what == Label && !labelled))
                continue;
            if (inIdColours) {
                glColor4ub(static_cast<GLubyte>(index >> 16), static_cast<GLubyte>(index >> 8),
                           static_cast<GLubyte>(index), 255);
            } else {
                float rgba[4];
                colour(*body, what, rgba);
                glColor4fv(rgba);
            }
            begin(what);
            switch (what) {
            case Disc:
            case Outline: {
                const float radius = static_cast<float>(body->radius);
                glPushMatrix();
                glTranslatef(px, py, pz);
                glPushMatrix();
                glScalef(radius, radius, radius);
                const int step = drawFullCircles ? 1 : discStep(body->radius, visibleBottom, visibleTop, viewport[3]);
                glBegin(what == Disc ? GL_POLYGON : GL_LINE_STRIP);
                if (step == 1) {
                    glCallList(circleList);
                } else {
                    for (int i = 0, n = circleVertexCount(step); i < n; ++i)
                        glVertex3fv(&unitCircle[static_cast<size_t>(i) * step * 3]);
                }
                glEnd();
                glPopMatrix();
                glPopMatrix();
                break;
            }
            case Dot:
            case Point:
                glBegin(GL_POINTS);
                glVertex3f(px, py, pz);
                glEnd();
                break;
            case Velocity:
            case Acceleration: {
                const Vector& e = ends[what == Velocity ? 0 : 1];
                glBegin(GL_LINES);
                glVertex3f(px, py, pz);
                glVertex3f(static_cast<float>(e.x), static_cast<float>(e.y), static_cast<float>(e.z));
                glEnd();
                break;
            }
            case CrossHair:
                glBegin(GL_LINES);
                glVertex3f(visibleLeft, py, 0);
                glVertex3f(visibleRight, py, 0);
                glVertex3f(px, visibleBottom, 0);
                glVertex3f(px, visibleTop, 0);
                glEnd();
                break;
            default:
                renderBitmapString(px, py, pz, const_cast<char*>(body->name), labelFont(devicePixelRatioF()));
                break;
            }
            end(what);
        }
    }
    glColor4f(0, 0, 0, 1);
}

std::uint64_t GLWidget::currentFingerprint()
{
    return frameFingerprint(sceneWatch.look(*shownWorld()).frame);
}

std::uint64_t GLWidget::frameFingerprint(std::uint64_t worldFingerprint) const
{
    std::uint64_t h = worldFingerprint;
    // The widget's size and pixel ratio shape the frame as well, and so do the
    // future paths, which arrive on their own, and the orbit's layer.
    const qreal ratio = devicePixelRatioF();
    for (long long v : {static_cast<long long>(width()), static_cast<long long>(height()),
                        static_cast<long long>(ratio * 1000), static_cast<long long>(labels),
                        static_cast<long long>(futurePaths.fingerprint()),
                        static_cast<long long>(shownWorld()->frame),
                        static_cast<long long>(frame.fingerprint()),
                        static_cast<long long>(orbits.fingerprint(*shownWorld()))})
        h = (h ^ static_cast<std::uint64_t>(v)) * 1099511628211ull;
    return h;
}

void GLWidget::animate()
{
    World* world = shownWorld();
    if (!world)
        return;
    trackCamera(*world);
    const SceneFingerprint::Seen seen = sceneWatch.look(*world);
    const bool running = parentWindow->clockRunning();
    futurePaths.follow(*world, running, seen.inputs);
    // The orbit's watch looks for the selected body and its primary through
    // the whole world: only worth it when the world or the clock changed.
    if (seen.inputs != orbitsFollowed || running != orbitsFollowedRunning) {
        orbits.follow(*world, running);
        orbitsFollowed = seen.inputs;
        orbitsFollowedRunning = running;
    }
    // An unchanged picture is not drawn again: an idle view costs nothing.
    if (frameShown && frameFingerprint(seen.frame) == shownFingerprint)
        return;
    // repaint() rather than update(): the frame is drawn now, not at the next idle moment.
    repaint();
}

void renderBitmapString(float x, float y, float z, char* text, const BitmapFont& font)
{
    glRasterPos3f(x, y, z);
    font.draw(BodyStyle::labelText(text));
}
