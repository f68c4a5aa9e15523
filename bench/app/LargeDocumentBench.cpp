// What the document keeps and spends in a template's world of many bodies,
// through the window as a user works with it, each with the main thread's
// processor time, the wall time and the growth of the resident memory:
//  - a panel edit of one body's mass (one step of the Edit menu), its Undo;
//  - a run of UPDATES updates and its Stop (the run's step), the timeline's
//    keyframes and bytes after it, a Step Back, and Undo of the run;
//  - Store and Restore of a snapshot, with the size of its text;
//  - future paths switched on, with traces on for every body: the request on
//    the main thread, and the paths' points and memory once they are ready.
// Run under a display of the user's size:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24"
//     build/main/bench/app/bench_large_document [BODIES [UPDATES]]

#include "FuturePathsLayer.h"
#include "FuturePathsRows.h"
#include "GLFormat.h"
#include "GLWidget.h"
#include "Keystroke.h"
#include "MainWindow.h"
#include "NewFromTemplate.h"
#include "Timeline.h"
#include "World.h"
#include "WorldDocument.h"
#include "WorldTemplates.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScreen>
#include <QUndoStack>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>

namespace {

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double residentMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

/// Runs `action` and prints its cost, then `more` (what the document holds).
void measure(const char* what, const std::function<void()>& action, const std::function<std::string()>& more = {})
{
    const double rss = residentMB(), cpu = threadCpuMs();
    QElapsedTimer clock;
    clock.start();
    action();
    const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    std::printf("  %-34s main thread %8.1f ms, wall %8.1f ms, resident %+8.1f MB%s%s\n", what, threadCpuMs() - cpu,
        wall, residentMB() - rss, more ? ", " : "", more ? more().c_str() : "");
}

std::string historyHeld(const WorldDocument& document)
{
    char text[96];
    std::snprintf(text, sizeof text, "history %d steps, %.1f MB", document.history()->count(),
        static_cast<double>(document.historyBytes()) / 1e6);
    return text;
}

std::string timelineHeld(const WorldDocument& document)
{
    const Timeline& timeline = document.timeline();
    char text[160];
    std::snprintf(text, sizeof text, "timeline %d..%d, %zu keyframes every %lld updates, %.1f MB of %.0f MB",
        static_cast<int>(timeline.first()), static_cast<int>(timeline.last()), timeline.keyframes(),
        timeline.spacing(), static_cast<double>(timeline.heldBytes()) / 1e6,
        static_cast<double>(timeline.budget()) / 1e6);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    useCompatibilityContext();
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int bodies = argc > 1 ? std::atoi(argv[1]) : 100000;
    const long long updates = argc > 2 ? std::atoll(argv[2]) : 100;

    MainWindow window;
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.showMaximized();
    WorldDocument& document = *window.document;
    World& world = *window.world;
    measure("New from Template", [&] {
        newDocumentFromTemplate(document, worldTemplates().front(), TemplateChoice{bodies, 1});
        window.s_updatecontrols();
    });
    awaitShown("the first frame", [&] { return window.glWidget->frameRate.framesDrawn() > 0; });
    std::printf("%s, %d bodies\n", worldTemplates().front().title, world.bodies->getElements());

    world.selectedId = bodyOf(world.bodies->getTail())->id;
    window.s_updatecontrols();
    measure("panel edit of a mass", [&] {
        window.massEdit->setFocus();
        window.massEdit->clear();
        QCoreApplication::postEvent(window.massEdit, new QKeyEvent(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, "2"));
        QCoreApplication::postEvent(window.massEdit, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        awaitShown("the edit", [&] { return document.history()->canUndo(); });
    }, [&] { return historyHeld(document); });
    measure("Undo of the edit", [&] { window.undoAction->trigger(); }, [&] { return historyHeld(document); });
    measure("Redo of the edit", [&] { window.redoAction->trigger(); });

    measure("a run and its Stop", [&] {
        window.s_start();
        awaitShown("the run", [&] { return document.updatesMade() >= updates; });
        window.s_stop();
    }, [&] { return historyHeld(document) + ", " + timelineHeld(document); });
    measure("Step Back", [&] { window.stepBackAction->trigger(); }, [&] { return timelineHeld(document); });
    measure("a second Step Back", [&] { window.stepBackAction->trigger(); });
    measure("Undo of the run", [&] { window.undoAction->trigger(); }, [&] { return historyHeld(document); });

    QString label;
    measure("Store", [&] { label = document.store(); }, [&] {
        char text[64];
        std::snprintf(text, sizeof text, "text %.1f MB", static_cast<double>(document.snapshots().value(label).size()) / 1e6);
        return std::string(text);
    });
    measure("Restore", [&] { document.restore(label); }, [&] { return historyHeld(document); });

    for (ListNode* node = world.bodies->getHead(); node; node = node->next)
        bodyOf(node)->drawTrace = true;
    document.settle();
    // The view asks at its next look for changes; the request copies the world.
    const FuturePathsLayer& paths = window.glWidget->futurePaths;
    measure("future paths asked for", [&] {
        window.futurePaths->show(true);
        awaitShown("the request", [&] { return paths.fingerprint() != 0; });
    });
    measure("future paths ready and drawn", [&] {
        awaitShown("the future paths", [&] { return ((paths.fingerprint() - 1) & 1) != 0; });
        window.glWidget->repaint();
    });
    window.futurePaths->show(false);
    document.setModified(false);
    return 0;
}
