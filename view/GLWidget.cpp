#include "GLWidget.h"

#include "BitmapFont.h"
#include "CameraTracking.h"
#include "MainWindow.h"
#include "SceneMath.h"
#include "World.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <GL/gl.h>

#include <cmath>

GLWidget::GLWidget(QWidget* parent) : QOpenGLWidget(parent)
{
    lastMousePos = QPoint(0, 0);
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
    doneCurrent();
}

void GLWidget::setParentWindow(MainWindow* window)
{
    parentWindow = window;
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

    circleList = glGenLists(1);
    glNewList(circleList, GL_COMPILE);
    for (int i = 0; i <= 360; ++i) {
        const float turn = static_cast<float>(i) / 360.0f * 2.0f;
        const float angle = static_cast<float>(turn * 3.14159265);
        glVertex3f(cosf(angle), sinf(angle), 0);
    }
    glEndList();
}

void GLWidget::setupViewport(int w, int h)
{
    // A collapsed widget has no aspect ratio; its frames are skipped.
    if (h <= 0 || !parentWindow || !parentWindow->world)
        return;
    const World* world = parentWindow->world;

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
    if (height() <= 0 || width() <= 0 || !parentWindow || !parentWindow->world) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    setupViewport(width(), height());
    glMatrixMode(GL_MODELVIEW);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    // View values a file can hold (zero, infinite, NaN sizes) leave nothing
    // sensible to project; the frame stays blank until they change.
    if (!isProjectable(VisibleRect{visibleLeft, visibleRight, visibleBottom, visibleTop}))
        return;
    renderScene(GL_RENDER);
}

void GLWidget::renderScene(unsigned long mode)
{
    World* world = parentWindow->world;
    world->gridWidth = flooredGridWidth(world->gridWidth, world->viewSize);

    const double g = world->gridWidth;
    const float left = visibleLeft, right = visibleRight;
    const float bottom = visibleBottom, top = visibleTop;
    glDisable(GL_LINE_SMOOTH);
    glEnable(GL_LINE_STIPPLE);
    for (float x : gridLinePositions(left, right, g)) {
        glBegin(GL_LINES);
        glColor4f(0.75f, 0.75f, 0.75f, 1.0f);
        glVertex3f(x, bottom, 0);
        glVertex3f(x, top, 0);
        glEnd();
    }
    for (float y : gridLinePositions(bottom, top, g)) {
        glBegin(GL_LINES);
        glColor4f(0.75f, 0.75f, 0.75f, 1.0f);
        glVertex3f(left, y, 0);
        glVertex3f(right, y, 0);
        glEnd();
    }
    glDisable(GL_LINE_STIPPLE);
    glEnable(GL_LINE_SMOOTH);

    if (world->traces)
        traceBatch.draw(*world->traces);

    if (!world->bodies)
        return;
    for (const ListNode* node = world->bodies->getHead(); node; node = node->next) {
        Body* body = bodyOf(node);
        if (mode == GL_SELECT)
            glLoadName(static_cast<GLuint>(body->id));
        const float r = body->colorR, gr = body->colorG, b = body->colorB;
        const Vector& p = body->position;
        const float px = static_cast<float>(p.x);
        const float py = static_cast<float>(p.y);
        const float pz = static_cast<float>(p.z);

        if (body->radius > 0) {
            const float radius = static_cast<float>(body->radius);
            glPushMatrix();
            glTranslatef(px, py, pz);
            glPushMatrix();
            glScalef(radius, radius, radius);
            glColor4f(r, gr, b, 0.5f);
            glBegin(GL_POLYGON);
            glCallList(circleList);
            glEnd();
            glColor4f(r, gr, b, 1.0f);
            glLineWidth(3);
            glBegin(GL_LINE_STRIP);
            glCallList(circleList);
            glEnd();
            glLineWidth(1);
            glPopMatrix();
            glPopMatrix();
        }

        glPointSize(5);
        glBegin(GL_POINTS);
        glColor4f(r, gr, b, 1.0f);
        glVertex3f(px, py, pz);
        glEnd();

        if (body->drawVector) {
            const Vector v = p + body->velocity;
            const Vector a = p + body->acceleration;
            glLineWidth(3);
            glColor4f(r, gr, b, 1.0f);
            glBegin(GL_LINES);
            glVertex3f(px, py, pz);
            glVertex3f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
            glEnd();
            glEnable(GL_LINE_STIPPLE);
            glBegin(GL_LINES);
            glVertex3f(px, py, pz);
            glVertex3f(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z));
            glEnd();
            glDisable(GL_LINE_STIPPLE);
            glLineWidth(1);
        }

        if (body->id == world->selectedId) {
            glDisable(GL_LINE_SMOOTH);
            glBegin(GL_LINES);
            glColor4f(r, gr, b, 1.0f);
            glVertex3f(left, py, 0);
            glVertex3f(right, py, 0);
            glVertex3f(px, bottom, 0);
            glVertex3f(px, top, 0);
            glEnd();
            glEnable(GL_LINE_SMOOTH);
        }

        glColor4f(0, 0, 0, 1);
        renderBitmapString(px, py, pz, body->name);
    }
}

void GLWidget::animate()
{
    if (!parentWindow || !parentWindow->world)
        return;
    trackCamera(*parentWindow->world);
    // repaint() rather than update(): the frame is drawn now, not at the next idle moment.
    repaint();
}

void renderBitmapString(float x, float y, float z, char* text)
{
    glRasterPos3f(x, y, z);
    labelFont().draw(text);
}
