#pragma once

#include <QObject>

class QAction;
class QLabel;
class QSlider;
class QTimer;
class QWidget;
class WorldDocument;

/// The timeline's controls, listening to the document: the "Timeline" slider
/// with the moment's elapsed time beside it, one position per update from the
/// first to the last recorded, and the Simulation menu's "Step &Back" and
/// "Step &Forward". While the clock runs the slider follows the run; while it
/// stands, a drag brings back each moment it passes as one step of the
/// history, and so does each step of the keys or the menu.
class TimelineControls : public QObject {
    Q_OBJECT

public:
    /// The actions are children of `window`; the bar is for its Controls dock.
    TimelineControls(WorldDocument& document, QWidget* window);

    QWidget* bar() const { return barWidget; }
    QSlider* slider() const { return timelineSlider; }
    QLabel* timeLabel() const { return label; }
    QAction* stepBackAction() const { return stepBack; }
    QAction* stepForwardAction() const { return stepForward; }

    /// Shows where the world is on the timeline and what may be done.
    void refresh();

private:
    void moved(int value);
    void goToPending();

    WorldDocument& document;
    QWidget* barWidget;
    QSlider* timelineSlider;
    QLabel* label;
    QAction* stepBack;
    QAction* stepForward;
    // A drag asks for many moments; only the newest one waiting is brought
    // back once the events before it are handled.
    QTimer* pendingTimer;
    long long pending = -1;
};
