/*
 * Builds the menu bar from left to right and ties its entries to the window's slots or to helper
 * objects that bring their own actions. The order of the calls is the order on screen, and it also
 * matters for what follows: createDocks uses the timeline controls, the future paths rows and the
 * Docks menu made here. The document and the view must exist before createMenus runs, since the
 * helpers are built on them.
 */
#include "MainWindow.h"

#include "ExampleWorlds.h"
#include "FuturePathsRows.h"
#include "GLWidget.h"
#include "NewFromTemplate.h"
#include "OrbitEntries.h"
#include "RecentFiles.h"
#include "TimelineControls.h"
#include "WorldDocument.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

using Slot = void (MainWindow::*)();

// Makes an action, connects it and appends it to the menu, so entries appear in call order. The
// window is the action's parent, because a menu does not take ownership of an action added to it.
// The slot takes no arguments, so the checked flag that triggered carries is dropped. An empty
// shortcut leaves the action without a key.
QAction* addEntry(MainWindow* window, QMenu* menu, const QString& text, const QKeySequence& shortcut,
                  Slot slot)
{
    QAction* action = new QAction(text, window);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    QObject::connect(action, &QAction::triggered, window, slot);
    menu->addAction(action);
    return action;
}

} // namespace

// The open dialog cannot show the resource tree, so the worlds that ship
// inside the program get entries of their own, titled from their files.
void MainWindow::createExamplesMenu()
{
    examplesMenu = fileMenu->addMenu("&Examples");
    for (const ExampleWorld& example : exampleWorlds()) {
        QAction* action = examplesMenu->addAction(example.title);
        action->setData(example.path);
        // The lambda holds its own copy of the path, as it runs long after the loop's reference is
        // gone.
        const QString path = example.path;
        connect(action, &QAction::triggered, this, [this, path] { openExample(path); });
    }
    // With no examples found the submenu stays visible but greyed, rather than opening empty.
    examplesMenu->setEnabled(!examplesMenu->isEmpty());
}

void MainWindow::createMenus()
{
    // Qt maps ControlModifier to the Command key on macOS, so these shortcuts follow the platform
    // there.
    const auto ctrl = [](int key) { return QKeySequence(Qt::ControlModifier | key); };
    const auto ctrlShift = [](int key) { return QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | key); };

    fileMenu = menuBar()->addMenu("&File");
    // New and Open go to the slots that first ask about unsaved changes; s_new and s_open replace
    // the world without asking.
    newAction = addEntry(this, fileMenu, "&New", ctrl(Qt::Key_N), &MainWindow::s_maybenew);
    // The leading colons reach the free function, which the member of the same name would
    // otherwise hide. newFromTemplate asks about unsaved changes itself, so the entry can call it
    // directly.
    templatesMenu = ::templatesMenu(this, [this](const WorldTemplate& from) { newFromTemplate(from); });
    fileMenu->addMenu(templatesMenu);
    openAction = addEntry(this, fileMenu, "&Open", ctrl(Qt::Key_O), &MainWindow::s_maybeopen);
    recentFiles = new RecentFiles(*document, this);
    fileMenu->addMenu(recentFiles->menu);
    // openRecent also takes a path off the list when its file fails to open.
    connect(recentFiles, &RecentFiles::chosen, this, &MainWindow::openRecent);
    createExamplesMenu();
    saveAction = addEntry(this, fileMenu, "&Save As...", ctrl(Qt::Key_S), &MainWindow::s_save);
    fileMenu->addSeparator();
    printImageAction = addEntry(this, fileMenu, "&Print Image", ctrl(Qt::Key_P), &MainWindow::s_printimage);
    printTextAction = addEntry(this, fileMenu, "&Print Text", ctrlShift(Qt::Key_P), &MainWindow::s_printtext);
    // Without a window manager this is the one way to close the program.
    fileMenu->addSeparator();
    quitAction = addEntry(this, fileMenu, "&Quit", ctrl(Qt::Key_Q), &MainWindow::s_quit);

    // Called between the File and Camera menus because it appends its own menu to the bar.
    createEditMenu();

    cameraMenu = menuBar()->addMenu("&Camera");
    zoomOutAction = addEntry(this, cameraMenu, "Zoom &Out", ctrl(Qt::Key_Minus), &MainWindow::s_zoomout);
    // The equals key shares its place with plus on many keyboards, so zooming in needs no Shift.
    zoomInAction = addEntry(this, cameraMenu, "Zoom &In", ctrl(Qt::Key_Equal), &MainWindow::s_zoomin);
    cameraMenu->addSeparator();
    panRightAction = addEntry(this, cameraMenu, "Pan &Right", ctrl(Qt::Key_Right), &MainWindow::s_panright);
    panLeftAction = addEntry(this, cameraMenu, "Pan &Left", ctrl(Qt::Key_Left), &MainWindow::s_panleft);
    panUpAction = addEntry(this, cameraMenu, "Pan &Up", ctrl(Qt::Key_Up), &MainWindow::s_panup);
    panDownAction = addEntry(this, cameraMenu, "Pan &Down", ctrl(Qt::Key_Down), &MainWindow::s_pandown);
    cameraMenu->addSeparator();
    findCenterAction =
        addEntry(this, cameraMenu, "Find &center of mass", ctrl(Qt::Key_F), &MainWindow::s_findcenter);
    findSelectedAction =
        addEntry(this, cameraMenu, "Find &selected object", ctrlShift(Qt::Key_F), &MainWindow::s_findselected);
    cameraMenu->addSeparator();
    fullScreenAction =
        addEntry(this, cameraMenu, "Toggle fullscreen mode", QKeySequence(Qt::Key_F11), &MainWindow::s_fullscreen);
    orbitEntries = new OrbitEntries(cameraMenu, glWidget, *document, this);
    // Last in the Camera menu; its rows go into the View dock.
    futurePaths = new FuturePathsRows(glWidget->futurePaths, this);
    // Added after the orbit entries are constructed on this same menu, which keeps the future
    // paths entry at the end.
    cameraMenu->addSeparator();
    cameraMenu->addAction(futurePaths->action);

    simulationMenu = menuBar()->addMenu("&Simulation");
    // Qt tells Return from the keypad's Enter, so only the main key starts and, with Shift, stops
    // the run.
    startAction = addEntry(this, simulationMenu, "&Start", ctrl(Qt::Key_Return), &MainWindow::s_start);
    stopAction = addEntry(this, simulationMenu, "St&op", ctrlShift(Qt::Key_Return), &MainWindow::s_stop);
    timelineControls = new TimelineControls(*document, this);
    // The step actions come from the timeline controls, so they are added to the menu directly
    // instead of through addEntry.
    stepBackAction = timelineControls->stepBackAction();
    stepForwardAction = timelineControls->stepForwardAction();
    simulationMenu->addAction(stepBackAction);
    simulationMenu->addAction(stepForwardAction);
    // A move along the timeline changes the world the panel shows.
    connect(document, &WorldDocument::timelineMoved, this, &MainWindow::s_updatecontrols);
    simulationMenu->addSeparator();
    storeAction = addEntry(this, simulationMenu, "S&tore", ctrl(Qt::Key_T), &MainWindow::s_store);
    restoreAction = addEntry(this, simulationMenu, "&Restore", ctrl(Qt::Key_R), &MainWindow::s_restore);
    simulationMenu->addSeparator();
    newBodyAction = addEntry(this, simulationMenu, "New &Body", ctrl(Qt::Key_B), &MainWindow::s_newbody);
    deleteBodyAction =
        addEntry(this, simulationMenu, "&Delete Body", ctrl(Qt::Key_Backspace), &MainWindow::s_deletebody);

    // Filled with the docks' own toggle actions as the docks are built.
    docksMenu = menuBar()->addMenu("&Docks");

    helpMenu = menuBar()->addMenu("&Help");
    mouseAndKeysAction = addEntry(this, helpMenu, "Mouse and keys", QKeySequence(), &MainWindow::s_mouseandkeys);
    aboutAction = addEntry(this, helpMenu, "&About Orbitelle", QKeySequence(), &MainWindow::about);
}
