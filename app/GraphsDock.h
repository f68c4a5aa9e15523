#pragma once

#include <QDockWidget>
#include <QElapsedTimer>

#include <functional>

class ConservationGraph;
class QAction;
class QMainWindow;
class WorldDocument;

/// The "Graphs" dock: the document's conservation series plotted by a
/// ConservationGraph, repainted as the document ticks (a few times a second,
/// only while shown), when the series starts afresh and when a run stops; its
/// context menu saves the table as CSV and the picture as PNG.
class GraphsDock : public QDockWidget {
    Q_OBJECT

public:
    /// Where to save: `title` on the question, `filter` its files, `suffix`
    /// added to a name typed without one; empty when cancelled.
    using AskFileName = std::function<QString(const QString& title, const QString& filter, const QString& suffix)>;
    /// Tells the user that something failed.
    using Warn = std::function<void(const QString& title, const QString& text)>;

    GraphsDock(const WorldDocument& document, AskFileName askFileName, Warn warn, QWidget* parent);

    ConservationGraph* graph = nullptr;
    QAction* saveDataAction = nullptr;
    QAction* savePictureAction = nullptr;

    /// Writes the graph's table to `path` (complete before it replaces a file
    /// there); a failure gets a warning naming the file and the reason, and false.
    bool saveData(const QString& path);
    /// The same for the graph's picture as a PNG image.
    bool savePicture(const QString& path);

    /// Opens the dock under the view at two fifths of `window`'s height the
    /// first time it shows; once the user has sized it, that size stays.
    void sizeOnFirstShow(QMainWindow* window);

public slots:
    void s_savedata();
    void s_savepicture();

private:
    void repaintAfterTick();

    const WorldDocument& document;
    AskFileName askFileName;
    Warn warn;
    QElapsedTimer paintClock;
};
