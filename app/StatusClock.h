#pragma once

#include "ClockStatus.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class FrameRate;
class QFontMetrics;
class QLabel;
class QStatusBar;
class QTimer;
class World;
class WorldDocument;

/// The status bar's words when time nearly stands still: the closest pair,
/// how far apart, and what an update advances; long names elided for `metrics`.
QString stalledClockText(const World& world, const QFontMetrics& metrics);

/// The clock in the status bar: the elapsed time and the last step; while the
/// document runs, updates and frames per second, measured twice a second, and
/// a warning naming the closest pair while time nearly stands still.
class StatusClock : public QObject {
    Q_OBJECT

public:
    /// Puts its labels into `bar`; `frames` counts the view's frames.
    StatusClock(const WorldDocument& document, const FrameRate& frames, QStatusBar* bar, QObject* parent);

    QLabel* timeLabel = nullptr;
    QLabel* stepLabel = nullptr;
    QLabel* updatesRateLabel = nullptr;
    QLabel* framesRateLabel = nullptr;
    QLabel* stallLabel = nullptr;
    /// Measures the rates twice a second while the clock runs.
    QTimer* timer = nullptr;

    /// Shows the world's elapsed time and last step (the panel's refresh).
    void showClock();

public slots:
    void s_updatestatus();

private:
    void start();
    void stop();

    const WorldDocument& document;
    const FrameRate& frames;
    ClockStatus status;
    QElapsedTimer wallClock;
};
