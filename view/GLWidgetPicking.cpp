#include "GLWidget.h"

#include "MainWindow.h"
#include "SceneMath.h"
#include "World.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

/// Room for 128 hit records of one name each; a pick under more than that
/// many bodies overflows and finds none.
constexpr int kSelectBufferWords = 512;

/// The top name of the last of `hits` records in `buffer`, 0 for none. A
/// record is: name count, minimum depth, maximum depth, the names.
GLuint lastHitName(const GLuint* buffer, GLint hits)
{
    GLuint name = 0;
    long at = 0;
    for (GLint i = 0; i < hits; ++i) {
        if (at + 3 > kSelectBufferWords)
            break;
        const long count = buffer[at];
        if (at + 3 + count > kSelectBufferWords)
            break;
        if (count > 0)
            name = buffer[at + 3 + count - 1];
        at += 3 + count;
    }
    return name;
}

} // namespace

void GLWidget::handleSelection(int x, int y)
{
    if (!parentWindow || !parentWindow->world)
        return;
    int found = 0;
    // Without a frame there is no projection to pick against, and nothing shown.
    const bool framed = isValid() && frameShown && viewportWidth > 0 && viewportHeight > 0
        && isProjectable(VisibleRect{visibleLeft, visibleRight, visibleBottom, visibleTop});
    if (framed) {
        // Mouse events arrive outside paintGL, when the context need not be current.
        makeCurrent();
        found = pickBodyAt(x, y);
        doneCurrent();
    }
    parentWindow->world->selectedId = found;
}

int GLWidget::pickBodyAt(int x, int y)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLuint buffer[kSelectBufferWords];
    glSelectBuffer(kSelectBufferWords, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The viewport counts device pixels, the pointer widget pixels: the pick
    // region is the one widget pixel at the pointer, whatever the screen's
    // pixel ratio, so a click finds the same body on every screen.
    const double ratio = devicePixelRatioF();
    gluPickMatrix(x * ratio, viewport[3] - y * ratio, ratio, ratio, viewport);
    glOrtho(visibleLeft, visibleRight, visibleBottom, visibleTop, zNear, zFar);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    renderScene(GL_SELECT);

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glFlush();
    // Records come in drawing order, so the last is the body painted on top;
    // an overflowed buffer reports a negative count and finds nothing.
    const GLint hits = glRenderMode(GL_RENDER);
    return static_cast<int>(lastHitName(buffer, hits));
}
