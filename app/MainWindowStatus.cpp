// The status bar: the clock's time and step, how fast it and the view run, and
// why the time stands nearly still when a close pair holds it.
#include "MainWindow.h"

#include "ClosestPair.h"
#include "GLWidget.h"
#include "PanelNumber.h"
#include "World.h"
#include "WorldDocument.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include <cmath>

namespace {

/// How often the rates are measured while the clock runs.
constexpr int kStatusIntervalMs = 500;

// The limit is the width of thirty average characters in the given font. The middle is cut, so
// both ends of a long name stay readable.
QString nameShown(const Body* body, const QFontMetrics& metrics)
{
    const QString name = QString::fromUtf8(body->name);
    if (name.isEmpty())
        return QObject::tr("an unnamed body");
    // Merged bodies carry the names of all they swallowed.
    return metrics.elidedText(name, Qt::ElideMiddle, metrics.averageCharWidth() * 30);
}

} // namespace

// The metrics must belong to the widget that shows the text, since the two names are cut to a
// width in pixels.
QString stalledClockText(const World& world, const QFontMetrics& metrics)
{
    const ClosestPair pair = closestPair(world);
    const QString step = panelNumberText(world.advancedTime);
    if (pair.a == nullptr)
        return QObject::tr("Time almost stands still: each update advances only %1.").arg(step);
    // One arg call with all four texts replaces the markers in a single pass, so a body name that
    // contains "%1" is not filled in by a later argument.
    return QObject::tr("Time almost stands still: %1 and %2 are %3 apart, so each update advances only %4.")
        .arg(nameShown(pair.a, metrics), nameShown(pair.b, metrics), panelNumberText(pair.distance), step);
}

void MainWindow::createStatusBar()
{
    stallLabel = new QLabel(this);
    stallLabel->setStyleSheet("QLabel { color: #a00000; }");
    // Stretch 1 gives this label the spare width. The permanent labels keep to the right, where
    // the bar's temporary messages do not cover them.
    statusBar()->addWidget(stallLabel, 1);
    clockTimeLabel = new QLabel(this);
    clockStepLabel = new QLabel(this);
    updatesRateLabel = new QLabel(this);
    framesRateLabel = new QLabel(this);
    for (QLabel* label : {clockTimeLabel, clockStepLabel, updatesRateLabel, framesRateLabel})
        statusBar()->addPermanentWidget(label);
    stallLabel->hide();
    updatesRateLabel->hide();
    framesRateLabel->hide();

    statusTimer = new QTimer(this);
    statusTimer->setInterval(kStatusIntervalMs);
    connect(statusTimer, &QTimer::timeout, this, &MainWindow::s_updatestatus);
    // Started once here, so the readings that start and look receive are milliseconds from the
    // same origin.
    statusClock.start();
}

void MainWindow::startClockStatus()
{
    // Hands over the readings of this moment before the timer starts; the first timeout brings the
    // next ones 500 ms later.
    clockStatus.start(statusClock.elapsed(), document->updatesMade(), glWidget->frameRate.framesDrawn());
    statusTimer->start();
}

void MainWindow::stopClockStatus()
{
    // The time and step labels stay, since they are still true of a stopped clock, while the rates
    // and the warning are not.
    statusTimer->stop();
    stallLabel->hide();
    updatesRateLabel->hide();
    framesRateLabel->hide();
}

void MainWindow::s_updatestatus()
{
    // A call while the clock stands must not bring back the labels that stopClockStatus hid.
    if (!running)
        return;
    // The last argument follows the zoom: a view size of 500 passes 5.
    clockStatus.look(statusClock.elapsed(), document->updatesMade(), glWidget->frameRate.framesDrawn(), world->advancedTime,
                     world->viewSize / 100);
    updatesRateLabel->setText(tr("%1 updates/s").arg(std::lround(clockStatus.updatesPerSecond())));
    framesRateLabel->setText(tr("%1 frames/s").arg(std::lround(clockStatus.framesPerSecond())));
    updatesRateLabel->show();
    framesRateLabel->show();
    // The closest pair is searched for only during a stall, and again at each timeout, so the
    // names and the distance follow the bodies.
    if (clockStatus.stalled()) {
        stallLabel->setText(stalledClockText(*world, stallLabel->fontMetrics()));
        stallLabel->show();
    } else {
        stallLabel->hide();
    }
}

void MainWindow::showClockInStatusBar()
{
    clockTimeLabel->setText(tr("Time %1").arg(panelNumberText(world->elapsedTime)));
    clockStepLabel->setText(tr("Step length %1").arg(panelNumberText(world->advancedTime)));
}
