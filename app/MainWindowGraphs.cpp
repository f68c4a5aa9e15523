#include "MainWindow.h"

#include "ConservationGraph.h"
#include "TextFile.h"
#include "World.h"
#include "WorldDocument.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QImage>
#include <QImageWriter>
#include <QMenu>
#include <QTextStream>
#include <QTimer>

#include <memory>

namespace {

/// The graph changes with every tick, but a few pictures a second show the
/// trend; more would take the clock's time for nothing.
constexpr qint64 kGraphRepaintMs = 250;

/// The share of the window's height the dock takes when first shown, in percent.
constexpr int kGraphsDockShare = 40;

/// A picture saved from a hidden or small dock is still readable.
const QSize kLeastPictureSize(800, 600);

} // namespace

void MainWindow::createGraphsDock()
{
    graphWidget = new ConservationGraph(&document->series());
    connect(document, &WorldDocument::seriesRestarted, graphWidget, qOverload<>(&QWidget::update));
    saveGraphDataAction = new QAction(tr("Save Data as CSV..."), this);
    saveGraphPictureAction = new QAction(tr("Save Picture as PNG..."), this);
    connect(saveGraphDataAction, &QAction::triggered, this, &MainWindow::s_savegraphdata);
    connect(saveGraphPictureAction, &QAction::triggered, this, &MainWindow::s_savegraphpicture);
    graphWidget->addAction(saveGraphDataAction);
    graphWidget->addAction(saveGraphPictureAction);
    graphWidget->setContextMenuPolicy(Qt::ActionsContextMenu);

    graphsDock = new QDockWidget(tr("Graphs"), this);
    graphsDock->setObjectName(QStringLiteral("Graphs"));
    // A time axis wants width: below the view, or beside it with the panel.
    graphsDock->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea);
    graphsDock->setWidget(graphWidget);
    // Under the view only: the panel's docks keep the window's full height,
    // which their forms need, and the graph gets room to be read.
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    addDockWidget(Qt::BottomDockWidgetArea, graphsDock);
    graphsDock->hide();
    docksMenu->addAction(graphsDock->toggleViewAction());
    // Left to itself the dock opens too low to read three strips; once the
    // user has sized it, that size stays.
    auto firstShow = std::make_shared<QMetaObject::Connection>();
    *firstShow = connect(graphsDock, &QDockWidget::visibilityChanged, this, [this, firstShow](bool visible) {
        if (!visible)
            return;
        QObject::disconnect(*firstShow);
        // Once the layout has the dock, which it takes after this signal.
        QTimer::singleShot(0, this, [this] {
            if (graphsDock->isVisible() && !graphsDock->isFloating())
                resizeDocks({graphsDock}, {height() * kGraphsDockShare / 100}, Qt::Vertical);
        });
    });
}

void MainWindow::repaintGraphsAfterTick()
{
    if (!graphsDock->isVisible())
        return;
    if (!graphPaintClock.isValid() || graphPaintClock.elapsed() >= kGraphRepaintMs) {
        graphWidget->update();
        graphPaintClock.start();
    }
}

bool MainWindow::saveGraphData(const QString& path)
{
    const std::string text = document->series().csvText();
    QString error;
    const bool written = writeTextFile(
        path, [&text](QTextStream& stream) { stream << QString::fromStdString(text); }, &error);
    if (!written)
        warn(tr("Save Graph Data"), tr("Cannot save %1: %2.").arg(QDir::toNativeSeparators(path), error));
    return written;
}

bool MainWindow::saveGraphPicture(const QString& path)
{
    const QSize size = graphsDock->isVisible() ? graphWidget->size().expandedTo(kLeastPictureSize)
                                               : graphWidget->sizeHint().expandedTo(kLeastPictureSize);
    const QImage image = graphWidget->picture(size);
    QString error;
    const bool written = writeFileSafely(
        path,
        [&image](QIODevice& device) {
            QImageWriter writer(&device, "png");
            return writer.write(image) ? QString() : writer.errorString();
        },
        &error);
    if (written)
        return true;
    warn(tr("Save Graph Picture"), tr("Cannot save %1: %2.").arg(QDir::toNativeSeparators(path), error));
    return false;
}

void MainWindow::s_savegraphdata()
{
    const QString path = chooseGraphFileName(tr("Save Graph Data"), tr("CSV files (*.csv)"), QStringLiteral("csv"));
    if (!path.isEmpty())
        saveGraphData(path);
}

void MainWindow::s_savegraphpicture()
{
    const QString path = chooseGraphFileName(tr("Save Graph Picture"), tr("PNG images (*.png)"), QStringLiteral("png"));
    if (!path.isEmpty())
        saveGraphPicture(path);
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
