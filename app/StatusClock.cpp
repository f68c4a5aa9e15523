// The status bar: the clock's time and step, how fast it and the view run, and
// why the time stands nearly still when a close pair holds it.
#include "StatusClock.h"

#include "ClosestPair.h"
#include "FrameRate.h"
#include "PanelNumber.h"
#include "UnitsDisplay.h"
#include "World.h"
#include "WorldDocument.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include <cmath>

namespace {

/// How often the rates are measured while the clock runs.
constexpr int kIntervalMs = 500;

// The limit is a width, thirty average characters of the given font. The cut is made in the
// middle, so the beginning and the end of a long name stay readable.
QString nameShown(const Body* body, const QFontMetrics& metrics)
{
    const QString name = QString::fromUtf8(body->name);
    if (name.isEmpty())
        return QObject::tr("an unnamed body");
    // Merged bodies carry the names of all they swallowed.
    return metrics.elidedText(name, Qt::ElideMiddle, metrics.averageCharWidth() * 30);
}

} // namespace

QString stalledClockText(const World& world, const QFontMetrics& metrics)
{
    const ClosestPair pair = closestPair(world);
    const QString step = panelNumberText(world.advancedTime);
    // Without a pair to name, the message tells only the step.
    if (pair.a == nullptr)
        return QObject::tr("Time almost stands still: each update advances only %1.").arg(step);
    // The four texts go in with a single arg() call, so a "%3" inside a body's name stays as it
    // is; chained calls would replace it.
    return QObject::tr("Time almost stands still: %1 and %2 are %3 apart, so each update advances only %4.")
        .arg(nameShown(pair.a, metrics), nameShown(pair.b, metrics), panelNumberText(pair.distance), step);
}

// The document and the frame counter are held by reference, so both must outlive this object. The
// labels belong to the status bar, the timer to this object.
StatusClock::StatusClock(const WorldDocument& document, const FrameRate& frames, QStatusBar* bar, QObject* parent)
    : QObject(parent), document(document), frames(frames)
{
    stallLabel = new QLabel(bar);
    stallLabel->setStyleSheet("QLabel { color: #a00000; }");
    // As an ordinary widget it can be covered by a temporary message of the status bar, unlike the
    // permanent labels added below.
    bar->addWidget(stallLabel, 1);
    timeLabel = new QLabel(bar);
    stepLabel = new QLabel(bar);
    updatesRateLabel = new QLabel(bar);
    framesRateLabel = new QLabel(bar);
    for (QLabel* label : {timeLabel, stepLabel, updatesRateLabel, framesRateLabel})
        bar->addPermanentWidget(label);
    stallLabel->hide();
    updatesRateLabel->hide();
    framesRateLabel->hide();

    timer = new QTimer(this);
    timer->setInterval(kIntervalMs);
    connect(timer, &QTimer::timeout, this, &StatusClock::s_updatestatus);
    // Started once and left running, so the readings taken in start() and in s_updatestatus() are
    // on the same scale across runs.
    wallClock.start();

    connect(&document, &WorldDocument::runStarted, this, &StatusClock::start);
    connect(&document, &WorldDocument::runStopped, this, &StatusClock::stop);
}

void StatusClock::start()
{
    // Hands over the readings at the beginning of the run before the timer starts; the timer's
    // first look follows about 500 ms later.
    status.start(wallClock.elapsed(), document.updatesMade(), frames.framesDrawn());
    timer->start();
}

void StatusClock::stop()
{
    // The hidden labels keep their last texts; s_updatestatus() sets new ones before it shows them
    // again.
    timer->stop();
    stallLabel->hide();
    updatesRateLabel->hide();
    framesRateLabel->hide();
}

void StatusClock::s_updatestatus()
{
    // The slot is public and may be called while the clock stands; the labels that stop() hid then
    // stay hidden.
    if (!document.isRunning())
        return;
    const World& world = document.world();
    status.look(wallClock.elapsed(), document.updatesMade(), frames.framesDrawn(), world.advancedTime,
                world.viewSize / 100);
    updatesRateLabel->setText(tr("%1 updates/s").arg(std::lround(status.updatesPerSecond())));
    framesRateLabel->setText(tr("%1 frames/s").arg(std::lround(status.framesPerSecond())));
    updatesRateLabel->show();
    framesRateLabel->show();
    // The text, and with it the search for the closest pair, is made only while the clock is
    // stalled.
    if (status.stalled()) {
        stallLabel->setText(stalledClockText(world, stallLabel->fontMetrics()));
        stallLabel->show();
    } else {
        stallLabel->hide();
    }
}

// Independent of the timer and of whether the clock runs; the rates and the warning are left
// alone.
void StatusClock::showClock()
{
    const World& world = document.world();
    const auto time = [&world](double t) { return withUnitText(panelNumberText(t), world.units, Quantity::Time); };
    timeLabel->setText(tr("Time %1").arg(time(world.elapsedTime)));
    stepLabel->setText(tr("Step length %1").arg(time(world.advancedTime)));
}
