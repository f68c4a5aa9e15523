// Whole-frame cost of the scene view for the benchmark worlds, at the view's
// size in the maximised window. Builds against older versions of the program
// too (bench/render/compare.sh), so two versions can be measured in one run.
// Run under a display: xvfb-run -a -s "-screen 0 1920x1080x24" bench/render/bench_frame [--cpu]

#include "BenchWorlds.h"
#include "GLFormat.h"


namespace {

/// The first paints of the first world in a fresh context, one by one: what a
/// user pays in the first second after opening a world. Then the same scene
/// in a context that drew other worlds before.
void firstPaints(MainWindow& window)
{
    const QSize size(1200, 800);
    std::printf("first paints of 100 bodies at %d x %d in a fresh context, ms:", size.width(), size.height());
    {
        bench::OffscreenTarget target(size);
        if (!target.ready())
            return;
        bench::BenchView view(nullptr);
        bench::fillFirstWorld(window.world);
        view.showIn(window, size);
        for (int i = 0; i < 12; ++i) {
            const double start = bench::nowMs();
            view.frame();
            glFinish();
            std::printf(" %.1f", bench::nowMs() - start);
        }
        std::printf("\n");
    }
    bench::OffscreenTarget target(size);
    bench::BenchView view(nullptr);
    view.showIn(window, size);
    bench::fillWorld(window.world, 1000, 100000);
    for (int i = 0; i < 5; ++i)
        view.frame();
    bench::fillFirstWorld(window.world);
    const double later = bench::bestMs(9, {[&] { view.frame(); }})[0];
    std::printf("the same scene after other worlds: %.1f ms\n", later);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    useCompatibilityContext();
    QApplication app(argc, argv);
    bench::readOptions(argc, argv);
    MainWindow window;
    firstPaints(window);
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
