#include "GLWidget.h"

#include "NearestBody.h"
#include "SceneMath.h"
#include "World.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

/// The least alpha (an antialiased edge's coverage) at which a part changes a
/// pixel of the frame: below half a step of an 8-bit channel nothing shows.
constexpr float kLeastShowingCoverage = 0.5f / 255;

} // namespace

void GLWidget::handleSelection(int x, int y)
{
    World* world = shownWorld();
    if (!world)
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
        // A click beside a small or moving body still means it.
        if (found == 0)
            found = nearestDrawnBody(*world, VisibleRect{visibleLeft, visibleRight, visibleBottom, visibleTop},
                                     viewportWidth, viewportHeight, x, y, kForgivingClickPixels, frame.toPlane());
    }
    world->selectedId = found;
}

int GLWidget::pickBodyAt(int x, int y)
{
    const World* world = shownWorld();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The device pixels that make up the widget pixel the pointer is on, in
    // GL's bottom-up rows, cut to the viewport.
    const double ratio = devicePixelRatioF();
    const int x0 = std::max(0, static_cast<int>(std::floor(x * ratio)));
    const int x1 = std::min(viewport[2], static_cast<int>(std::ceil((x + 1) * ratio)));
    const int y0 = std::max(0, viewport[3] - static_cast<int>(std::ceil((y + 1) * ratio)));
    const int y1 = std::min(viewport[3], viewport[3] - static_cast<int>(std::floor(y * ratio)));
    if (x0 >= x1 || y0 >= y1 || !world || !world->bodies)
        return 0;

    // The bodies drawn again as the frame draws them, pixel for pixel, each in
    // a colour that names it, into a target of the frame's size of which only
    // the pointer's pixels are touched: a click finds the body whose drawing
    // shows there, whatever its parts' widths and sizes.
    GLint drawingInto = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawingInto);
    const QSize size(viewport[2], viewport[3]);
    if (!pickTarget || pickTarget->size() != size)
        pickTarget = std::make_unique<QOpenGLFramebufferObject>(size);
    pickTarget->bind();
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    // Antialiasing leaves a fringe's coverage in alpha; coverage this small
    // changes no 8-bit channel of the frame, so that pixel does not show the body.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, kLeastShowingCoverage);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    pickArea = BodyStyle::PixelBox{static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1),
                                   static_cast<double>(y1)};
    drawBodiesOneByOne(GL_RENDER, true);
    pickArea.reset();
    glPopMatrix();
    std::vector<GLubyte> rgba(static_cast<size_t>(x1 - x0) * (y1 - y0) * 4);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPopClientAttrib();
    glPopAttrib();
    QOpenGLContext::currentContext()->functions()->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawingInto));

    // Bodies are drawn in list order, so the highest number among the pixels
    // is the body painted on top of all the others there.
    unsigned index = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        index = std::max(index, (static_cast<unsigned>(rgba[i]) << 16) | (static_cast<unsigned>(rgba[i + 1]) << 8) | rgba[i + 2]);
    unsigned at = 0;
    for (const ListNode* node = world->bodies->getHead(); node; node = node->next)
        if (++at == index)
            return bodyOf(node)->id;
    return 0;
}
