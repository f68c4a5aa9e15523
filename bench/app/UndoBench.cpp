// The memory the Edit menu's history keeps in the 1000-body example: after
// EDITS panel edits (mass of a body, a different body each time) and after
// RUNS runs of TICKS ticks each, with the processor time one Stop spends to
// record its run. The history's own count of its bytes (each shared body and
// trace piece once) and the growth of the process's resident memory.
// Run under a display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" bench/app/bench_undo_memory [EDITS RUNS TICKS]

#include "GLFormat.h"
#include "MainWindow.h"
#include "World.h"
#include "WorldDocument.h"

#include <QApplication>
#include <QLineEdit>
#include <QUndoStack>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace {

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

void report(const char* after, MainWindow& window, long baseKiB)
{
    std::printf("%s: %d bodies, %d steps kept, history %.1f MB, %d trace segments live, resident +%.1f MB\n",
                after, window.world->bodies->getElements(), window.document->history()->count(), window.document->historyBytes() / 1e6,
                window.world->traces->getElements(), (residentKiB() - baseKiB) / 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    useCompatibilityContext();
    QApplication app(argc, argv);
    const int edits = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 100;
    const int ticks = argc > 3 ? std::atoi(argv[3]) : 10;

    MainWindow window;
    if (!window.openWorldFile(ORBITELLE_EXAMPLES_DIR "/08-colliding-clusters.txt"))
        return 1;
    const int bodies = window.world->bodies->getElements();
    std::printf("%d bodies, undo limit %d\n", bodies, window.document->history()->undoLimit());
    const long baseKiB = residentKiB();
    report("opened", window, baseKiB);

    for (int i = 0; i < edits; ++i) {
        window.world->selectedId = bodyOf(window.world->bodies->getHead())->id + i % bodies;
        window.s_updatecontrols();
        // As a user's entry: a changed text, then the field's editingFinished.
        window.massEdit->setText(QString::number(1e-3 * (i + 1)));
        window.massEdit->setModified(true);
        emit window.massEdit->editingFinished();
    }
    report(qPrintable(QString("after %1 edits").arg(edits)), window, baseKiB);

    double stopSeconds = 0;
    double tickSeconds = 0;
    for (int i = 0; i < runs; ++i) {
        window.s_start();
        const double t0 = processorSeconds();
        for (int k = 0; k < ticks; ++k)
            window.s_updateworld();
        const double t1 = processorSeconds();
        window.s_stop();
        tickSeconds += t1 - t0;
        stopSeconds += processorSeconds() - t1;
    }
    report(qPrintable(QString("after %1 runs of %2 ticks").arg(runs).arg(ticks)), window, baseKiB);
    if (runs > 0)
        std::printf("processor time: a tick %.2f ms, a Stop (records the run) %.2f ms\n",
                    1e3 * tickSeconds / (runs * ticks), 1e3 * stopSeconds / runs);

    const double u0 = processorSeconds();
    int undone = 0;
    while (window.document->history()->canUndo()) {
        window.s_undo();
        ++undone;
    }
    std::printf("undoing %d steps: %.2f ms each\n", undone, 1e3 * (processorSeconds() - u0) / (undone ? undone : 1));
    return 0;
}
