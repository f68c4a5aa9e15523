#include "MainWindow.h"

#include "World.h"

#include <QComboBox>

void MainWindow::s_maybenew()
{
}

void MainWindow::s_maybeopen()
{
}

void MainWindow::s_new()
{
    snapshots.clear();
    storeCombo->clear();
    s_clear();
    s_stop();
    s_updatecontrols();
    modified = false;
}

void MainWindow::s_open()
{
}

void MainWindow::s_save()
{
}

void MainWindow::s_clear()
{
    // The same World object stays: the view reaches it through this window.
    world->cleanup();
    world->setDefaults();
    s_updatecontrols();
}
