#pragma once

#include <QScrollArea>

/// A dock's rows in a scroll area: a window shorter than all the rows of all
/// its docks (a small screen, a large scale factor, a lesson's notes) keeps
/// its own height, and the rows scroll, instead of the window growing past
/// the screen with its bottom out of sight. It asks for the height of all
/// its rows and can do with a few.
class DockScroller : public QScrollArea {
    Q_OBJECT

public:
    explicit DockScroller(QWidget* rows);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
