// Whole-frame cost of the scene view for the benchmark worlds, at the view's
// size in the maximised window. Builds against older versions of the program
// too (bench/render/compare.sh), so two versions can be measured in one run.
// Run under a display: xvfb-run -a -s "-screen 0 1920x1080x24" bench/render/bench_frame [--cpu]

#include "BenchWorlds.h"
#include "GLFormat.h"


int main(int argc, char** argv)
{
    useCompatibilityContext();
    QApplication app(argc, argv);
    bench::readOptions(argc, argv);
    MainWindow window;
    const QSize size = bench::defaultViewSize(window);

    bench::OffscreenTarget target(size);
    if (!target.ready()) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    bench::BenchView view(nullptr);
    view.showIn(window, size);

    std::printf("%d x %d, %s, milliseconds of %s\n", size.width(), size.height(),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), bench::cpuTime ? "processor time" : "wall clock");
    std::printf("%8s %10s %10s\n", "bodies", "segments", "frame ms");
    for (int bodies : {100, 300, 1000})
        for (int segments : {0, 100000}) {
            bench::fillWorld(window.world, bodies, segments);
            const double frame = bench::bestMs(bodies >= 1000 ? 5 : 9, {[&] { view.frame(); }})[0];
            std::printf("%8d %10d %10.2f\n", bodies, segments, frame);
            std::fflush(stdout);
        }
    return 0;
}
