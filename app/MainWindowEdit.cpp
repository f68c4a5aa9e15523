#include "MainWindow.h"

#include "MouseAndKeys.h"
#include "WorldEdit.h"
#include "WorldState.h"
#include "World.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QUndoStack>

namespace {

// The history's bounds. At most kUndoLimit steps are kept; the oldest goes
// when a new one comes. Bodies that a step did not change are shared with the
// steps around it, so the steps of panel edits cost a few kilobytes each in a
// world of 1000 bodies, and a run about one copy of the world (0.9 MB per 1000
// bodies). Trace lines are shared the same way, but runs in a large world
// record many: beyond MainWindow::historyTracePieces pieces (64 bytes each)
// that the steps keep besides the world's own trace lines (those a run
// dropped at the world's bound, or that were cleared), the oldest steps let
// go of theirs, and undoing that far brings the bodies back without trace lines.
constexpr int kUndoLimit = 100;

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

    undoStack = new QUndoStack(this);
    // Only an empty stack takes a limit.
    undoStack->setUndoLimit(kUndoLimit);
    connect(undoStack, &QUndoStack::indexChanged, this, &MainWindow::enableEditActions);
    recorder = std::make_unique<WorldRecorder>(*world);
    enableEditActions();
}

void MainWindow::enableEditActions()
{
    // A run is one step, taken back after Stop: nothing is undone under a running clock.
    undoAction->setEnabled(!running && undoStack->canUndo());
    redoAction->setEnabled(!running && undoStack->canRedo());
    undoAction->setText(entryText("&Undo", undoStack->undoText()));
    redoAction->setText(entryText("&Redo", undoStack->redoText()));
}

void MainWindow::s_undo()
{
    if (!running)
        undoStack->undo();
}

void MainWindow::s_redo()
{
    if (!running)
        undoStack->redo();
}

void MainWindow::startHistory()
{
    undoStack->clear();
    recorder->reset();
    recorder->capture();
    enableEditActions();
}

int MainWindow::beginEdit()
{
    ++editDepth;
    return world->selectedId;
}

void MainWindow::endEdit(int selectionBefore, const QString& text, bool marksModified, const QString& mergeKey)
{
    --editDepth;
    // While the clock runs, whatever changes belongs to the run's one step;
    // an edit within an edit (a refresh's slider) belongs to the outer one.
    if (running || editDepth > 0)
        return;
    const std::shared_ptr<const WorldState> before = recorder->last();
    const std::shared_ptr<const WorldState> after = recorder->capture();
    if (!before || after == before || after->sameAs(*before))
        return;
    pushEdit(new WorldEdit(text, {before, selectionBefore}, {after, world->selectedId}, marksModified, false,
                           mergeKey, putBackFunction()));
}

void MainWindow::settleRefreshEdit()
{
    // A slider that a refresh moved wrote the value it shows into the body (a
    // colour rounded to the slider's steps): not an edit of the user's, but
    // the world the next step starts from.
    if (!running && editDepth == 0)
        recorder->capture();
}

void MainWindow::beginRun()
{
    runStart = {recorder->capture(), world->selectedId};
}

void MainWindow::endRun()
{
    const std::shared_ptr<const WorldState> after = recorder->capture();
    if (!runStart.state || after->sameAs(*runStart.state))
        return;
    pushEdit(new WorldEdit(tr("Run"), runStart, {after, world->selectedId}, true, true, QString(),
                           putBackFunction()));
    runStart = {};
}

WorldEdit::PutBack MainWindow::putBackFunction()
{
    return [this](const WorldEdit::Side& side, bool marksModified, bool undoingRun) {
        recorder->putBack(side.state);
        world->selectedId = world->getBody(side.selection) ? side.selection : 0;
        if (marksModified)
            modified = true;
        // The graph measures from the world as it is after the undone run.
        if (undoingRun)
            restartGraphs();
        s_updatecontrols();
    };
}

std::vector<const WorldState*> MainWindow::historyStates() const
{
    std::vector<const WorldState*> states{recorder->last().get()};
    for (int i = 0; i < undoStack->count(); ++i)
        for (const WorldState* state : static_cast<const WorldEdit*>(undoStack->command(i))->states())
            states.push_back(state);
    return states;
}

void MainWindow::pushEdit(WorldEdit* edit)
{
    undoStack->push(edit);
    // The oldest steps let go of their trace lines first. The world's own
    // trace lines are not the history's to count.
    const std::size_t live = sharedTracePieces({recorder->last().get()});
    for (int i = 0; i < undoStack->count() && sharedTracePieces(historyStates()) - live > historyTracePieces; ++i)
        const_cast<WorldEdit*>(static_cast<const WorldEdit*>(undoStack->command(i)))->forgetTraces();
}

std::size_t MainWindow::historyBytes() const
{
    return sharedBytes(historyStates());
}

QString MainWindow::selectedBodyName() const
{
    const Body* body = world->getBody(world->selectedId);
    return body ? QString::fromUtf8(body->name) : QString();
}

void MainWindow::endCreateEdit(int selectionBefore)
{
    // The view's menu places the body it created next: keyed by the new
    // body's id, the placing merges into this step.
    endEdit(selectionBefore, tr("Create %1").arg(selectedBodyName()), true,
            QStringLiteral("create %1").arg(world->selectedId));
}

void MainWindow::s_placednewbody()
{
    // Placing the body the context menu created is part of creating it.
    endCreateEdit(beginEdit());
}
