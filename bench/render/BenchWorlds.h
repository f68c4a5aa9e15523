#pragma once
// Worlds and frame timing shared by the render benchmarks. Uses only what the
// scene view has always offered, so the frame benchmark also builds against
// older versions of the program for a comparison in one run.

#include "GLWidget.h"
#include "MainWindow.h"
#include "World.h"

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QScreen>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

/// Exposes the GL hooks so frames can be drawn into our own target.
class BenchView : public GLWidget {
public:
    using GLWidget::GLWidget;
    void initialize() { initializeGL(); }
    void frame() { paintGL(); }
    /// Shows `window`'s world at `size`, in the context current now.
    void showIn(MainWindow& window, QSize size)
    {
        setParentWindow(&window);
        resize(size);
        initializeGL();
    }
};

/// A context of its own, current, drawing into a framebuffer of `size`: frames
/// timed there pay for no window and no compositing. Releases both when it goes.
class OffscreenTarget {
public:
    explicit OffscreenTarget(QSize size)
    {
        surface.create();
        if (!context.create() || !context.makeCurrent(&surface))
            return;
        target = std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::CombinedDepthStencil);
        target->bind();
    }
    ~OffscreenTarget()
    {
        if (!target)
            return;
        // Another target may have been made current meanwhile.
        context.makeCurrent(&surface);
        target->release();
        target.reset();
        context.doneCurrent();
    }
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool ready() const { return target != nullptr; }

private:
    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> target;
};

/// The view's size in the program's maximised window on the current screen.
inline QSize defaultViewSize(MainWindow& window)
{
    window.showMaximized();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const QSize size = window.glWidget->size() * window.glWidget->devicePixelRatioF();
    window.hide();
    return size;
}

/// Set by --cpu: time the process's processor time (all of llvmpipe's threads)
/// instead of the wall clock; steadier when other programs load the machine.
inline bool cpuTime = false;

inline void readOptions(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--cpu") == 0)
            cpuTime = true;
}

inline double nowMs()
{
    if (cpuTime) {
        timespec t;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Fastest of `repeats` rounds, in milliseconds, for each of `draws`; every
/// draw is finished with glFinish. The rounds interleave the draws so that the
/// other load of a shared machine hits them alike, and the minimum is the cost
/// least disturbed by it.
inline std::vector<double> bestMs(int repeats, const std::vector<std::function<void()>>& draws)
{
    std::vector<double> best(draws.size(), 1e300);
    // Warm-up: GL compiles its code for new state on the first draws that use it.
    for (int i = 0; i < 3; ++i)
        for (const auto& draw : draws)
            draw();
    glFinish();
    for (int i = 0; i < repeats; ++i) {
        for (size_t d = 0; d < draws.size(); ++d) {
            const double start = nowMs();
            draws[d]();
            glFinish();
            best[d] = std::min(best[d], nowMs() - start);
        }
    }
    return best;
}

/// `bodies` bodies in two clusters of rings (as two star clusters meeting),
/// each named, with vectors, radius 0.15 (about 5 pixels at the default view
/// height of 20 units); the first body of the second cluster is selected.
/// `segments` trace segments in all, each body leaving a spiral.
inline void fillWorld(World* world, int bodies, int segments)
{
    world->cleanup();
    world->setDefaults();
    world->viewX = 0;
    world->viewY = 0;
    world->viewSize = 20;
    world->gridWidth = 1;
    // The fixed point, by number: compare.sh builds this file against older
    // trees, which have no names for the track modes.
    world->trackMode = 0;
    const int perBody = bodies > 0 ? segments / bodies : 0;
    int leftOver = segments - perBody * bodies;
    for (int b = 0; b < bodies; ++b) {
        const int cluster = b * 2 / bodies;
        const int inCluster = b - cluster * (bodies / 2);
        const double cx = cluster == 0 ? -6 : 6;
        const double ring = 0.8 + 5.0 * inCluster / (bodies / 2);
        const double phase = inCluster * 2.39996;
        const float r = (b % 3) / 2.0f, g = (b % 5) / 4.0f, bl = (b % 7) / 6.0f;
        const int own = perBody + (leftOver-- > 0 ? 1 : 0);
        Vector previous(cx + ring * std::cos(phase), ring * std::sin(phase), 0);
        for (int i = 1; i <= own; ++i) {
            const double a = phase + 4 * M_PI * i / own;
            const double rr = ring * (1 + 0.05 * i / own);
            const Vector next(cx + rr * std::cos(a), rr * std::sin(a), 0);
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
        const Vector offset(previous.x - cx, previous.y, 0);
        body->position = previous;
        body->velocity = Vector(-offset.y * 0.1, offset.x * 0.1, 0);
        body->acceleration = Vector(-offset.x * 0.05, -offset.y * 0.05, 0);
        body->radius = 0.15;
        body->colorR = r;
        body->colorG = g;
        body->colorB = bl;
        std::snprintf(body->name, sizeof body->name, "Body %d", b + 1);
        if (b == bodies / 2)
            world->selectedId = body->id;
    }
}

/// The first world a user might open: 100 bodies of radius 0.3 in a view 60
/// units high, named "P0" to "P99", with vectors, one of them selected.
inline void fillFirstWorld(World* world)
{
    world->cleanup();
    world->setDefaults();
    world->viewX = 0;
    world->viewY = 0;
    world->viewSize = 60;
    world->gridWidth = 1;
    world->trackMode = 0;
    for (int b = 0; b < 100; ++b) {
        Body* body = world->createBody();
        const double ring = 3 + 0.25 * b, phase = b * 2.39996;
        body->position = Vector(ring * std::cos(phase), ring * std::sin(phase), 0);
        body->velocity = Vector(-std::sin(phase), std::cos(phase), 0);
        body->acceleration = Vector(-0.3 * std::cos(phase), -0.3 * std::sin(phase), 0);
        body->radius = 0.3;
        body->colorR = (b % 3) / 2.0f;
        body->colorG = (b % 5) / 4.0f;
        body->colorB = (b % 7) / 6.0f;
        body->drawVector = true;
        std::snprintf(body->name, sizeof body->name, "P%d", b);
        if (b == 50)
            world->selectedId = body->id;
    }
}

} // namespace bench
