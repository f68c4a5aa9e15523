/*
 * Keeps a menu entry, a check box and a step count in agreement with the paths layer and the
 * stored choice. A click on either switch goes through show(), an edited count through setSteps(),
 * and both store the whole choice. showStoredChoice() goes the other way, from the store to the
 * controls, without writing back. The warning about too many bodies needs tellTooManyIn() first.
 */
#include "FuturePathsRows.h"

#include "FuturePaths.h"
#include "FuturePathsLayer.h"
#include "FuturePathsSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QLocale>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>

FuturePathsRows::FuturePathsRows(FuturePathsLayer& paths, QObject* parent) : QObject(parent), paths(paths)
{
    // A menu entry of the window, as all are.
    action = new QAction(tr("Show &future paths"), parent);
    action->setCheckable(true);
    // triggered, unlike toggled, stays silent on setChecked, so show() can set both switches
    // without being called again.
    connect(action, &QAction::triggered, this, [this](bool checked) { show(checked); });

    // Clicks of the user only: setting it from the program reports nothing.
    check = new QCheckBox(tr("Show future paths"));
    connect(check, &QCheckBox::clicked, this, [this](bool checked) { show(checked); });

    stepsSpin = new QSpinBox();
    stepsSpin->setRange(0, static_cast<int>(FuturePathsLayer::kMaxSteps));
    // Typing 300 is one edit, on Return or leaving the field, not 3, 30 and 300.
    stepsSpin->setKeyboardTracking(false);
    connect(stepsSpin, &QSpinBox::valueChanged, this, &FuturePathsRows::setSteps);
}

void FuturePathsRows::addRowsTo(QFormLayout* form)
{
    // Both widgets were made without a parent; the widget that carries the form's layout takes
    // them over.
    form->addRow(check);
    form->addRow(tr("Future steps"), stepsSpin);
}

void FuturePathsRows::showStoredChoice()
{
    const FuturePathsChoice choice = readFuturePathsChoice();
    // Unblocked, a changed value would run setSteps(), which stores paths.shown() before the
    // stored choice has reached the layer, and so could overwrite it.
    const QSignalBlocker blocker(stepsSpin);
    stepsSpin->setValue(static_cast<int>(choice.steps));
    paths.setSteps(choice.steps);
    action->setChecked(choice.shown);
    check->setChecked(choice.shown);
    paths.setShown(choice.shown);
}

void FuturePathsRows::show(bool shown)
{
    action->setChecked(shown);
    check->setChecked(shown);
    paths.setShown(shown);
    writeFuturePathsChoice({shown, paths.steps()});
    refresh();
}

void FuturePathsRows::tellTooManyIn(const World& shownWorld, QStatusBar* statusBar)
{
    world = &shownWorld;
    bar = statusBar;
}

void FuturePathsRows::refresh()
{
    if (!world || !bar)
        return;
    // Counted only while the paths are asked for: it walks every body.
    const std::size_t tracing = paths.shown() ? tracingBodies(*world) : 0;
    const bool tooMany = tracing > kMostFuturePaths;
    if (tooMany && !saidTooMany)
        bar->showMessage(tr("No future paths: %1 bodies draw traces, at most %2 can be followed")
                             .arg(QLocale().toString(static_cast<qulonglong>(tracing)),
                                  QLocale().toString(static_cast<qulonglong>(kMostFuturePaths))));
    // Remembered so that the message comes once per crossing, not at every refresh. Hiding the
    // paths counts as 0 bodies and resets it, so showing them again repeats the message.
    saidTooMany = tooMany;
}

void FuturePathsRows::setSteps(int steps)
{
    paths.setSteps(steps);
    // The layer has the last word on the count: if it holds another number than the one asked for,
    // the box shows that one, blocked so that this does not call setSteps() again.
    if (stepsSpin->value() != paths.steps()) {
        const QSignalBlocker blocker(stepsSpin);
        stepsSpin->setValue(static_cast<int>(paths.steps()));
    }
    writeFuturePathsChoice({paths.shown(), paths.steps()});
}
