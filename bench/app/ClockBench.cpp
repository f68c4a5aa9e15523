// The window while its clock runs the 1000-body example, on one thread and on
// one per processor, as a user meets it:
//  - the frames the view draws per second and the updates made per second,
//    the window filling the screen, at speed 1 and at speed 10;
//  - how long a key on the speed slider takes to show, and a menu to open
//    after a click on its title, meanwhile.
// Times are wall-clock (what the user waits), the events posted through the
// busy event loop. Run under a display of the user's size:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/main/bench/app/bench_clock_window [SECONDS]
// or, for another example drawn from each frame of reference in turn (FIXED,
// CENTRED, ROTATING; the example's selection is the frame's body):
//   ... bench_clock_window SECONDS 04-trojans.txt FIXED ROTATING

#include "GLFormat.h"
#include "GLWidget.h"
#include "Keystroke.h"
#include "MainWindow.h"
#include "PairThreads.h"
#include "ViewFrame.h"
#include "World.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QSlider>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double elapsedMs(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double worst(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

// Moves `slider` one step with an arrow key through the event loop and
// returns the milliseconds until it shows the step; then takes it back.
double sliderKeystrokeMs(QSlider* slider)
{
    const int before = slider->value();
    const bool up = before < slider->maximum();
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::postEvent(slider, new QKeyEvent(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier));
    awaitShown("a keystroke", [&] { return slider->value() != before; });
    const double ms = elapsedMs(clock);
    QCoreApplication::postEvent(slider, new QKeyEvent(QEvent::KeyPress, up ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier));
    awaitShown("a keystroke's undoing", [&] { return slider->value() == before; });
    return ms;
}

void measure(int threads, double speed, int seconds, const char* example = "08-colliding-clusters.txt",
             const char* frame = nullptr)
{
    setPairThreads(threads);
    MainWindow window;
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.showMaximized();
    if (!window.openWorldFile(QStringLiteral(ORBITELLE_EXAMPLES_DIR "/") + example)) {
        std::printf("cannot open the example\n");
        std::exit(1);
    }
    if (frame != nullptr) {
        window.world->frame = frameNamed(frame).value_or(Frame::Fixed);
        std::printf("%s, frame %s: ", example, frameWord(window.world->frame));
    }
    awaitShown("the first frame",
        [&] { return window.glWidget->isVisible() && window.glWidget->frameRate.framesDrawn() > 0; });
    window.world->simSpeed = speed;
    window.s_start();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 500);

    const long long framesBefore = window.glWidget->frameRate.framesDrawn();
    const double timeBefore = window.world->elapsedTime;
    const long long stepsBefore = window.world->timeStepCount;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1000 * seconds)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double wallSeconds = elapsedMs(clock) / 1e3;
    const double frames = static_cast<double>(window.glWidget->frameRate.framesDrawn() - framesBefore);
    // Three steps of the energy check make an update unless it refines.
    const double updates = static_cast<double>(window.world->timeStepCount - stepsBefore) / 3;

    // The panel's fields take no keys while the clock runs; the speed slider
    // does, and a key on it is what a user types meanwhile.
    window.speedSlider->setFocus();
    std::vector<double> keys;
    for (int i = 0; i < 20; ++i)
        keys.push_back(sliderKeystrokeMs(window.speedSlider));
    std::vector<double> menus;
    for (int i = 0; i < 10; ++i)
        menus.push_back(menuOpeningMs(window.menuBar(), window.simulationMenu));
    const int bodies = window.world->bodies->getElements();
    window.s_stop();

    std::printf("%d thread%s, speed %2.0f: %5.1f frames/s, %6.1f updates/s (about; %d bodies at the end, "
                "simulated time +%.3g)\n", threads, threads == 1 ? " " : "s", speed, frames / wallSeconds,
        updates / wallSeconds, bodies, window.world->elapsedTime - timeBefore);
    std::printf("    keystroke median %6.1f ms, worst %6.1f ms; menu opening median %6.1f ms, worst %6.1f ms\n",
        median(keys), worst(keys), median(menus), worst(menus));
}

} // namespace

int main(int argc, char** argv)
{
    useCompatibilityContext();
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    std::printf("screen %dx%d, %d processors\n", screen.width(), screen.height(), processorCount());
    if (argc > 3) {
        for (int i = 3; i < argc; ++i)
            measure(processorCount(), 1.0, seconds, argv[2], argv[i]);
        return 0;
    }
    for (double speed : {1.0, 10.0}) {
        for (int threads : {1, processorCount()})
            measure(threads, speed, seconds);
    }
    return 0;
}
