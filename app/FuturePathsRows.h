#pragma once

#include <QObject>

class FuturePathsLayer;
class QAction;
class QCheckBox;
class QFormLayout;
class QSpinBox;
class QStatusBar;
class World;

/// The future paths' choices: Camera > Show future paths, its twin check box
/// and the "Future steps" field in the View dock. They drive the view's
/// FuturePathsLayer and are kept in the settings (FuturePathsSettings.h), not
/// in the world file: they are the user's, not the world's.
class FuturePathsRows : public QObject {
    Q_OBJECT

public:
    /// The entry and the two widgets for `paths`, not yet placed.
    FuturePathsRows(FuturePathsLayer& paths, QObject* parent);

    QAction* action = nullptr;
    QCheckBox* check = nullptr;
    QSpinBox* stepsSpin = nullptr;

    /// Puts the check box and the "Future steps" row at the end of `form`.
    void addRowsTo(QFormLayout* form);
    /// Shows the choice kept in the settings, in the view and the widgets.
    void showStoredChoice();
    /// Shows or hides the future paths: the view, the entry, the check box and
    /// the settings follow.
    void show(bool shown);
    /// How many updates ahead the paths reach (0 to 100000): the view, the
    /// field and the settings follow.
    void setSteps(int steps);

    /// Tells in `bar` when the paths of `world` are asked for but too many of
    /// its bodies trace to compute them (kMostFuturePaths).
    void tellTooManyIn(const World& world, QStatusBar* bar);
    /// Looks again (the panel's refresh): says so once each time it becomes true.
    void refresh();

private:
    FuturePathsLayer& paths;
    const World* world = nullptr;
    QStatusBar* bar = nullptr;
    bool saidTooMany = false;
};
