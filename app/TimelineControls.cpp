#include "TimelineControls.h"

#include "PanelNumber.h"
#include "Timeline.h"
#include "TimelineSettings.h"
#include "World.h"
#include "WorldDocument.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <climits>

TimelineControls::TimelineControls(WorldDocument& document, QWidget* window)
    : QObject(window), document(document), barWidget(new QWidget()), timelineSlider(new QSlider(Qt::Horizontal)),
      label(new QLabel()), stepBack(new QAction(tr("Step &Back"), window)),
      stepForward(new QAction(tr("Step &Forward"), window)), pendingTimer(new QTimer(this))
{
    document.setTimelineBudget(readTimelineBudget());
    timelineSlider->setAccessibleName(tr("Timeline"));
    timelineSlider->setPageStep(10);
    QHBoxLayout* layout = new QHBoxLayout(barWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(timelineSlider, 1);
    layout->addWidget(label);
    // Wide enough for any time of six digits, so the slider keeps its length
    // under the mouse as the time beside it changes.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("-8.88888e+88")));

    // Alt with the arrows: a focused field keeps Ctrl and Shift with them for
    // its own cursor, and the Camera menu pans with Ctrl.
    stepBack->setShortcut(QKeySequence(Qt::AltModifier | Qt::Key_Left));
    stepForward->setShortcut(QKeySequence(Qt::AltModifier | Qt::Key_Right));
    connect(stepBack, &QAction::triggered, this, [this] { this->document.stepBack(); });
    connect(stepForward, &QAction::triggered, this, [this] { this->document.stepForward(); });

    pendingTimer->setSingleShot(true);
    pendingTimer->setInterval(0);
    connect(pendingTimer, &QTimer::timeout, this, &TimelineControls::goToPending);
    connect(timelineSlider, &QSlider::valueChanged, this, &TimelineControls::moved);
    connect(timelineSlider, &QSlider::sliderPressed, this, [this] { this->document.beginMove(); });
    connect(timelineSlider, &QSlider::sliderReleased, this, [this] {
        goToPending();
        this->document.endMove();
    });

    connect(&document, &WorldDocument::ticked, this, &TimelineControls::refresh);
    connect(&document, &WorldDocument::timelineMoved, this, &TimelineControls::refresh);
    connect(&document, &WorldDocument::worldEdited, this, &TimelineControls::refresh);
    connect(&document, &WorldDocument::worldReplaced, this, &TimelineControls::refresh);
    connect(&document, &WorldDocument::runStarted, this, &TimelineControls::refresh);
    connect(&document, &WorldDocument::runStopped, this, &TimelineControls::refresh);
    refresh();
}

void TimelineControls::refresh()
{
    const Timeline& timeline = document.timeline();
    const bool running = document.isRunning();
    // Positions count from the first moment; a run past the slider's range
    // shows its end at the slider's end.
    const auto position = [&](long long moment) {
        return static_cast<int>(std::min<long long>(moment - timeline.first(), INT_MAX));
    };
    {
        const QSignalBlocker blocker(timelineSlider);
        timelineSlider->setRange(0, position(timeline.last()));
        timelineSlider->setValue(position(timeline.moment()));
    }
    timelineSlider->setEnabled(!running && timeline.last() > timeline.first());
    label->setText(panelNumberText(document.world().elapsedTime));
    stepBack->setEnabled(!running && timeline.moment() > timeline.first());
    stepForward->setEnabled(!running);
}

void TimelineControls::moved(int value)
{
    pending = document.timeline().first() + value;
    // A press on the groove or a key is a move of its own; a drag's moves
    // wait for the events before them.
    if (timelineSlider->isSliderDown())
        pendingTimer->start();
    else
        goToPending();
}

void TimelineControls::goToPending()
{
    pendingTimer->stop();
    if (pending < 0)
        return;
    const long long moment = pending;
    pending = -1;
    document.goTo(moment);
    // A moment that could not be brought back leaves the slider where the world is.
    refresh();
}
