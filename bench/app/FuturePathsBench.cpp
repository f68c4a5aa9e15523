// Future paths through the window, as a user meets them:
//  - from an edit of a body's velocity in the panel to the first frame that
//    shows the paths of the edited world, for 10, 100, 300 and 1000 bodies,
//    300 updates ahead;
//  - how long a keystroke in a panel field takes to show while a 1000-body
//    computation runs, against the same with no computation.
// Times are wall-clock (what the user waits) with the process's processor
// time beside them (all threads). Run under a display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" bench/app/bench_future_paths_window

#include "GLFormat.h"
#include "GLWidget.h"
#include "Keystroke.h"
#include "MainWindow.h"
#include "World.h"

#include "../core/OrbitingWorld.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double processorSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

void fill(MainWindow& window, int bodies)
{
    window.world->cleanup();
    window.world->setDefaults();
    orbitingworld::fillOrbitingWorld(*window.world, bodies);
    window.world->selectedId = bodyOf(window.world->bodies->getTail())->id;
    window.s_updatecontrols();
}

void waitForNewestFrame(MainWindow& window)
{
    GLWidget* view = window.glWidget;
    while (!view->futurePaths.published().current)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // The news arrives as a queued call that draws the frame with the paths.
    QCoreApplication::processEvents();
}

void printKeystrokes(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("  %-34s median %6.2f ms, 90th percentile %6.2f ms, worst %6.2f ms (%zu keys)\n", what,
                ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back(), ms.size());
}

} // namespace

int main(int argc, char** argv)
{
    useCompatibilityContext();
    QApplication app(argc, argv);
    // Each line as it is measured, also into a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    MainWindow window;
    window.show();
    // Frames are drawn only once the window is on the screen.
    while (!window.glWidget->isVisible() || window.glWidget->frameRate.framesDrawn() == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    window.glWidget->futurePaths.setShown(true);
    window.glWidget->futurePaths.setSteps(300);

    std::printf("edit to first frame with the new paths (300 updates ahead):\n");
    for (int bodies : {10, 100, 300, 1000}) {
        fill(window, bodies);
        waitForNewestFrame(window);
        std::vector<double> wall;
        std::vector<double> processor;
        for (int edit = 0; edit < (bodies >= 1000 ? 2 : 5); ++edit) {
            QElapsedTimer clock;
            clock.start();
            const double cpu = processorSeconds();
            window.velXEdit->setText(QString::number(0.01 * (edit + 1)));
            window.s_changedvelx();
            waitForNewestFrame(window);
            wall.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            processor.push_back(1e3 * (processorSeconds() - cpu));
        }
        std::sort(wall.begin(), wall.end());
        std::sort(processor.begin(), processor.end());
        std::printf("  %4d bodies: %8.1f ms wall, %8.1f ms processor (median of %zu edits)\n", bodies,
                    wall[wall.size() / 2], processor[processor.size() / 2], wall.size());
    }

    std::printf("keystroke to field, 1000 bodies:\n");
    fill(window, 1000);
    waitForNewestFrame(window);
    window.nameEdit->setFocus();
    std::vector<double> idle;
    for (int i = 0; i < 40; ++i)
        idle.push_back(keystrokeMs(window.nameEdit));
    printKeystrokes("no computation running:", idle);
    // Far more updates than the keystrokes last: the worker computes throughout.
    window.glWidget->futurePaths.setSteps(100000);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    std::vector<double> busy;
    for (int i = 0; i < 40; ++i)
        busy.push_back(keystrokeMs(window.nameEdit));
    const bool computing = !window.glWidget->futurePaths.idle();
    printKeystrokes(computing ? "during a 1000-body computation:" : "(the computation ended early!)", busy);
    return 0;
}
