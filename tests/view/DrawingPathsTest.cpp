// The batched drawing of the scene view against drawing it call by call, as
// picking does and as the view always did: the same scenes must give the same
// pixels, bit for bit. Both are deterministic on one rasteriser (Mesa's
// llvmpipe here), so any difference is a change of the picture.

#include "BitmapFont.h"
#include "BodyStyle.h"
#include "Camera.h"
#include "GLFormat.h"
#include "GLWidget.h"
#include "LabelAtlas.h"
#include "SceneMath.h"
#include "ViewFixture.h"
#include "World.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QStringList>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QTest>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Scene = std::function<void(World*, GLWidget*)>;

void nameBody(World* world, Body* body, const char* name)
{
    world->setName(body, name);
}

/// `count` bodies with vectors, radii and colours drawn from `seed`, within
/// `spread` of (cx, cy): many overlap one another and one another's labels.
void addPile(World* world, unsigned seed, int count, double cx, double cy, double spread, double maxRadius)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < count; ++i) {
        const float r = static_cast<float>((u(rng) + 1) / 2), g = static_cast<float>((u(rng) + 1) / 2);
        const float b = static_cast<float>((u(rng) + 1) / 2);
        Body* body = addBody(world, cx + spread * u(rng), cy + spread * u(rng), maxRadius * (u(rng) + 1) / 2, r, g, b);
        body->drawVector = i % 4 != 0;
        body->velocity = Vector(3 * u(rng), 3 * u(rng), 0);
        body->acceleration = Vector(2 * u(rng), 2 * u(rng), 0);
    }
}

/// `count` bodies across the view, each named by `prefix`, its number and a
/// tail of 40 letters, so that no two names share a picture.
void fillWithNames(World* world, GLWidget* v, int count, const char* prefix)
{
    const float width = v->visibleRight - v->visibleLeft, height = v->visibleTop - v->visibleBottom;
    for (int i = 0; i < count; ++i) {
        char name[96];
        std::snprintf(name, sizeof name, "%s %d MwMwMwMwMwMwMwMwMwMwMwMwMwMwMwMwMwMwMwMw", prefix, i);
        Body* b = addBody(world, v->visibleLeft + width * ((i * 37) % 100) / 100.0,
                          v->visibleBottom + height * ((i * 53) % 97) / 97.0, 0, 0, 0, 1);
        nameBody(world, b, name);
    }
}

/// The band of the frame where a body at y 4.5 shows its label, with
/// `body` named `text`.
QImage pixelsNamed(World* world, GLWidget* v, Body* body, const QByteArray& text)
{
    nameBody(world, body, text.constData());
    const QImage image = v->grabFramebuffer();
    return image.copy(QRect(0, image.height() / 4 - 40, image.width(), 80));
}

/// What is wrong with the grid of `frame` (top-down, only the grid drawn),
/// line by line: a line missing within a pixel of its place, a hole (two
/// pixels or more without a dot) or a solid stretch (more than three dotted
/// pixels in a row: a crossing line adds one) along it. Empty when every line
/// is dotted every other pixel from end to end.
QString gridFlaws(const QImage& frame, const VisibleRect& visible, double spacing)
{
    auto dotted = [&](int x, int y) { return frame.pixelColor(x, y) != Qt::white; };
    QStringList flaws;
    // One line across the frame, along x (horizontal) or y; `at` its place in pixels from the lower left.
    auto check = [&](bool horizontal, double at, float position) {
        const int length = horizontal ? frame.width() : frame.height();
        const int across = horizontal ? frame.height() : frame.width();
        auto lit = [&](int along, int line) {
            return horizontal ? dotted(along, frame.height() - 1 - line) : dotted(line, along);
        };
        int best = -1, bestCount = 0;
        for (int line = static_cast<int>(std::floor(at)) - 1; line <= static_cast<int>(std::floor(at)) + 1; ++line) {
            if (line < 0 || line >= across)
                continue;
            int count = 0;
            for (int along = 0; along < length; ++along)
                count += lit(along, line);
            if (count > bestCount) {
                best = line;
                bestCount = count;
            }
        }
        const QString name = QString("%1 line at %2").arg(horizontal ? "horizontal" : "vertical").arg(position);
        if (best < 0) {
            flaws << name + " missing";
            return;
        }
        int run = 0;
        bool on = false;
        for (int along = 1; along < length - 1; ++along) {
            const bool now = lit(along, best);
            run = now == on ? run + 1 : 1;
            on = now;
            if ((!on && run > 1) || (on && run > 3)) {
                flaws << QString("%1: %2 at pixel %3").arg(name, on ? "solid" : "a hole").arg(along);
                return;
            }
        }
    };
    // A line on the frame's edge is outside it.
    for (float x : gridLinePositions(visible.left, visible.right, spacing)) {
        const double at = (x - static_cast<double>(visible.left)) / (static_cast<double>(visible.right) - visible.left) * frame.width();
        if (at > 0 && at < frame.width())
            check(false, at, x);
    }
    for (float y : gridLinePositions(visible.bottom, visible.top, spacing)) {
        const double at = (y - static_cast<double>(visible.bottom)) / (static_cast<double>(visible.top) - visible.bottom) * frame.height();
        if (at > 0 && at < frame.height())
            check(true, at, y);
    }
    return flaws.join("; ");
}

} // namespace

class DrawingPathsTest : public ViewTest {
    Q_OBJECT

private slots:
    void samePixels_data();
    void samePixels();
    void gridFromItsPictureIsTheGridDrawn_data();
    void gridFromItsPictureIsTheGridDrawn();
    void gridInAMultisampledFramebuffer();
    void labelAtlasStaysBoundedAsNamesChange();
    void labelsShowEveryScript_data();
    void labelsShowEveryScript();
    void longLabelsAreCut_data();
    void longLabelsAreCut();
    void glyphsAreCutFromTheFontNotReplaced();
    void levelOfDetailKeepsThePicture_data() { samePixels_data(); }
    void levelOfDetailKeepsThePicture();
    void pickingFindsWhatTheFrameShows();
    void clickOnTheOutermostLitPixel_data();
    void clickOnTheOutermostLitPixel();
    void lessDetailAboveAThousandBodies_data();
    void lessDetailAboveAThousandBodies();
    void crowdedLabelsAsIfDrawnAfresh();

private:
    /// One frame read back from the view's own framebuffer (or from the
    /// framebuffer object `into`, when given): through renderScene, or
    /// through the call-by-call reference drawing.
    QImage drawFrame(bool reference, QOpenGLFramebufferObject* into = nullptr);
    /// The grid dot by dot and the traces as they were drawn before
    /// batching: a glBegin/glEnd per grid line, all segments between one pair.
    void drawGridAndTracesCallByCall();
    /// The id of the body a click at widget pixel (x, y) selects, 0 for
    /// none: by the view's pick, or by a reference pick (device pixel ratio 1).
    int pick(int x, int y, bool reference);
    /// Gives the view `size` and waits until its scene window has it too.
    void resizeHost(QSize size)
    {
        window->resize(size);
        QTRY_COMPARE(view()->size(), size);
        QTRY_COMPARE(QSize(view()->viewportWidth, view()->viewportHeight), size);
    }
    /// Device pixels per world unit of the view.
    double pixelsPerUnit() { return view()->height() * view()->devicePixelRatioF() / (view()->visibleTop - view()->visibleBottom); }
};

QImage DrawingPathsTest::drawFrame(bool reference, QOpenGLFramebufferObject* into)
{
    GLWidget* v = view();
    v->makeCurrent();
    QOpenGLContext::currentContext()->functions()->glBindFramebuffer(GL_FRAMEBUFFER, into ? into->handle() : v->defaultFramebufferObject());
    v->setupViewport(v->width(), v->height());
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (reference) {
        drawGridAndTracesCallByCall();
        v->drawBodiesOneByOne(GL_RENDER);
    } else {
        v->renderScene(GL_RENDER);
    }
    if (into && into->format().samples() > 0) {
        // A multisampled target is read through a plain one.
        QOpenGLFramebufferObject resolved(into->size());
        QOpenGLFramebufferObject::blitFramebuffer(&resolved, into);
        const QImage image = resolved.toImage(false);
        v->doneCurrent();
        return image.convertToFormat(QImage::Format_RGBA8888);
    }
    QImage image(viewport[2], viewport[3], QImage::Format_RGBA8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    v->doneCurrent();
    return image.mirrored();
}

void DrawingPathsTest::drawGridAndTracesCallByCall()
{
    GLWidget* v = view();
    // The grid dot by dot, a glBegin/glEnd per line, and the traces as they
    // were drawn before batching: all segments between one pair.
    World* w = world();
    w->gridWidth = flooredGridWidth(w->gridWidth, w->viewSize);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2], height = viewport[3];
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glPushAttrib(GL_ENABLE_BIT | GL_POINT_BIT);
    glDisable(GL_POINT_SMOOTH);
    glPointSize(1);
    glColor4f(0.75f, 0.75f, 0.75f, 1.0f);
    for (float x : gridLinePositions(v->visibleLeft, v->visibleRight, w->gridWidth)) {
        const int column = gridLinePixel(x, v->visibleLeft, v->visibleRight, width);
        glBegin(GL_POINTS);
        for (int y = 1; column >= 0 && y < height; y += 2)
            glVertex2f(column + 0.5f, y + 0.5f);
        glEnd();
    }
    for (float y : gridLinePositions(v->visibleBottom, v->visibleTop, w->gridWidth)) {
        const int row = gridLinePixel(y, v->visibleBottom, v->visibleTop, height);
        glBegin(GL_POINTS);
        for (int x = 1; row >= 0 && x < width; x += 2)
            glVertex2f(x + 0.5f, row + 0.5f);
        glEnd();
    }
    glPopAttrib();
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_LINE_SMOOTH);
    glBegin(GL_LINES);
    for (const ListNode* node = w->traces->getHead(); node; node = node->next) {
        const HistorySegment* s = segmentOf(node);
        glColor4f(s->colorR, s->colorG, s->colorB, 1);
        glVertex3f(static_cast<float>(s->start.x), static_cast<float>(s->start.y), static_cast<float>(s->start.z));
        glVertex3f(static_cast<float>(s->end.x), static_cast<float>(s->end.y), static_cast<float>(s->end.z));
    }
    glEnd();
}

int DrawingPathsTest::pick(int x, int y, bool reference)
{
    GLWidget* v = view();
    v->makeCurrent();
    v->setupViewport(v->width(), v->height());
    if (!reference) {
        // The view's own pick, as a click runs it.
        const int found = v->pickBodyAt(x, y);
        v->doneCurrent();
        return found;
    }
    // Selection-mode picking of one pixel over the grid and traces drawn call
    // by call and the bodies drawn one by one.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLuint buffer[512];
    glSelectBuffer(512, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPickMatrix(x, viewport[3] - y, 1, 1, viewport);
    glOrtho(v->visibleLeft, v->visibleRight, v->visibleBottom, v->visibleTop, v->zNear, v->zFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    drawGridAndTracesCallByCall();
    v->drawBodiesOneByOne(GL_SELECT);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glFlush();
    const GLint hits = glRenderMode(GL_RENDER);
    v->doneCurrent();
    GLuint name = 0;
    for (GLint i = 0; i < hits; ++i)
        name = buffer[i * 4 + 3];
    return static_cast<int>(name);
}

void DrawingPathsTest::samePixels_data()
{
    QTest::addColumn<Scene>("scene");

    QTest::newRow("overlapping pile, selection in the middle") << Scene([](World* w, GLWidget*) {
        addPile(w, 1, 80, 0, 0, 4, 1.5);
        w->selectedId = bodyOf(w->bodies->getHead())->id + 40;
    });
    QTest::newRow("bodies stacked on one point") << Scene([](World* w, GLWidget*) {
        for (int i = 0; i < 12; ++i) {
            Body* b = addBody(w, 0.5, 0.5, 2 - i * 0.15, i % 2, (i % 3) / 2.0f, (i % 5) / 4.0f);
            b->drawVector = true;
            b->velocity = Vector(i - 6, 1, 0);
            b->acceleration = Vector(1, 6 - i, 0);
        }
    });
    QTest::newRow("radius zero, negative and below a pixel") << Scene([](World* w, GLWidget*) {
        addBody(w, -3, 2, 0, 1, 0, 0)->drawVector = true;
        addBody(w, -1, 2, -1, 0, 1, 0);
        addBody(w, 1, 2, 1e-3, 0, 0, 1);
        addBody(w, 3, 2, 0.01, 1, 0, 1)->velocity = Vector(1, 1, 0);
        Body* selected = addBody(w, 0, -2, 0, 0, 0.5f, 0.5f);
        w->selectedId = selected->id;
    });
    QTest::newRow("radii of 0.5, 2, 8, 40 and 400 pixels") << Scene([](World* w, GLWidget* v) {
        const double unit = (v->visibleTop - v->visibleBottom) / (v->height() * v->devicePixelRatioF());
        const double radii[] = {0.5, 2, 8, 40, 400};
        for (int i = 0; i < 5; ++i) {
            // Off the pixel grid by odd fractions, so no edge falls on a pixel boundary.
            Body* b = addBody(w, -7 + 3.1 * i + 0.37 * unit, -2 + 0.9 * i + 0.61 * unit, radii[i] * unit, 0.1f * i, 0.6f, 1 - 0.2f * i);
            b->drawVector = i % 2 == 0;
            b->velocity = Vector(1, 0.5, 0);
        }
    });
    QTest::newRow("grid with axes, traces beneath the bodies") << Scene([](World* w, GLWidget*) {
        w->viewX = 0.3;
        w->viewY = -0.2;
        w->gridWidth = 0.5;
        for (int i = 0; i < 40; ++i)
            addTrace(w, Vector(-9 + i * 0.4, -6, 0), Vector(-8 + i * 0.3, 6 - i * 0.1, 0), (i % 3) / 2.0f, (i % 4) / 3.0f, 0.5f);
        addPile(w, 7, 20, 0, 0, 6, 1);
    });
    QTest::newRow("labels in several scripts at sub-pixel anchors") << Scene([](World* w, GLWidget* v) {
        const char* names[] = {"Wg", "\xc3\xbc\xc3\xb6Mond\xce\xa9\xce\xb1", "\xd0\x9b\xd1\x83\xd0\xbd\xd0\xb0",
                               "\xe6\x9c\x88\xe4\xba\xae", "\xe9t\xe9", "a b\tc"};
        // Window x of the anchor a whisker either side of pixel edges and
        // centres: glBitmap rounds such positions its own way.
        const double fractions[] = {0, 0.25, 0.5, 0.9999, 0.99995, 0.999999, 1e-6};
        const double unitsPerPixel = (v->visibleRight - v->visibleLeft) / (v->width() * v->devicePixelRatioF());
        int i = 0;
        for (double f : fractions)
            for (const char* name : names) {
                const double px = 37 * (i % 12) + 20 + f, py = 31 * (i / 12 + 1) + f;
                Body* b = addBody(w, v->visibleLeft + px * unitsPerPixel, v->visibleBottom + py * unitsPerPixel, 0, 0, 0, 1);
                nameBody(w, b, name);
                ++i;
            }
        // One at the view's centre, which lands exactly on a pixel edge.
        nameBody(w, addBody(w, 0, 0, 0.3, 1, 0, 0), "Centre");
    });
    QTest::newRow("labels by the edges of the view") << Scene([](World* w, GLWidget* v) {
        const float l = v->visibleLeft, r = v->visibleRight, b = v->visibleBottom, t = v->visibleTop;
        nameBody(w, addBody(w, l, 0, 0.5, 1, 0, 0), "on the left edge");
        nameBody(w, addBody(w, l - 0.01, 1, 0.5, 1, 0, 0), "just outside left");
        nameBody(w, addBody(w, r - 0.05, 2, 0.5, 0, 1, 0), "clipped at the right");
        nameBody(w, addBody(w, 0, t, 0.5, 0, 0, 1), "on the top edge");
        nameBody(w, addBody(w, 1, b + 0.01, 0.5, 0, 0, 1), "just above the bottom");
        nameBody(w, addBody(w, 2, b - 0.01, 0.5, 0, 0, 1), "just below the bottom");
    });
    QTest::newRow("a name wider than the label atlas") << Scene([](World* w, GLWidget* v) {
        const std::string wide(254, 'W');
        nameBody(w, addBody(w, v->visibleLeft + 0.3, 0.2, 0.2, 1, 0, 0), wide.c_str());
        nameBody(w, addBody(w, 0, -1, 0.2, 0, 1, 0), "short");
    });
    QTest::newRow("more names than the label atlas holds") << Scene([](World* w, GLWidget* v) {
        // Long, distinct names: the atlas fills and the rest show glyph by glyph.
        fillWithNames(w, v, 900, "overflow");
    });
    QTest::newRow("mirrored view") << Scene([](World* w, GLWidget*) {
        w->viewSize = -20;
        addPile(w, 3, 30, 0, 0, 5, 1);
        w->selectedId = bodyOf(w->bodies->getTail())->id;
    });
    QTest::newRow("bodies beyond the view and absurd values") << Scene([](World* w, GLWidget*) {
        addPile(w, 5, 10, 0, 0, 5, 1);
        Body* far = addBody(w, 40, 40, 1, 0, 1, 0);
        far->drawVector = true;
        far->velocity = Vector(-45, -40, 0);
        addBody(w, kNaN, 0, 1, 1, 0, 0)->drawVector = true;
        addBody(w, 0, 0, 1e30, 0, 0, 1);
        addBody(w, 1, 1, kNaN, 1, 1, 0);
        addBody(w, 2, 2, 1, 0, 0, 0)->velocity = Vector(std::numeric_limits<double>::infinity(), 0, 0);
        addPile(w, 6, 10, 0, 0, 5, 1);
    });
    QTest::newRow("two clusters of 500") << Scene([](World* w, GLWidget*) {
        addPile(w, 11, 500, -4, 0, 3, 0.4);
        addPile(w, 12, 500, 4, 0, 3, 0.4);
        w->selectedId = bodyOf(w->bodies->getHead())->id + 700;
    });
}

void DrawingPathsTest::samePixels()
{
    QFETCH(Scene, scene);
    scene(world(), view());
    const QImage batched = drawFrame(false);
    const QImage reference = drawFrame(true);
    QCOMPARE(batched.size(), reference.size());

    int differing = 0, painted = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb a = batched.pixel(x, y), b = reference.pixel(x, y);
            if (a != b && differing++ == 0)
                first = QPoint(x, y);
            if (b != qRgb(255, 255, 255))
                ++painted;
        }
    // A blank frame would pass the comparison without showing anything.
    QVERIFY(painted > 1000);
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ, the first at (%2, %3)")
                                            .arg(differing)
                                            .arg(first.x())
                                            .arg(first.y())));
}

void DrawingPathsTest::gridFromItsPictureIsTheGridDrawn_data()
{
    QTest::addColumn<double>("viewX");
    QTest::addColumn<double>("viewY");
    QTest::addColumn<double>("viewSize");
    QTest::addColumn<double>("gridWidth");
    QTest::addColumn<bool>("intoFramebufferObject");
    QTest::addColumn<QSize>("host"); // the view's size; invalid for the fixture's
    const QSize maximised(1600, 1037); // a 1920 x 1080 screen beside the docks
    for (const bool into : {false, true}) {
        // The window system's framebuffer runs top-down, a framebuffer object bottom-up.
        const char* target = into ? ", into a framebuffer object" : "";
        QTest::addRow("the default view%s", target) << 0.0 << 0.0 << 20.0 << 1.0 << into << QSize();
        QTest::addRow("off-centre, half-unit grid%s", target) << 0.3 << -0.2 << 20.0 << 0.5 << into << QSize();
        QTest::addRow("the finest grid the view allows%s", target) << -1.7 << 2.9 << 33.3 << 1e-9 << into << QSize();
        QTest::addRow("far from the origin%s", target) << 1e5 + 0.123 << -2e4 << 7.0 << 0.25 << into << QSize();
        // Lines through a row of pixel centres, where stippled lines lost and
        // doubled dots; and the float edges far out, which put the kept
        // picture's strips beside the lines.
        QTest::addRow("maximised, size 16%s", target) << 0.0 << 0.0 << 16.0 << 1.0 << into << maximised;
        QTest::addRow("maximised, size 16 at 3%s", target) << 3.0 << 3.0 << 16.0 << 1.0 << into << maximised;
        QTest::addRow("maximised, size 10%s", target) << 0.0 << 0.0 << 10.0 << 1.0 << into << maximised;
        QTest::addRow("a height of 1020, size 16%s", target) << 0.0 << 0.0 << 16.0 << 1.0 << into << QSize(1600, 1020);
        QTest::addRow("maximised, far from the origin%s", target)
            << 1e5 + 0.123 << -2e4 << 7.0 << 0.25 << into << maximised;
    }
}

void DrawingPathsTest::gridFromItsPictureIsTheGridDrawn()
{
    QFETCH(double, viewX);
    QFETCH(double, viewY);
    QFETCH(double, viewSize);
    QFETCH(double, gridWidth);
    QFETCH(bool, intoFramebufferObject);
    QFETCH(QSize, host);
    if (host.isValid())
        resizeHost(host);
    std::unique_ptr<QOpenGLFramebufferObject> target;
    if (intoFramebufferObject) {
        view()->makeCurrent();
        target = std::make_unique<QOpenGLFramebufferObject>(view()->size() * view()->devicePixelRatioF());
    }
    World* w = world();
    w->viewX = viewX;
    w->viewY = viewY;
    w->viewSize = viewSize;
    w->gridWidth = gridWidth;
    const GridPicture& grid = view()->gridPicture;
    // The second frame in a row of one view keeps its grid as a picture,
    // which later frames copy.
    const QImage reference = drawFrame(true, target.get());
    const VisibleRect visible{view()->visibleLeft, view()->visibleRight, view()->visibleBottom, view()->visibleTop};
    for (int frame = 0; frame < 4; ++frame) {
        const QImage drawn = drawFrame(false, target.get());
        QCOMPARE(gridFlaws(drawn, visible, w->gridWidth), QString());
        QVERIFY2(drawn == reference, qPrintable(QString::number(frame)));
    }
    QVERIFY(grid.lastDrawnFromPicture());
    // A view that moves draws its lines again, never the picture of another.
    w->viewX += 5 * std::abs(viewSize) / (view()->height() * view()->devicePixelRatioF());
    const QImage moved = drawFrame(false, target.get());
    QVERIFY(!grid.lastDrawnFromPicture());
    QVERIFY(moved == drawFrame(true, target.get()));
    QVERIFY(moved != reference);
    view()->makeCurrent();
    target.reset();
    view()->doneCurrent();
    if (host.isValid())
        resizeHost(hostSize);
}

void DrawingPathsTest::gridInAMultisampledFramebuffer()
{
    // Such a framebuffer (a driver may force antialiasing) cannot be copied
    // from, so its grid is drawn every frame rather than kept as garbage.
    view()->makeCurrent();
    QOpenGLFramebufferObjectFormat format;
    format.setSamples(4);
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    auto target = std::make_unique<QOpenGLFramebufferObject>(view()->size() * view()->devicePixelRatioF(), format);
    if (target->format().samples() == 0)
        QSKIP("no multisampled framebuffer objects here");
    world()->viewX = 0.3;
    world()->gridWidth = 0.5;
    const QImage reference = drawFrame(true, target.get());
    for (int frame = 0; frame < 3; ++frame)
        QVERIFY(drawFrame(false, target.get()) == reference);
    QVERIFY(!view()->gridPicture.lastDrawnFromPicture());
    view()->makeCurrent();
    target.reset();
    view()->doneCurrent();
}

void DrawingPathsTest::labelAtlasStaysBoundedAsNamesChange()
{
    // Frame after frame of names never seen before, as a user renaming or
    // opening worlds makes them: the atlas is started afresh rather than
    // grown without end, and the names shown after that are drawn right.
    const LabelAtlas& atlas = view()->bodyBatches.atlas;
    // How many such labels an empty atlas holds depends on the font in use:
    // each frame shows fewer, two frames more.
    resetScene(world(), 20);
    fillWithNames(world(), view(), 1, "probe");
    drawFrame(false);
    const LabelAtlas::Place probe = atlas.pictureOf(bodyOf(world()->bodies->getHead())->name);
    QVERIFY(probe.width > 0 && probe.height > 0);
    const int capacity = atlas.width() / probe.width * ((LabelAtlas::kMaxRows - LabelAtlas::kGlyphRows) / probe.height);
    const int perFrame = capacity * 3 / 4;
    bool filled = false;
    for (int frame = 0; frame < 8; ++frame) {
        resetScene(world(), 20);
        fillWithNames(world(), view(), perFrame, QByteArray::number(frame).constData());
        drawFrame(false);
        QVERIFY(atlas.height() <= LabelAtlas::kMaxRows);
        filled = filled || atlas.height() == LabelAtlas::kMaxRows;
    }
    QVERIFY(filled);
    const QImage batched = drawFrame(false);
    QVERIFY(batched == drawFrame(true));
    // The names on screen now have pictures: the old ones made room.
    QVERIFY(atlas.hasPicture(bodyOf(world()->bodies->getHead())->name));
    QVERIFY(atlas.hasPicture(bodyOf(world()->bodies->getTail())->name));
    QVERIFY(atlas.pictureCount() <= 2 * perFrame);
}

void DrawingPathsTest::labelsShowEveryScript_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("asQuestionMarks");
    QTest::newRow("German and Greek") << QByteArray("\xc3\xbc\xc3\xb6Mond\xce\xa9\xce\xb1") << QByteArray("\xc3\xbc\xc3\xb6Mond??");
    QTest::newRow("Cyrillic") << QByteArray("\xd0\x9b\xd1\x83\xd0\xbd\xd0\xb0") << QByteArray("????");
    QTest::newRow("Chinese") << QByteArray("\xe6\x9c\x88\xe4\xba\xae") << QByteArray("??");
    QTest::newRow("Japanese kana") << QByteArray("\xe3\x81\x8b\xe3\x81\x90\xe3\x82\x84") << QByteArray("???");
}

void DrawingPathsTest::labelsShowEveryScript()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, asQuestionMarks);
    Body* body = addBody(world(), -4.5, 4.5, 0, 1, 0, 0);
    auto labelPixels = [&](const QByteArray& text) { return pixelsNamed(world(), view(), body, text); };
    const QImage shown = labelPixels(name);
    QVERIFY(shown != labelPixels(asQuestionMarks));
    QVERIFY(shown != labelPixels(""));
}

void DrawingPathsTest::longLabelsAreCut_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("shownAs");
    const QByteArray ellipsis = "\xe2\x80\xa6";
    QTest::newRow("32 letters, whole") << QByteArray(32, 'm') << QByteArray(32, 'm');
    QTest::newRow("33 letters, cut") << QByteArray(33, 'm') << QByteArray(31, 'm') + ellipsis;
    QTest::newRow("a merged name, cut") << QByteArray("Mercury+Venus+Earth+Mars+Jupiter+Saturn")
                                        << QByteArray("Mercury+Venus+Earth+Mars+Jupite") + ellipsis;
    QByteArray moons, cut;
    for (int i = 0; i < 40; ++i)
        moons += "\xe6\x9c\x88";
    for (int i = 0; i < 31; ++i)
        cut += "\xe6\x9c\x88";
    QTest::newRow("40 Chinese letters, cut between letters") << moons << cut + ellipsis;
}

void DrawingPathsTest::longLabelsAreCut()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, shownAs);
    Body* body = addBody(world(), -9, 4.5, 0, 1, 0, 0);
    auto labelPixels = [&](const QByteArray& text) { return pixelsNamed(world(), view(), body, text); };
    const QImage shown = labelPixels(name);
    QCOMPARE(QByteArray(body->name), name);
    QVERIFY(shown == labelPixels(shownAs));
    QVERIFY(shown != labelPixels(QByteArray(16, 'm')));
}

void DrawingPathsTest::glyphsAreCutFromTheFontNotReplaced()
{
    // A missing letter would come out as the same empty box every time; real
    // glyphs of one script differ from one another.
    const BitmapFont& font = labelFont();
    const char32_t pairs[][2] = {{U'\u03A9', U'\u03B1'}, {U'\u041B', U'\u0443'}, {U'\u6708', U'\u4EAE'},
                                 {U'\u304B', U'\u3050'}};
    for (const auto& pair : pairs) {
        const BitmapFont::Glyph& a = font.glyph(pair[0]);
        const BitmapFont::Glyph& b = font.glyph(pair[1]);
        QVERIFY2(a.width > 0 && b.width > 0 && a.advance > 0, qPrintable(QString::number(pair[0], 16)));
        QVERIFY2(a.bits != b.bits, qPrintable(QString::number(pair[0], 16)));
        QVERIFY(a.bits != font.glyph(U'?').bits);
    }
    // Asked again, a glyph is the one cut before.
    QCOMPARE(&font.glyph(U'\u6708'), &font.glyph(U'\u6708'));
}

void DrawingPathsTest::levelOfDetailKeepsThePicture()
{
    QFETCH(Scene, scene);
    scene(world(), view());
    view()->drawFullCircles = true;
    const QImage full = drawFrame(false);
    view()->drawFullCircles = false;
    const QImage detailed = drawFrame(false);

    // Each disc's outline, in device pixels with y downwards as the image has it.
    struct Ring {
        double x, y, radius;
    };
    std::vector<Ring> rings;
    const double scale = pixelsPerUnit();
    for (const ListNode* node = world()->bodies->getHead(); node; node = node->next) {
        const Body* b = bodyOf(node);
        if (b->radius > 0)
            rings.push_back({(b->position.x - view()->visibleLeft) * scale, (view()->visibleTop - b->position.y) * scale,
                             b->radius * std::abs(scale)});
    }
    // Half the 3-pixel outline, its antialiased fringe, and the one pixel the
    // difference may stray beyond it.
    constexpr double kNearOutline = 1.5 + 1 + 1;
    // A chord bows at most 0.1 pixel inside the circle, which alone would move
    // an edge pixel by a tenth of its contrast. The outline's shade changes
    // more: the full circle's antialiased 3-pixel strip is 360 segments a
    // fraction of a pixel long, each laying down only part of its coverage, so
    // a small disc's ring comes out paler than one of longer chords (158 of 255
    // levels at most in these scenes). An outline missing or moved by a pixel
    // or more would change its pixels by the whole contrast against what lies
    // beneath (up to 255) or show far from any outline.
    constexpr int kMostChange = 170;
    int differing = 0, farFromOutline = 0, worst = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x) {
            const QRgb a = full.pixel(x, y), b = detailed.pixel(x, y);
            if (a == b)
                continue;
            ++differing;
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            double nearest = 1e300;
            for (const Ring& r : rings)
                nearest = std::min(nearest, std::abs(std::hypot(x + 0.5 - r.x, y + 0.5 - r.y) - r.radius));
            farFromOutline += nearest > kNearOutline;

        }
    QVERIFY2(farFromOutline == 0, qPrintable(QStringLiteral("%1 of %2 differing pixels away from any outline").arg(farFromOutline).arg(differing)));
    QVERIFY2(worst <= kMostChange, qPrintable(QStringLiteral("a channel changed by %1").arg(worst)));
    qInfo("%d pixels differ, by at most %d of 255", differing, worst);
}

void DrawingPathsTest::pickingFindsWhatTheFrameShows()
{
    addPile(world(), 1, 80, 0, 0, 4, 1.5);
    addPile(world(), 2, 40, 5, -3, 3, 0.3);
    world()->selectedId = bodyOf(world()->bodies->getHead())->id + 40;
    for (int i = 0; i < 30; ++i)
        addTrace(world(), Vector(-9 + i * 0.6, -8, 0), Vector(-9 + i * 0.6, 8, 0), 0, 0.5f, 0);
    const double ratio = view()->devicePixelRatioF();
    QVERIFY(ratio == 1);

    // The reference: each body drawn alone over the grid and traces; the one
    // shown in a pixel is the last of those that change it.
    std::vector<Body*> bodies;
    for (const ListNode* node = world()->bodies->getHead(); node; node = node->next)
        bodies.push_back(bodyOf(node));
    LinkedList* all = world()->bodies;
    LinkedList none;
    world()->bodies = &none;
    const QImage bare = drawFrame(false);
    std::vector<QImage> alone;
    for (Body* b : bodies) {
        LinkedList one;
        one.addNode(new ListNode(b));
        world()->bodies = &one;
        alone.push_back(drawFrame(false));
        one.getHead()->data = nullptr;
    }
    world()->bodies = all;
    drawFrame(false);

    int bodiesHit = 0, probes = 0;
    for (int y = 3; y < view()->height(); y += 23)
        for (int x = 3; x < view()->width(); x += 19) {
            int shown = 0;
            for (size_t i = 0; i < bodies.size(); ++i)
                if (alone[i].pixel(x, y) != bare.pixel(x, y))
                    shown = bodies[i]->id;
            QCOMPARE(pick(x, y, false), shown);
            bodiesHit += shown != 0;
            ++probes;
        }
    // Most probes land on a body or its cross-hair, some on the grid or nothing.
    QVERIFY2(bodiesHit > probes / 10 && bodiesHit < probes, qPrintable(QStringLiteral("%1 of %2").arg(bodiesHit).arg(probes)));
}

void DrawingPathsTest::clickOnTheOutermostLitPixel_data()
{
    QTest::addColumn<double>("radiusPixels");
    QTest::newRow("radius 0") << 0.0;
    QTest::newRow("radius 0.5 pixels") << 0.5;
    QTest::newRow("radius 2 pixels") << 2.0;
    QTest::newRow("radius 8 pixels") << 8.0;
}

void DrawingPathsTest::clickOnTheOutermostLitPixel()
{
    QFETCH(double, radiusPixels);
    QVERIFY(view()->devicePixelRatioF() == 1);
    // Far from grid lines, off the pixel grid by odd fractions.
    world()->gridWidth = 100;
    const double unit = 1 / pixelsPerUnit();
    const QImage bare = drawFrame(false);
    Body* body = addBody(world(), 0.3 + 0.37 * unit, 0.4 + 0.71 * unit, radiusPixels * unit, 0.1f, 0.2f, 0.6f);
    const QImage frame = drawFrame(false);
    const int cx = qRound((body->position.x - view()->visibleLeft) / unit - 0.5);
    const int cy = qRound((view()->visibleTop - body->position.y) / unit - 0.5);
    QVERIFY(frame.pixel(cx, cy) != bare.pixel(cx, cy));
    const QPoint directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}};
    for (const QPoint d : directions) {
        QPoint outermost(cx, cy);
        for (QPoint p(cx, cy); std::abs(p.x() - cx) < 40 && std::abs(p.y() - cy) < 40; p += d)
            if (frame.pixel(p) != bare.pixel(p))
                outermost = p;
        const QString where = QStringLiteral("(%1, %2) towards (%3, %4)").arg(outermost.x()).arg(outermost.y()).arg(d.x()).arg(d.y());
        QVERIFY2(pick(outermost.x(), outermost.y(), false) == body->id, qPrintable("no hit on the outermost lit pixel " + where));
        QVERIFY2(pick(outermost.x() + d.x(), outermost.y() + d.y(), false) == 0, qPrintable("a hit beyond the outermost lit pixel " + where));
    }
}

void DrawingPathsTest::lessDetailAboveAThousandBodies_data()
{
    QTest::addColumn<int>("bodies");
    QTest::newRow("1000 bodies: every part") << 1000;
    QTest::newRow("1001 bodies: less detail") << 1001;
}

// Up to a thousand bodies every body shows every part. Above, a body under a
// pixel is a single point of its colour, still picked by a click, and labels
// show only where no other lies, the selected body's always, though a crowd
// of labelled bodies before it in the list covers its place.
void DrawingPathsTest::lessDetailAboveAThousandBodies()
{
    QFETCH(int, bodies);
    QVERIFY(view()->devicePixelRatioF() == 1);
    world()->gridWidth = 100;
    drawFrame(false);
    const double unit = 1 / pixelsPerUnit();
    const double tiny = 0.01 * unit;
    // A crowd a few pixels apart, all named, and the selected body in it, last.
    std::vector<Body*> crowd;
    for (int i = 0; i < bodies - 2; ++i)
        crowd.push_back(addBody(world(), -8 + (i % 40) * 0.15, -5 + (i / 40) * 0.4, tiny, 0, 0, 1));
    // Alone, on a pixel's centre, unnamed.
    const QPoint at(700, 200);
    Body* lone = addBody(world(), view()->visibleLeft + (at.x() + 0.5) * unit, view()->visibleTop - (at.y() + 0.5) * unit,
                         tiny, 1, 0, 0);
    lone->name[0] = '\0';
    Body* selected = addBody(world(), -5, 0, tiny, 0, 1, 0);
    world()->selectedId = selected->id;
    QCOMPARE(world()->bodies->getElements(), bodies);

    const QImage frame = drawFrame(false);
    const bool less = bodies > BodyStyle::kFewBodies;
    QCOMPARE(view()->bodyBatches.lessDetail(), less);
    QCOMPARE(QColor(frame.pixel(at)), QColor(Qt::red));
    // The 5-pixel dot reaches two pixels out; a point does not.
    for (const QPoint d : {QPoint(2, 0), QPoint(0, -2), QPoint(-1, 1)})
        QCOMPARE(QColor(frame.pixel(at + d)) == QColor(Qt::red), !less || d == QPoint());
    QCOMPARE(pick(at.x(), at.y(), false), lone->id);

    if (less) {
        QVERIFY(view()->bodyBatches.labelShown(selected->id));
        const auto labelled = std::count_if(crowd.begin(), crowd.end(), [this](const Body* b) {
            return view()->bodyBatches.labelShown(b->id);
        });
        QVERIFY2(labelled > 10 && labelled < static_cast<long>(crowd.size()) / 4, qPrintable(QString::number(labelled)));
    }
}

// A crowded view refuses most labels from where they lay the frame before;
// after the crowd moves by fractions and multiples of a pixel and a few bodies
// are renamed, the frame is the one a view drawing the crowd afresh shows.
void DrawingPathsTest::crowdedLabelsAsIfDrawnAfresh()
{
    QVERIFY(view()->devicePixelRatioF() == 1);
    world()->gridWidth = 100;
    drawFrame(false);
    const double unit = 1 / pixelsPerUnit();
    const int bodies = 1500;
    const auto place = [&](Body* b, int i, double shift) {
        const double dx = shift * ((i % 7) * 0.37 + (i % 3)), dy = shift * ((i % 5) * 0.29 - 1);
        b->position = Vector(-8 + (i % 50) * 0.31 + dx * unit, -5 + (i / 50) * 0.33 + dy * unit, 0);
    };
    const auto name = [](Body* b, int i, bool renamed) {
        std::snprintf(b->name, sizeof b->name, "%s%d", renamed && i % 97 == 0 ? "renamed " : "", i);
    };
    for (int i = 0; i < bodies; ++i) {
        Body* b = addBody(world(), 0, 0, 0.01 * unit, 0, 0, 1);
        place(b, i, 0);
        name(b, i, false);
    }
    drawFrame(false);
    int i = 0;
    for (ListNode* node = world()->bodies->getHead(); node; node = node->next, ++i) {
        place(bodyOf(node), i, 1);
        name(bodyOf(node), i, true);
    }
    const QImage moved = drawFrame(false);
    const auto labelled = [this] {
        int count = 0;
        for (ListNode* node = world()->bodies->getHead(); node; node = node->next)
            count += view()->bodyBatches.labelShown(bodyOf(node)->id) ? 1 : 0;
        return count;
    };
    const int shown = labelled();
    QVERIFY2(shown > 10 && shown < bodies / 4, qPrintable(QString::number(shown)));

    // The same crowd under new ids: nothing is known of where their labels lay.
    for (ListNode* node = world()->bodies->getHead(); node; node = node->next)
        bodyOf(node)->alive = false;
    world()->deleteBodies();
    for (i = 0; i < bodies; ++i) {
        Body* b = addBody(world(), 0, 0, 0.01 * unit, 0, 0, 1);
        place(b, i, 1);
        name(b, i, true);
    }
    QCOMPARE(drawFrame(false), moved);
    QCOMPARE(labelled(), shown);
}

QTEST_MAIN(DrawingPathsTest)
#include "DrawingPathsTest.moc"
