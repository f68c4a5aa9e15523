#include "MainWindow.h"

#include "FuturePathsSettings.h"
#include "GLWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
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

void MainWindow::createFuturePathsRows(QFormLayout* viewForm)
{
    futurePathsCheck = new QCheckBox("Show future paths");
    connect(futurePathsCheck, &QCheckBox::clicked, this, [this](bool checked) { showFuturePaths(checked); });
    viewForm->addRow(futurePathsCheck);
    futureStepsSpin = new QSpinBox();
    futureStepsSpin->setRange(0, static_cast<int>(FuturePathsLayer::kMaxSteps));
    // Typing 300 asks for 300 paths once, on Return or leaving the field, not
    // for 3, 30 and 300.
    futureStepsSpin->setKeyboardTracking(false);
    connect(futureStepsSpin, &QSpinBox::valueChanged, this, [this](int steps) { setFutureSteps(steps); });
    viewForm->addRow("Future steps", futureStepsSpin);

    const FuturePathsChoice choice = readFuturePathsChoice();
    const QSignalBlocker blocker(futureStepsSpin);
    futureStepsSpin->setValue(static_cast<int>(choice.steps));
    glWidget->futurePaths.setSteps(choice.steps);
    futurePathsAction->setChecked(choice.shown);
    futurePathsCheck->setChecked(choice.shown);
    glWidget->futurePaths.setShown(choice.shown);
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
    if (futureStepsSpin->value() != glWidget->futurePaths.steps()) {
        const QSignalBlocker blocker(futureStepsSpin);
        futureStepsSpin->setValue(static_cast<int>(glWidget->futurePaths.steps()));
    }
    writeFuturePathsChoice({glWidget->futurePaths.shown(), glWidget->futurePaths.steps()});
}
