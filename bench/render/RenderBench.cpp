// Frame cost of the scene view for worlds of 100, 300 and 1000 bodies (labels,
// vectors, cross-hair, grid; 0 and 100,000 trace segments) at the view's size
// in the maximised window, against two yardsticks measured in the same run:
//   bare frame: clear and finish the same target, nothing drawn;
//   bare draw:  the same primitives, each kind as one draw call from arrays
//               made beforehand, with the same widths, stipple and blending,
//               the labels through the view's own label pass (this ignores
//               the painting order where bodies overlap).
// Then the time of each pass of the frame, and the frame drawn body by body.
// Last, a click's pick in a world of 500 bodies and 100,000 trace segments,
// which draws the whole scene again in selection mode: the first pick in a
// fresh context (GL builds its selection path then) and the later ones.
// Run under a display: xvfb-run -a -s "-screen 0 1920x1080x24" bench/render/bench_render [--cpu]

// Before any header: Qt's own include of gl.h must already declare glMultiDrawArrays.
#define GL_GLEXT_PROTOTYPES
#include "BenchWorlds.h"
#include "GLFormat.h"
#include "SceneMath.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <GL/glext.h>

namespace {

using Batch = BodyBatches::Batch;

/// One frame's primitives, kind by kind, flattened once.
struct Primitives {
    std::vector<float> grid;   // x, y, z
    std::vector<float> traces; // C3F_V3F
    Batch ofKind[BodyBatches::KindCount];
    const BodyBatches* batches = nullptr;
};

Primitives gather(const World* world, GLWidget& view)
{
    Primitives p;
    p.batches = &view.bodyBatches;
    for (float x : gridLinePositions(view.visibleLeft, view.visibleRight, world->gridWidth))
        p.grid.insert(p.grid.end(), {x, view.visibleBottom, 0, x, view.visibleTop, 0});
    for (float y : gridLinePositions(view.visibleBottom, view.visibleTop, world->gridWidth))
        p.grid.insert(p.grid.end(), {view.visibleLeft, y, 0, view.visibleRight, y, 0});
    for (const ListNode* node = world->traces->getHead(); node; node = node->next) {
        const HistorySegment* s = segmentOf(node);
        for (const Vector* v : {&s->start, &s->end})
            p.traces.insert(p.traces.end(), {s->colorR, s->colorG, s->colorB, static_cast<float>(v->x),
                                             static_cast<float>(v->y), static_cast<float>(v->z)});
    }
    const BodyBatches& b = view.bodyBatches;
    for (int i = 0; i < b.batchCount(); ++i) {
        const Batch& from = b.batchAt(i);
        Batch& to = p.ofKind[from.kind];
        const int base = static_cast<int>(to.vertices.size() / 3);
        for (int first : from.firsts)
            to.firsts.push_back(base + first);
        to.counts.insert(to.counts.end(), from.counts.begin(), from.counts.end());
        to.vertices.insert(to.vertices.end(), from.vertices.begin(), from.vertices.end());
        to.colours.insert(to.colours.end(), from.colours.begin(), from.colours.end());
    }
    return p;
}

void coloured(GLenum mode, const Batch& b)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, b.vertices.data());
    glColorPointer(4, GL_FLOAT, 0, b.colours.data());
    glDrawArrays(mode, 0, static_cast<GLsizei>(b.vertices.size() / 3));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

/// The yardstick: every kind in one call, state set once per kind.
void bareDraw(GLWidget& view, const Primitives& p)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LINE_SMOOTH);
    glEnable(GL_LINE_STIPPLE);
    glColor4f(0.75f, 0.75f, 0.75f, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, p.grid.data());
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(p.grid.size() / 3));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_LINE_STIPPLE);
    glEnable(GL_LINE_SMOOTH);
    if (!p.traces.empty()) {
        glInterleavedArrays(GL_C3F_V3F, 0, p.traces.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(p.traces.size() / 6));
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    const Batch& discs = p.ofKind[BodyBatches::Disc];
    glVertexPointer(3, GL_FLOAT, 0, discs.vertices.data());
    glColorPointer(4, GL_FLOAT, 0, discs.colours.data());
    glMultiDrawArrays(GL_POLYGON, discs.firsts.data(), discs.counts.data(), static_cast<GLsizei>(discs.firsts.size()));
    const Batch& outlines = p.ofKind[BodyBatches::Outline];
    glVertexPointer(3, GL_FLOAT, 0, outlines.vertices.data());
    glColorPointer(4, GL_FLOAT, 0, outlines.colours.data());
    glLineWidth(3);
    glMultiDrawArrays(GL_LINE_STRIP, outlines.firsts.data(), outlines.counts.data(), static_cast<GLsizei>(outlines.firsts.size()));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    glPointSize(5);
    coloured(GL_POINTS, p.ofKind[BodyBatches::Dot]);
    coloured(GL_LINES, p.ofKind[BodyBatches::Velocity]);
    glEnable(GL_LINE_STIPPLE);
    coloured(GL_LINES, p.ofKind[BodyBatches::Acceleration]);
    glDisable(GL_LINE_STIPPLE);
    glLineWidth(1);
    glDisable(GL_LINE_SMOOTH);
    coloured(GL_LINES, p.ofKind[BodyBatches::CrossHair]);
    glEnable(GL_LINE_SMOOTH);

    // The labels are one quad each already: all of them in one call of the
    // view's own label pass.
    view.bodyBatches.drawBatch(p.ofKind[BodyBatches::Label]);
}

/// Frame and pick times in a context made for them, so the first pick is
/// the context's first. Leaves no context current.
void benchPick(MainWindow& window, QSize size)
{
    World* world = window.world;
    bench::fillWorld(world, 500, 100000);
    bench::OffscreenTarget target(size);
    if (!target.ready()) {
        std::fprintf(stderr, "no OpenGL context for the pick\n");
        return;
    }
    bench::BenchView view(nullptr);
    view.showIn(window, size);
    view.frame();
    glFinish();

    // On the selected body: its disc, dot, label and cross-hair are all hit.
    const Body* selected = world->getBody(world->selectedId);
    const int x = static_cast<int>((selected->position.x - view.visibleLeft) / (view.visibleRight - view.visibleLeft) * size.width());
    const int y = static_cast<int>((view.visibleTop - selected->position.y) / (view.visibleTop - view.visibleBottom) * size.height());
    const double start = bench::nowMs();
    const int first = view.pickBodyAt(x, y);
    const double firstMs = bench::nowMs() - start;
    int later = 0;
    const std::vector<double> t = bench::bestMs(9, {
        [&] { view.frame(); },
        [&] {
            // Each pick runs after a frame, on its projection, as a click does.
            later = view.pickBodyAt(x, y);
        },
    });
    std::printf("\npick at (%d, %d) with 500 bodies, 100000 segments: frame %.2f, first pick %.2f, later picks %.2f "
                "(found %s)\n",
                x, y, t[0], firstMs, t[1], first == world->selectedId && later == first ? "the selected body" : "another body");
}

} // namespace

int main(int argc, char** argv)
{
    useCompatibilityContext();
    QApplication app(argc, argv);
    bench::readOptions(argc, argv);
    MainWindow window;
    const QSize size = bench::defaultViewSize(window);
    World* world = window.world;

    bench::OffscreenTarget target(size);
    if (!target.ready()) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    bench::BenchView view(nullptr);
    view.showIn(window, size);

    std::printf("%d x %d, %s; best of interleaved rounds, milliseconds of %s\n", size.width(), size.height(),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), bench::cpuTime ? "processor time" : "wall clock");
    std::printf("%6s %8s | %8s %8s %8s %6s | %7s %7s %7s %7s %7s | %8s %7s\n", "bodies", "segments", "frame", "bare fr",
                "bare dr", "ratio", "grid", "traces", "gather", "bodies", "labels", "by body", "batches");
    for (int bodies : {100, 300, 1000})
        for (int segments : {0, 100000}) {
            bench::fillWorld(world, bodies, segments);
            view.frame();
            const Primitives p = gather(world, view);
            const unsigned noLabels = BodyBatches::kAllKinds & ~BodyBatches::kLabelKinds;
            const int repeats = bodies >= 1000 ? 5 : 9;
            // Each pass runs on the frame's projection, as it does within a frame.
            auto pass = [&](const std::function<void()>& f) {
                return [&view, &size, f] {
                    view.setupViewport(size.width(), size.height());
                    glLoadIdentity();
                    f();
                };
            };
            BodyBatches::View frameView;
            frameView.left = view.visibleLeft;
            frameView.right = view.visibleRight;
            frameView.bottom = view.visibleBottom;
            frameView.top = view.visibleTop;
            frameView.pixelWidth = size.width();
            frameView.pixelHeight = size.height();
            frameView.selectedId = world->selectedId;
            const std::vector<double> t = bench::bestMs(repeats, {
                [&] { view.frame(); },
                [&] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); },
                pass([&] { bareDraw(view, p); }),
                pass([&] { view.drawGrid(); }),
                pass([&] { view.drawTraces(); }),
                pass([&] { view.bodyBatches.build(*world->bodies, frameView); }),
                pass([&] { view.bodyBatches.draw(noLabels); }),
                pass([&] { view.bodyBatches.draw(BodyBatches::kLabelKinds); }),
                [&] {
                    view.drawBodiesOneByOneAlways = true;
                    view.frame();
                    view.drawBodiesOneByOneAlways = false;
                },
            });
            std::printf("%6d %8d | %8.2f %8.2f %8.2f %6.2f | %7.2f %7.2f %7.2f %7.2f %7.2f | %8.2f %7d\n", bodies, segments,
                        t[0], t[1], t[2], t[0] / t[2], t[3], t[4], t[5], t[6], t[7], t[8], view.bodyBatches.batchCount());
            std::fflush(stdout);
        }
    benchPick(window, size);
    return 0;
}
