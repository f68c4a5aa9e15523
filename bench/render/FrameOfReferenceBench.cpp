// Cost of drawing a million trace pieces from the rotating frame against the
// fixed frame: a star, a giant and six Trojans run until their traces hold
// 1,000,000 pieces, then the trace pass and the whole frame are timed in both
// frames, interleaved, at the view's size in the maximised window. The
// rotating frame looks up the frame's pose of each recorded update once and
// turns every vertex; the fixed frame copies the vertices as they are.
// Run under a display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" bench/render/bench_frame_of_reference [--cpu]

#include "BenchWorlds.h"

#include "GLFormat.h"

int main(int argc, char** argv)
{
    useCompatibilityContext();
    QApplication app(argc, argv);
    bench::readOptions(argc, argv);
    MainWindow window;
    const QSize size = bench::defaultViewSize(window);
    World* world = window.world;
    if (!window.openWorldFile(ORBITELLE_EXAMPLES_DIR "/04-trojans.txt")) {
        std::fprintf(stderr, "cannot open the example\n");
        return 1;
    }
    const Body* giant = world->getBody("Giant");
    world->selectedId = giant->id;
    const double start = bench::nowMs();
    while (world->traces->getElements() < 1000000)
        world->update();
    const double running = bench::nowMs() - start;

    bench::OffscreenTarget target(size);
    if (!target.ready()) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    bench::BenchView view(nullptr);
    view.showIn(window, size);
    std::printf("%d x %d, %s; %d trace pieces of %lld updates (run in %.0f ms); best of interleaved rounds, "
                "milliseconds of %s\n",
                size.width(), size.height(), reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                world->traces->getElements(), static_cast<long long>(world->moments.lastMoment()), running,
                bench::cpuTime ? "processor time" : "wall clock");
    auto inFrame = [&](Frame frame, const std::function<void()>& f) {
        return [&view, &size, world, frame, f] {
            world->frame = frame;
            view.frame(); // follows the frame
            view.setupViewport(size.width(), size.height());
            glLoadIdentity();
            const double t0 = bench::nowMs();
            f();
            glFinish();
            return bench::nowMs() - t0;
        };
    };
    const auto fixedTraces = inFrame(Frame::Fixed, [&] { view.drawTraces(); });
    const auto rotatingTraces = inFrame(Frame::Rotating, [&] { view.drawTraces(); });
    double best[2] = {1e300, 1e300};
    for (int round = 0; round < 7; ++round) {
        best[0] = std::min(best[0], fixedTraces());
        best[1] = std::min(best[1], rotatingTraces());
    }
    const std::vector<double> frames = bench::bestMs(7, {
        [&] { world->frame = Frame::Fixed; view.frame(); },
        [&] { world->frame = Frame::Rotating; view.frame(); },
    });
    std::printf("%-10s %12s %12s\n", "frame", "trace pass", "whole frame");
    std::printf("%-10s %12.2f %12.2f\n", "fixed", best[0], frames[0]);
    std::printf("%-10s %12.2f %12.2f\n", "rotating", best[1], frames[1]);
    std::printf("rotating / fixed: trace pass %.2f, whole frame %.2f\n", best[1] / best[0], frames[1] / frames[0]);
    return 0;
}
