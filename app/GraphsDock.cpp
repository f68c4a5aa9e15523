#include "GraphsDock.h"

#include "ConservationGraph.h"
#include "TextFile.h"
#include "WorldDocument.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QMainWindow>
#include <QTextStream>
#include <QTimer>

#include <memory>
#include <utility>

namespace {

/// The graph changes with every tick, but a few pictures a second show the
/// trend; more would take the clock's time for nothing.
constexpr qint64 kRepaintMs = 250;

/// The share of the window's height the dock takes when first shown, in percent.
constexpr int kDockShare = 40;

/// A picture saved from a hidden or small dock is still readable.
const QSize kLeastPictureSize(800, 600);

} // namespace

GraphsDock::GraphsDock(const WorldDocument& document, AskFileName askFileName, Warn warn, QWidget* parent)
    : QDockWidget(tr("Graphs"), parent), document(document), askFileName(std::move(askFileName)),
      warn(std::move(warn))
{
    setObjectName(QStringLiteral("Graphs"));
    graph = new ConservationGraph(&document.series());
    saveDataAction = new QAction(tr("Save Data as CSV..."), this);
    savePictureAction = new QAction(tr("Save Picture as PNG..."), this);
    connect(saveDataAction, &QAction::triggered, this, &GraphsDock::s_savedata);
    connect(savePictureAction, &QAction::triggered, this, &GraphsDock::s_savepicture);
    graph->addAction(saveDataAction);
    graph->addAction(savePictureAction);
    graph->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A time axis wants width: below the view, or beside it with the panel.
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea);
    setWidget(graph);

    connect(&document, &WorldDocument::ticked, this, &GraphsDock::repaintAfterTick);
    connect(&document, &WorldDocument::seriesRestarted, graph, qOverload<>(&QWidget::update));
    // The last ticks since the last repaint.
    connect(&document, &WorldDocument::runStopped, graph, qOverload<>(&QWidget::update));
}

void GraphsDock::sizeOnFirstShow(QMainWindow* window)
{
    // Left to itself the dock opens too low to read three strips.
    auto firstShow = std::make_shared<QMetaObject::Connection>();
    *firstShow = connect(this, &QDockWidget::visibilityChanged, this, [this, window, firstShow](bool visible) {
        if (!visible)
            return;
        QObject::disconnect(*firstShow);
        // Once the layout has the dock, which it takes after this signal.
        QTimer::singleShot(0, this, [this, window] {
            if (isVisible() && !isFloating())
                window->resizeDocks({this}, {window->height() * kDockShare / 100}, Qt::Vertical);
        });
    });
}

void GraphsDock::repaintAfterTick()
{
    if (!isVisible())
        return;
    if (!paintClock.isValid() || paintClock.elapsed() >= kRepaintMs) {
        graph->update();
        paintClock.start();
    }
}

bool GraphsDock::saveData(const QString& path)
{
    const std::string text = document.series().csvText();
    QString error;
    const bool written = writeTextFile(
        path, [&text](QTextStream& stream) { stream << QString::fromStdString(text); }, &error);
    if (!written)
        warn(tr("Save Graph Data"), tr("Cannot save %1: %2.").arg(QDir::toNativeSeparators(path), error));
    return written;
}

bool GraphsDock::savePicture(const QString& path)
{
    const QSize size = isVisible() ? graph->size().expandedTo(kLeastPictureSize)
                                   : graph->sizeHint().expandedTo(kLeastPictureSize);
    const QImage image = graph->picture(size);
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

void GraphsDock::s_savedata()
{
    const QString path = askFileName(tr("Save Graph Data"), tr("CSV files (*.csv)"), QStringLiteral("csv"));
    if (!path.isEmpty())
        saveData(path);
}

void GraphsDock::s_savepicture()
{
    const QString path = askFileName(tr("Save Graph Picture"), tr("PNG images (*.png)"), QStringLiteral("png"));
    if (!path.isEmpty())
        savePicture(path);
}
