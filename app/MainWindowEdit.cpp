// The Edit menu: Undo and Redo of the document's history, named after the
// step they take back or do again.
#include "MainWindow.h"

#include "MouseAndKeys.h"
#include "World.h"
#include "WorldDocument.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QLocale>
#include <QMenuBar>
#include <QStatusBar>
#include <QUndoStack>

namespace {

QString entryText(const QString& entry, QString what)
{
    if (what.isEmpty())
        return entry;
    // A body's name may hold '&', which is not a mnemonic here.
    return entry + QLatin1Char(' ') + what.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

void MainWindow::createEditMenu()
{
    editMenu = menuBar()->addMenu("&Edit");
    undoAction = new QAction("&Undo", this);
    undoAction->setProperty(kMenuEntryProperty, undoAction->text());
    undoAction->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Z));
    connect(undoAction, &QAction::triggered, this, &MainWindow::s_undo);
    editMenu->addAction(undoAction);
    redoAction = new QAction("&Redo", this);
    redoAction->setProperty(kMenuEntryProperty, redoAction->text());
    redoAction->setShortcuts({QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z),
                              QKeySequence(Qt::ControlModifier | Qt::Key_Y)});
    connect(redoAction, &QAction::triggered, this, &MainWindow::s_redo);
    editMenu->addAction(redoAction);

    connect(document->history(), &QUndoStack::indexChanged, this, &MainWindow::enableEditActions);
    connect(document, &WorldDocument::worldReplaced, this, &MainWindow::tellUndoLimit);
    enableEditActions();
}

void MainWindow::tellUndoLimit()
{
    const int limit = document->history()->undoLimit();
    if (limit >= WorldDocument::kUndoLimit)
        return;
    const QString steps = limit == 1 ? tr("the last step") : tr("the last %1 steps").arg(limit);
    statusBar()->showMessage(
        tr("Undo keeps %1 in a world of %2 bodies").arg(steps, QLocale().toString(world->bodies->getElements())));
}

void MainWindow::enableEditActions()
{
    // A run is one step, taken back after Stop: nothing is undone under a running clock.
    const QUndoStack* history = document->history();
    undoAction->setEnabled(!running && history->canUndo());
    redoAction->setEnabled(!running && history->canRedo());
    undoAction->setText(entryText("&Undo", history->undoText()));
    redoAction->setText(entryText("&Redo", history->redoText()));
}

void MainWindow::s_undo()
{
    if (document->undo())
        s_updatecontrols();
}

void MainWindow::s_redo()
{
    if (document->redo())
        s_updatecontrols();
}
