// Frame cost of the scene view on a 1200 x 800 off-screen target, and the cost
// of its trace pass against the barest draw of the same segments.
// Run under a display (xvfb-run); prints the best milliseconds per frame.

#include "GLFormat.h"
#include "GLWidget.h"
#include "MainWindow.h"
#include "World.h"

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 800;
constexpr int kBodies = 100;

/// Exposes the GL hooks so frames can be drawn into our own target.
class BenchView : public GLWidget {
public:
    using GLWidget::GLWidget;
    void initialize() { initializeGL(); }
    void frame() { paintGL(); }
};

/// Fastest of `repeats` rounds, in milliseconds, for each of `draws`; every
/// draw is finished with glFinish. The rounds interleave the draws so that the
/// other load of a shared machine hits them alike, and the minimum is the cost
/// least disturbed by it.
std::vector<double> bestMs(int repeats, const std::vector<std::function<void()>>& draws)
{
    std::vector<double> best(draws.size(), 1e300);
    for (const auto& draw : draws)
        draw();
    glFinish();
    for (int i = 0; i < repeats; ++i) {
        for (size_t d = 0; d < draws.size(); ++d) {
            const auto start = std::chrono::steady_clock::now();
            draws[d]();
            glFinish();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            best[d] = std::min(best[d], took.count());
        }
    }
    return best;
}

/// 100 bodies on rings of radius 1..9; each leaves a spiral of segments
/// (five turns) about half a pixel long at 1M segments in all.
void fillWorld(World* world, int segments)
{
    world->cleanup();
    world->setDefaults();
    world->viewSize = 20;
    world->gridWidth = 1;
    const int perBody = segments / kBodies;
    for (int b = 0; b < kBodies; ++b) {
        const double ring = 1 + 8.0 * b / kBodies;
        const double phase = b * 0.7;
        const float r = (b % 3) / 2.0f, g = (b % 5) / 4.0f, bl = (b % 7) / 6.0f;
        Vector previous(ring * std::cos(phase), ring * std::sin(phase), 0);
        for (int i = 1; i <= perBody; ++i) {
            const double a = phase + 10 * M_PI * i / perBody;
            const double rr = ring * (1 + 0.05 * i / perBody);
            const Vector next(rr * std::cos(a), rr * std::sin(a), 0);
            HistorySegment* s = new HistorySegment();
            s->start = previous;
            s->end = next;
            s->colorR = r;
            s->colorG = g;
            s->colorB = bl;
            world->traces->addNode(new ListNode(s));
            previous = next;
        }
        Body* body = world->createBody();
        body->position = previous;
        body->velocity = Vector(-previous.y * 0.2, previous.x * 0.2, 0);
        body->acceleration = Vector(-previous.x * 0.1, -previous.y * 0.1, 0);
        body->radius = 0.3;
        body->colorR = r;
        body->colorG = g;
        body->colorB = bl;
    }
}

/// The segments as the yardstick gets them: already flat, C3F_V3F interleaved.
std::vector<float> flatSegments(const World* world)
{
    std::vector<float> flat;
    for (const ListNode* node = world->traces->getHead(); node; node = node->next) {
        const HistorySegment* s = static_cast<const HistorySegment*>(static_cast<const ListStorable*>(node->getData()));
        for (const Vector* v : {&s->start, &s->end}) {
            flat.insert(flat.end(), {s->colorR, s->colorG, s->colorB});
            flat.insert(flat.end(), {static_cast<float>(v->x), static_cast<float>(v->y), static_cast<float>(v->z)});
        }
    }
    return flat;
}

void drawArrays(const std::vector<float>& flat)
{
    glInterleavedArrays(GL_C3F_V3F, 0, flat.data());
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(flat.size() / 6));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void drawImmediate(const std::vector<float>& flat)
{
    glBegin(GL_LINES);
    for (size_t i = 0; i < flat.size(); i += 6) {
        glColor4f(flat[i], flat[i + 1], flat[i + 2], 1.0f);
        glVertex3fv(&flat[i + 3]);
    }
    glEnd();
}

} // namespace

int main(int argc, char** argv)
{
    useCompatibilityContext();
    QApplication app(argc, argv);

    MainWindow window;
    window.hide();
    World* world = window.world;

    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface)) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    QOpenGLFramebufferObject target(kWidth, kHeight, QOpenGLFramebufferObject::CombinedDepthStencil);
    target.bind();

    BenchView view(nullptr);
    view.setParentWindow(&window);
    view.resize(kWidth, kHeight);
    view.initialize();

    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("%10s %10s %10s %10s %10s %8s   %s\n", "segments", "frame ms", "pass ms", "arrays ms", "begin ms",
                "ratio", "lines");
    for (int segments : {0, 100000, 1000000}) {
        fillWorld(world, segments);
        const int repeats = segments >= 1000000 ? 7 : 15;
        const double frame = bestMs(repeats, {[&] { view.frame(); }})[0];
        const std::vector<float> flat = flatSegments(world);
        for (bool smooth : {true, false}) {
            // The line state of the trace pass: blended, 1 pixel, not stippled.
            view.setupViewport(kWidth, kHeight);
            glDisable(GL_LINE_STIPPLE);
            glLineWidth(1);
            smooth ? glEnable(GL_LINE_SMOOTH) : glDisable(GL_LINE_SMOOTH);
            const std::vector<double> times = bestMs(repeats, {
                [&] { view.traceBatch.draw(*world->traces); },
                [&] { drawArrays(flat); },
                [&] { drawImmediate(flat); },
            });
            const double pass = times[0], arrays = times[1], begin = times[2];
            const double yardstick = std::min(arrays, begin);
            if (segments == 0)
                std::printf("%10d %10.2f %10s %10s %10s %8s   %s\n", segments, frame, "-", "-", "-", "-",
                            smooth ? "antialiased" : "plain");
            else
                std::printf("%10d %10.2f %10.2f %10.2f %10.2f %8.2f   %s\n", segments, frame, pass, arrays, begin,
                            pass / yardstick, smooth ? "antialiased" : "plain");
        }
    }
    target.release();
    context.doneCurrent();
    return 0;
}
