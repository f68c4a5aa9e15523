#include "MainWindow.h"

#include "FrameRow.h"
#include "FuturePathsRows.h"
#include "GLWidget.h"
#include "OrbitReadout.h"
#include "Settings.h"
#include "StatusClock.h"
#include "TickShare.h"
#include "UnitsDisplay.h"
#include "World.h"
#include "WorldDocument.h"

#include <QElapsedTimer>
#include <QStatusBar>
#include <QTimer>

MainWindow::MainWindow()
    : document(new WorldDocument(this)), world(&document->world()), modified(document->modifiedFlag()),
      snapshots(document->snapshots())
{
    glWidget = new GLWidget(this);
    glWidget->setParentWindow(this);
    setCentralWidget(glWidget);

    createMenus();
    // Before the docks: their fields are laid out with the units beside them.
    unitsDisplay = new UnitsDisplay(*document, statusBar(), this);
    createDocks();
    connect(this, &MainWindow::panelRefreshed, unitsDisplay, &UnitsDisplay::refresh);
    connect(this, &MainWindow::panelRefreshed, orbitReadout, &OrbitReadout::refresh);
    frameRow = new FrameRow(*document, *glWidget, *frameCombo, *trackCombo, *statusBar(), this);
    connect(this, &MainWindow::panelRefreshed, frameRow, &FrameRow::refresh);
    futurePaths->tellTooManyIn(*world, statusBar());
    connect(this, &MainWindow::panelRefreshed, futurePaths, &FuturePathsRows::refresh);
    createGraphsDock();
    watchSliderPresses();
    statusClock = new StatusClock(*document, glWidget->frameRate, statusBar(), this);
    showLabels(readLabelsChoice());
    futurePaths->showStoredChoice();

    // Both stay idle until s_start; the view keeps its own redraw timer.
    simTimer = new QTimer(this);
    connect(simTimer, &QTimer::timeout, this, &MainWindow::s_updateworld);
    tickShare = std::make_unique<TickShare>(
        [this](double speed) { return document->tickAt(speed); },
        [clock = std::make_shared<QElapsedTimer>()] {
            if (!clock->isValid())
                clock->start();
            return static_cast<double>(clock->nsecsElapsed()) / 1e6;
        },
        kTickMs);
    controlsTimer = new QTimer(this);
    connect(controlsTimer, &QTimer::timeout, this, &MainWindow::s_updatecontrols);

    listSnapshots();

    setWindowTitle("Orbitelle Duzezuziz");

    // Finding the flag set, s_fullscreen shows the window maximised and clears it.
    fullScreen = true;
    s_fullscreen();

    s_new();
    // The keyboard starts in the view, not in the first panel field, where an
    // arrow key would change the world's units unseen.
    glWidget->setFocus(Qt::OtherFocusReason);
}

World* MainWindow::sceneWorld() const
{
    return world;
}

bool MainWindow::clockRunning() const
{
    return running;
}

MainWindow::~MainWindow()
{
    // QWidget's destructor would hide the window after the document is gone,
    // and a panel field losing the focus then finishes its edit into a slot of
    // this half-destroyed window. So no slot of ours runs from here on, and
    // the window is hidden while everything the hiding may touch still lives.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    hide();
    world = nullptr;
    delete document;
    document = nullptr;
}
