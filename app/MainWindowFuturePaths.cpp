/*
 * Keeps one choice, whether future paths are shown and over how many steps, the same in a menu
 * entry, a check box, a spin box, the view and the settings. User edits pass through
 * showFuturePaths or setFutureSteps, which write the settings last. showFuturePathsChoice goes the
 * other way, from the settings to the view and widgets, so these must exist by then.
 */
#include "MainWindow.h"

#include "FuturePathsSettings.h"
#include "GLWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>

// Last in the Camera menu; the choice is the user's, not the world's, so it
// lives in the settings and not in the world file.
void MainWindow::createFuturePathsEntry()
{
    cameraMenu->addSeparator();
    futurePathsAction = new QAction("Show &future paths", this);
    futurePathsAction->setCheckable(true);
    connect(futurePathsAction, &QAction::triggered, this, [this](bool checked) { showFuturePaths(checked); });
    cameraMenu->addAction(futurePathsAction);
}

void MainWindow::showFuturePathsChoice()
{
    const FuturePathsChoice choice = readFuturePathsChoice();
    // While blocked, the spin box cannot report the stored number as if the user had entered it.
    const QSignalBlocker blocker(futureStepsSpin);
    futureStepsSpin->setValue(static_cast<int>(choice.steps));
    glWidget->futurePaths.setSteps(choice.steps);
    futurePathsAction->setChecked(choice.shown);
    futurePathsCheck->setChecked(choice.shown);
    glWidget->futurePaths.setShown(choice.shown);
}

void MainWindow::s_changedfuturepaths()
{
    showFuturePaths(futurePathsCheck->isChecked());
}

void MainWindow::s_changedfuturesteps()
{
    setFutureSteps(futureStepsSpin->value());
}

void MainWindow::showFuturePaths(bool shown)
{
    futurePathsAction->setChecked(shown);
    futurePathsCheck->setChecked(shown);
    glWidget->futurePaths.setShown(shown);
    writeFuturePathsChoice({shown, glWidget->futurePaths.steps()});
}

void MainWindow::setFutureSteps(int steps)
{
    glWidget->futurePaths.setSteps(steps);
    // The count is read back from the view: if 500 were asked for and the view held 400, the box
    // would show 400 and 400 would be stored.
    if (futureStepsSpin->value() != glWidget->futurePaths.steps()) {
        const QSignalBlocker blocker(futureStepsSpin);
        futureStepsSpin->setValue(static_cast<int>(glWidget->futurePaths.steps()));
    }
    writeFuturePathsChoice({glWidget->futurePaths.shown(), glWidget->futurePaths.steps()});
}
