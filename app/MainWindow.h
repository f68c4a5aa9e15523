#pragma once

#include <QMainWindow>
#include <QMap>
#include <QMessageBox>
#include <QString>

#include <memory>
#include <optional>


#include "BodyNamesList.h"
#include "SceneWindow.h"

class CrashRecovery;
class FrameRow;
class FuturePathsRows;
class GLWidget;
class GraphsDock;
class NotesBox;
class OrbitEntries;
class OrbitReadout;
namespace panel {
struct Row;
} // namespace panel
class RecentFiles;
class StatusClock;
class World;
class WorldDocument;
class QAction;
class QCloseEvent;
class QComboBox;
class QDialog;
class QDockWidget;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QSlider;
class QTextStream;
class QTimer;
class TickShare;
class TimelineControls;
struct TemplateChoice;
struct WorldTemplate;
class UnitsDisplay;

/// The one top-level window: owns the document with its World and the scene
/// view, builds the menus and the three docks of the control panel; its slots
/// are the commands, which read their widget, call the document and refresh.
/// The view sees it only as its SceneWindow.
class MainWindow : public QMainWindow, public SceneWindow {
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    /// The world, its history, runs, series, snapshots and files
    /// (document/WorldDocument.h); made first, deleted last.
    WorldDocument* document = nullptr;
    /// The document's world: the same object for the window's life.
    World* world = nullptr;
    /// True while the simulation timers run.
    bool running = false;
    bool fullScreen = false;
    GLWidget* glWidget = nullptr;
    /// The document's flag, under the window's name.
    bool& modified;
    QTimer* simTimer = nullptr;
    QTimer* controlsTimer = nullptr;
    /// simTimer's period.
    static constexpr int kTickMs = 33;
    /// How simTimer's ticks share the window's thread with frames and input.
    std::unique_ptr<TickShare> tickShare;
    /// The units the world names ("Units" row; Units.h).
    QComboBox* unitsCombo = nullptr;
    QComboBox* bodyCombo = nullptr;
    QLineEdit* nameEdit = nullptr;
    QLineEdit* posXEdit = nullptr;
    QLineEdit* posYEdit = nullptr;
    QLineEdit* velXEdit = nullptr;
    QLineEdit* velYEdit = nullptr;
    QLineEdit* massEdit = nullptr;
    QLineEdit* radiusEdit = nullptr;
    QSlider* redSlider = nullptr;
    QSlider* greenSlider = nullptr;
    QSlider* blueSlider = nullptr;
    QComboBox* drawOptionsCombo = nullptr;
    QPushButton* newBodyButton = nullptr;
    QPushButton* deleteBodyButton = nullptr;
    QLineEdit* gravityEdit = nullptr;
    QLineEdit* gravityThetaEdit = nullptr;
    QSlider* speedSlider = nullptr;
    QLineEdit* viewSizeEdit = nullptr;
    QLineEdit* viewXEdit = nullptr;
    QLineEdit* viewYEdit = nullptr;
    QLineEdit* gridWidthEdit = nullptr;
    QComboBox* trackCombo = nullptr;
    /// The frame of reference the view draws from (FrameRow.h says why it
    /// draws as fixed when it does).
    QComboBox* frameCombo = nullptr;
    /// Which bodies show their names: all, the selected one, none.
    QComboBox* labelsCombo = nullptr;
    QPushButton* clearTracesButton = nullptr;
    QLineEdit* elapsedTimeEdit = nullptr;
    QLineEdit* energyEdit = nullptr;
    QPushButton* startStopButton = nullptr;
    QComboBox* storeCombo = nullptr;
    /// The document's snapshots, under the window's name.
    const QMap<QString, QString>& snapshots;
    QPushButton* storeButton = nullptr;
    QPushButton* restoreButton = nullptr;
    QMenu* fileMenu = nullptr;
    /// File > Open Recent: the last world files opened or saved (RecentFiles.h).
    RecentFiles* recentFiles = nullptr;
    /// File > Examples: one entry per world file that ships inside the program.
    QMenu* examplesMenu = nullptr;
    QMenu* templatesMenu = nullptr;
    QMenu* docksMenu = nullptr;
    QMenu* simulationMenu = nullptr;
    QMenu* cameraMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* newAction = nullptr;
    QAction* openAction = nullptr;
    QAction* saveAction = nullptr;
    QAction* printTextAction = nullptr;
    QAction* printImageAction = nullptr;
    QAction* aboutAction = nullptr;
    /// Help > Mouse and keys, and the small window it shows.
    QAction* mouseAndKeysAction = nullptr;
    QDialog* mouseAndKeysWindow = nullptr;
    QAction* startAction = nullptr;
    QAction* stopAction = nullptr;
    /// Simulation > Step Back and Step Forward, and the Controls dock's
    /// "Timeline" slider: the timeline's controls, which listen to the document.
    QAction* stepBackAction = nullptr;
    QAction* stepForwardAction = nullptr;
    TimelineControls* timelineControls = nullptr;
    QAction* storeAction = nullptr;
    QAction* restoreAction = nullptr;
    QAction* newBodyAction = nullptr;
    QAction* deleteBodyAction = nullptr;
    QAction* zoomOutAction = nullptr;
    QAction* zoomInAction = nullptr;
    QAction* panLeftAction = nullptr;
    QAction* panRightAction = nullptr;
    QAction* panUpAction = nullptr;
    QAction* panDownAction = nullptr;
    QAction* findCenterAction = nullptr;
    QAction* findSelectedAction = nullptr;
    QAction* fullScreenAction = nullptr;
    QAction* quitAction = nullptr;
    /// Camera > Show future paths and the View dock's rows for them
    /// (FuturePathsRows.h).
    FuturePathsRows* futurePaths = nullptr;
    /// What the Frame row and the view's frame need of the window (FrameRow.h).
    FrameRow* frameRow = nullptr;

    World* sceneWorld() const override;
    bool clockRunning() const override;

    /// The clock's time and rates in the status bar (StatusClock.h).
    StatusClock* statusClock = nullptr;

    /// The conservation graph, under the view (GraphsDock.h).
    GraphsDock* graphsDock = nullptr;

    /// The units beside the panel's fields and in the status bar
    /// (UnitsDisplay.h), the selected body's orbit under its rows
    /// (OrbitReadout.h), Camera > Show orbit and Show swept areas
    /// (OrbitEntries.h), and the world's notes in the Controls dock
    /// (NotesBox.h). The first two follow every refresh of the panel.
    UnitsDisplay* unitsDisplay = nullptr;
    OrbitReadout* orbitReadout = nullptr;
    OrbitEntries* orbitEntries = nullptr;
    NotesBox* notesBox = nullptr;
    /// The Simulation, View and Controls docks, top to bottom.
    QList<QDockWidget*> panelDocks;

    // --- control panel (MainWindowControls.cpp; its rows in PanelRows.cpp) ---

    /// Every edit of a panel row passes here, from the row's own slot or
    /// straight from its widget: it marks the document when the row says so,
    /// stores what was entered in the world or the selected body (nothing
    /// without a selection, for a body row), and refreshes when the row says
    /// so. The one place to intercept an edit.
    void applyPanelEdit(const panel::Row& row);

    /// Factor of one zoom step.
    double zoomAmount() const;
    /// Length of one pan step in world units: a hundredth of the visible height.
    double panAmount() const;

    // --- undo and redo (MainWindowEdit.cpp) ---

    QMenu* editMenu = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;

    // --- world data file (MainWindowDataFile.cpp) ---

    /// Appends the world's text to `stream`; neither flushes nor closes it.
    void writeTextStream(QTextStream* stream) const;
    /// Applies every line of `stream` to the world (reset it first). The world
    /// then runs at a speed the speed slider can show, truncated as it does.
    void readTextStream(QTextStream* stream);
    /// Applies one line of world text to the world.
    void parseLine(const char* line);
    /// Writes `first` then `second` into `buffer`, which has room for both and
    /// the terminating NUL; returns `buffer`.
    static char* combine(char* buffer, const char* first, const char* second);

    // --- file commands (MainWindowFileCommands.cpp) ---

    /// Makes the world file at `path` the document, as "Open" does after its
    /// dialog: stopped, its first snapshot stored, `modified` clear. A file that
    /// cannot be read (not a regular file, too large, unreadable) or that is not
    /// a world file gets a warning naming it and the reason, and false; the
    /// world, the snapshots and the flags stay as they were. Lines that were not
    /// understood and values the panel would refuse are told after loading.
    bool openWorldFile(const QString& path);
    /// Opens the world file at `path` as "Open" does, after the same question
    /// when the document may have changed. The Examples entries call it.
    void openExample(const QString& path);
    /// File > New from Template: after the question New asks, the template's
    /// dialog, then its world as the new document.
    void newFromTemplate(const WorldTemplate& from);
    /// At the start, when `recovery` found a file left behind: asks whether to
    /// restore the world from it. Restore opens it as Open does (a file that is
    /// not a world file is refused with the same warning) and leaves the world
    /// modified, not a recent file; Discard, or a refused file, removes it.
    /// True when the world was restored.
    bool offerRecovery(CrashRecovery& recovery);
    /// The same for an entry of Open Recent; one that no longer opens leaves
    /// the list.
    void openRecent(const QString& path);
    /// Writes the world to `path`, replacing a file there only once the new
    /// text is complete. A failure gets a warning naming the file and the
    /// reason, and false. `modified` and the simulation are left alone.
    bool saveWorldFile(const QString& path);

    // --- printing (MainWindowPrinting.cpp) ---

    /// Prints the view's picture on a landscape page of `printer`, as large as
    /// fits the printable area undistorted, at its top left corner.
    void printImage(QPrinter* printer);
    /// Prints the world's text on `printer` in a 9-point fixed-pitch font.
    void printText(QPrinter* printer);

signals:
    /// The panel has shown the world again (s_updatecontrols): the window's
    /// parts that show the world beside it follow.
    void panelRefreshed();

public slots:
    void s_maybenew();
    void s_maybeopen();
    void s_new();
    void s_open();
    void s_save();
    void s_printtext();
    void s_printimage();
    void about();
    void s_fullscreen();
    void s_startstop();
    void s_start();
    void s_stop();
    void s_store();
    void s_restore();
    void s_changedcombostore();
    void s_clear();
    void s_updateworld();
    void s_updatecontrols() override;
    void s_changedcombo();
    void s_changedname();
    void s_changedposx();
    void s_changedposy();
    void s_changedvelx();
    void s_changedvely();
    void s_changedmass();
    void s_changedradius();
    void s_changedcolorr();
    void s_changedcolorg();
    void s_changedcolorb();
    void s_changeddrawoptions();
    void s_newbody() override;
    void s_deletebody() override;
    void s_circularorbit() override;
    /// "Orbit around NAME...": asks for the orbit's numbers (OrbitDialog.h),
    /// then puts the selected body on it, one step.
    void s_orbitaround() override;
    void s_draggedvelocity() override;
    void s_changedg();
    void s_changedsimspeed();
    void s_changedviewsize();
    void s_changedviewx();
    void s_changedviewy();
    void s_changedviewtrackmode();
    void s_changedviewframe();
    void s_changedgridwidth();
    void s_cleartraces();
    void s_zoomin();
    void s_zoomout();
    void s_panright();
    void s_panleft();
    void s_panup();
    void s_pandown();
    void s_findcenter();
    void s_findselected();
    void s_quit();
    void s_changedlabels();
    void s_mouseandkeys();
    void s_undo();
    void s_redo();
    void s_placednewbody() override;

protected:
    /// Closing with unsaved changes asks as New and Open do; Cancel, or a save
    /// that did not happen, keeps the window open.
    void closeEvent(QCloseEvent* event) override;
    /// Escape that no widget took (a field keeps it for its text, a velocity
    /// drag to undo it) leaves full screen.
    void keyPressEvent(QKeyEvent* event) override;

    // The window's questions to the user; tests answer them by overriding.
    virtual QString chooseOpenFileName();
    virtual QString chooseSaveFileName();
    virtual QMessageBox::StandardButton askToSave(const QString& text);
    /// Restore (true) or Discard, after a crash (CrashRecovery.h).
    virtual bool askToRestore(const QString& text);
    virtual void warn(const QString& title, const QString& text);
    /// The number of bodies and the seed for `from`; none when cancelled.
    virtual std::optional<TemplateChoice> askTemplateChoice(const WorldTemplate& from);
    /// True when the print dialog was accepted.
    virtual bool choosePrinter(QPrinter* printer);
    /// Where to save the graph's data or picture: `title` on the dialog,
    /// `filter` its files, `suffix` added to a name typed without one; empty
    /// when cancelled.
    virtual QString chooseGraphFileName(const QString& title, const QString& filter, const QString& suffix);

private:
    // The Edit menu (MainWindowEdit.cpp); the history is the document's.
    void createEditMenu();
    void watchSliderPresses();
    void enableEditActions();
    /// Says in the status bar when the world is too large for the history's
    /// usual number of steps.
    void tellUndoLimit();
    int refreshDepth = 0;
    /// Counts the presses on the panel's sliders: the moves of one press are one step.
    int sliderPresses = 0;
    /// The snapshot list follows the document's snapshots.
    void listSnapshots();

    /// Asks for a file name and saves; true only when the world was written.
    bool saveWithDialog();
    /// True when the document may be replaced or closed: nothing unsaved, or
    /// the user discarded it, or saved it successfully.
    bool maySetDocumentAside(const QString& question);

    // Construction, one concern each (MainWindowMenus.cpp, MainWindowDocks.cpp).
    void createMenus();
    void createExamplesMenu();
    /// Shows the labels choice `index` (of labelsCombo) in the view and the dock.
    void showLabels(int index);
    void createDocks();
    /// Shares the panel column's height out among its docks (DockScroller.h).
    void fitPanelDocks();
    void createGraphsDock();

    // The refresh's three jobs (MainWindowControls.cpp).
    void listBodies();
    BodyNamesList bodyNames;
    void showPanelValues();
    void enablePanel();
};
