// The window with a template's world of many bodies, maximised, as a user
// meets it after File > New from Template:
//  - a frame drawn while the clock stands (wall and processor time), with all
//    labels and with the selected one only;
//  - the main thread's processor time per second while nothing changes;
//  - frames and updates per second while the clock runs, and the main
//    thread's time for a tick's update, frame and panel refresh;
//  - how long a click on the view takes to select, a menu to open and a panel
//    field to show a keystroke, while the clock stands and while it runs.
// Run under a display of the user's size:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24"
//     build/main/bench/app/bench_large_world [BODIES [SECONDS [TEMPLATE [frames]]]]
// ("frames": only frames drawn one after the other, for a profiler.)

#include "GLFormat.h"
#include "GLWidget.h"
#include "Keystroke.h"
#include "MainWindow.h"
#include "NewFromTemplate.h"
#include "World.h"
#include "WorldDocument.h"
#include "WorldTemplates.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <ctime>
#include <vector>

namespace {

/// A wait for an answer ends after this long, and the time says so.
constexpr int kGiveUpMs = 10000;

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double elapsedMs(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Lets the event loop run, sleeping when it has nothing to do, as a user's does.
void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Frames drawn now, one after the other: wall and processor milliseconds each.
void framesStopped(MainWindow& window, const char* what)
{
    GLWidget* view = window.glWidget;
    const int frames = 30;
    view->repaint();
    QElapsedTimer clock;
    clock.start();
    const double cpu = processCpuMs(), mainCpu = threadCpuMs();
    for (int i = 0; i < frames; ++i)
        view->repaint();
    std::printf("  frame, stopped, %-14s %7.1f ms wall, %7.1f ms processor (%6.1f on the main thread)\n", what,
        elapsedMs(clock) / frames, (processCpuMs() - cpu) / frames, (threadCpuMs() - mainCpu) / frames);
}

struct Answer {
    double wallMs;
    // The main thread's processor time over the same span: what the window
    // itself spent, whatever else the machine was doing.
    double mainThreadMs;
};

// Clicks the view where `body` is drawn; the time until the next frame after
// the selection changed.
Answer click(MainWindow& window, const Body& body)
{
    GLWidget* view = window.glWidget;
    const World& world = *window.world;
    const double x = (body.position.x - view->visibleLeft) / (view->visibleRight - view->visibleLeft) * view->width();
    const double y = (view->visibleTop - body.position.y) / (view->visibleTop - view->visibleBottom) * view->height();
    const QPointF at(x, y);
    const int selectedBefore = world.selectedId;
    QElapsedTimer clock;
    clock.start();
    const double cpu = threadCpuMs();
    QCoreApplication::postEvent(view, new QMouseEvent(QEvent::MouseButtonPress, at, view->mapToGlobal(at),
                                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(view, new QMouseEvent(QEvent::MouseButtonRelease, at, view->mapToGlobal(at),
                                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    // The frames drawn before the pass of the event loop that selects: that
    // pass may draw the new frame too (posted events go before the timers).
    long long frames = view->frameRate.framesDrawn();
    while (world.selectedId == selectedBefore && clock.elapsed() < kGiveUpMs) {
        frames = view->frameRate.framesDrawn();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    }
    while (view->frameRate.framesDrawn() == frames && clock.elapsed() < kGiveUpMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    return {elapsedMs(clock), threadCpuMs() - cpu};
}

void answers(MainWindow& window, const char* when, bool typing)
{
    std::vector<double> clicks, clicksCpu, menus, keys;
    int k = 0;
    for (const ListNode* node = window.world->bodies->getHead(); node && clicks.size() < 5; node = node->next, ++k) {
        // Bodies spread over the disc, not only its heavy centre.
        if (k % 997 == 0) {
            const Answer a = click(window, *bodyOf(node));
            clicks.push_back(a.wallMs);
            clicksCpu.push_back(a.mainThreadMs);
        }
    }
    for (int i = 0; i < 5; ++i)
        menus.push_back(menuOpeningMs(window.menuBar(), window.simulationMenu));
    // Typing into the selected body's name, timed until the field shows it.
    window.nameEdit->setFocus();
    for (int i = 0; typing && i < 5; ++i)
        keys.push_back(keystrokeMs(window.nameEdit));
    if (keys.empty())
        keys.push_back(0);
    std::printf("  %s: click to selected frame median %6.1f ms (main thread %.1f ms), menu %6.1f ms, keystroke "
                "%6.1f ms\n",
        when, median(clicks), median(clicksCpu), median(menus), median(keys));
}

} // namespace

int main(int argc, char** argv)
{
    useCompatibilityContext();
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int bodies = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    const int which = argc > 3 ? std::atoi(argv[3]) : 0;
    const WorldTemplate& from = worldTemplates().at(static_cast<size_t>(which));

    MainWindow window;
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.showMaximized();
    newDocumentFromTemplate(*window.document, from, TemplateChoice{bodies, 1});
    window.s_updatecontrols();
    QElapsedTimer clock;
    clock.start();
    while (!window.glWidget->isVisible() || window.glWidget->frameRate.framesDrawn() == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    std::printf("%s, %d bodies, view %dx%d: first frame after %.0f ms\n", from.title,
        window.world->bodies->getElements(), window.glWidget->width(), window.glWidget->height(), elapsedMs(clock));

    if (argc > 4 && std::string(argv[4]) == "frames") {
        // Frames alone, one after the other, for a profiler to look at.
        for (int i = 0; i < 10; ++i)
            window.glWidget->repaint();
        framesStopped(window, "all labels:");
        return 0;
    }
    for (int choice : {0, 1}) {
        window.labelsCombo->setCurrentIndex(choice);
        waitMs(200);
        framesStopped(window, choice == 0 ? "all labels:" : "selected label:");
    }
    window.labelsCombo->setCurrentIndex(0);
    waitMs(500);

    {
        const double mainCpu = threadCpuMs(), cpu = processCpuMs();
        const long long frames = window.glWidget->frameRate.framesDrawn();
        QElapsedTimer idle;
        idle.start();
        waitMs(1000 * seconds);
        const double wall = elapsedMs(idle);
        std::printf("  stopped, nothing changing: main thread %.2f %% of a core, process %.2f %%, %lld frames\n",
            100 * (threadCpuMs() - mainCpu) / wall, 100 * (processCpuMs() - cpu) / wall,
            window.glWidget->frameRate.framesDrawn() - frames);
    }
    if (argc > 4 && std::string(argv[4]) == "refresh") {
        // Each refresh shows another body, as after a click.
        const ListNode* node = window.world->bodies->getHead();
        for (int i = 0; i < 20 && node; ++i) {
            window.world->selectedId = bodyOf(node)->id;
            window.s_updatecontrols();
            for (int k = 0; k < 4999 && node; ++k)
                node = node->next;
        }
        window.document->setModified(false);
        return 0;
    }
    answers(window, "stopped", true);
    {
        // The parts of a click's answer, each timed alone.
        GLWidget* view = window.glWidget;
        const Body* some = bodyOf(window.world->bodies->getTail());
        const int x = static_cast<int>((some->position.x - view->visibleLeft) / (view->visibleRight - view->visibleLeft) * view->width());
        const int y = static_cast<int>((view->visibleTop - some->position.y) / (view->visibleTop - view->visibleBottom) * view->height());
        double at = threadCpuMs();
        const auto lap = [&at] {
            const double before = at;
            at = threadCpuMs();
            return at - before;
        };
        view->handleSelection(x, y);
        const double pick = lap();
        window.s_updatecontrols();
        const double refresh = lap();
        view->repaint();
        std::printf("  a click's parts on the main thread: pick %.1f ms, panel refresh %.1f ms, frame %.1f ms\n",
            pick, refresh, lap());
    }
    if (argc > 4 && std::string(argv[4]) == "stopped") {
        window.document->setModified(false);
        return 0;
    }

    window.s_start();
    waitMs(500);
    {
        const long long frames = window.glWidget->frameRate.framesDrawn();
        const long long updates = window.document->updatesMade();
        const double cpu = processCpuMs();
        QElapsedTimer run;
        run.start();
        waitMs(1000 * seconds);
        const double wall = elapsedMs(run) / 1e3;
        std::printf("  running: %.2f frames/s, %.2f updates/s, process %.0f %% of a core\n",
            static_cast<double>(window.glWidget->frameRate.framesDrawn() - frames) / wall,
            static_cast<double>(window.document->updatesMade() - updates) / wall,
            (processCpuMs() - cpu) / wall / 10);
    }
    {
        // The parts of a running tick, each timed alone on the main thread
        // (the update's own helpers and the GL driver's threads not counted),
        // and the whole process's processor time for the frame.
        const int ticks = 5;
        double update = 0, frame = 0, frameProcess = 0, refresh = 0;
        for (int i = 0; i < ticks; ++i) {
            double at = threadCpuMs();
            window.s_updateworld();
            update += threadCpuMs() - at;
            at = threadCpuMs();
            const double process = processCpuMs();
            window.glWidget->repaint();
            frame += threadCpuMs() - at;
            frameProcess += processCpuMs() - process;
            at = threadCpuMs();
            window.s_updatecontrols();
            refresh += threadCpuMs() - at;
        }
        std::printf("  a running tick's parts on the main thread: update %.1f ms, frame %.1f ms (process %.1f ms), "
                    "panel refresh %.1f ms\n",
            update / ticks, frame / ticks, frameProcess / ticks, refresh / ticks);
    }
    // (A keystroke is not timed: the running clock's refresh rewrites the field.)
    answers(window, "running", false);
    window.s_stop();
    window.document->setModified(false);
    return 0;
}
