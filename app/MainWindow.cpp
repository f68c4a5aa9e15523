#include "MainWindow.h"

#include "GLWidget.h"
#include "World.h"

#include <QTimer>

MainWindow::MainWindow()
{
    world = new World();
    glWidget = new GLWidget(this);
    glWidget->setParentWindow(this);
    setCentralWidget(glWidget);
    createMenus();
    createDocks();
    simTimer = new QTimer(this);
    connect(simTimer, &QTimer::timeout, this, &MainWindow::s_updateworld);
    controlsTimer = new QTimer(this);
    connect(controlsTimer, &QTimer::timeout, this, &MainWindow::s_updatecontrols);
    setWindowTitle("Orbitelle Duzezuziz");
    fullScreen = true;
    s_fullscreen();
    s_new();
}

MainWindow::~MainWindow()
{
    delete world;
}

void MainWindow::createMenus() {}
void MainWindow::createDocks() {}

void MainWindow::s_maybenew() {}
void MainWindow::s_maybeopen() {}
void MainWindow::s_new() {}
void MainWindow::s_open() {}
void MainWindow::s_save() {}
void MainWindow::s_printtext() {}
void MainWindow::s_printimage() {}
void MainWindow::about() {}
void MainWindow::s_fullscreen()
{
    if (fullScreen)
        showMaximized();
    else
        showFullScreen();
    fullScreen = !fullScreen;
}
void MainWindow::s_startstop() {}
void MainWindow::s_start() {}
void MainWindow::s_stop() {}
void MainWindow::s_store() {}
void MainWindow::s_restore() {}
void MainWindow::s_changedcombostore() {}
void MainWindow::s_clear() {}
void MainWindow::s_updateworld() {}
void MainWindow::s_updatecontrols() {}
void MainWindow::s_changedcombo() {}
void MainWindow::s_changedname() {}
void MainWindow::s_changedposx() {}
void MainWindow::s_changedposy() {}
void MainWindow::s_changedvelx() {}
void MainWindow::s_changedvely() {}
void MainWindow::s_changedmass() {}
void MainWindow::s_changedradius() {}
void MainWindow::s_changedcolorr() {}
void MainWindow::s_changedcolorg() {}
void MainWindow::s_changedcolorb() {}
void MainWindow::s_changeddrawoptions() {}
void MainWindow::s_newbody() {}
void MainWindow::s_deletebody() {}
void MainWindow::s_changedg() {}
void MainWindow::s_changedsimspeed() {}
void MainWindow::s_changedviewsize() {}
void MainWindow::s_changedviewx() {}
void MainWindow::s_changedviewy() {}
void MainWindow::s_changedviewtrackmode() {}
void MainWindow::s_changedgridwidth() {}
void MainWindow::s_cleartraces() {}
void MainWindow::s_zoomin() {}
void MainWindow::s_zoomout() {}
void MainWindow::s_panright() {}
void MainWindow::s_panleft() {}
void MainWindow::s_panup() {}
void MainWindow::s_pandown() {}
void MainWindow::s_findcenter() {}
void MainWindow::s_findselected() {}
