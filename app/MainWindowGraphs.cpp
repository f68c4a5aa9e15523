#include "MainWindow.h"

#include "GraphsDock.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>

void MainWindow::createGraphsDock()
{
    graphsDock = new GraphsDock(
        *document,
        [this](const QString& title, const QString& filter, const QString& suffix) {
            return chooseGraphFileName(title, filter, suffix);
        },
        [this](const QString& title, const QString& text) { warn(title, text); }, this);
    // Under the view only: the panel's docks keep the window's full height,
    // which their forms need, and the graph gets room to be read.
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    addDockWidget(Qt::BottomDockWidgetArea, graphsDock);
    graphsDock->hide();
    docksMenu->addAction(graphsDock->toggleViewAction());
    graphsDock->sizeOnFirstShow(this);
}

QString MainWindow::chooseGraphFileName(const QString& title, const QString& filter, const QString& suffix)
{
    QFileDialog dialog(this, title, tr("./"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({filter, tr("All files (*)")});
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
