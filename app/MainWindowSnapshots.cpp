#include "MainWindow.h"

void MainWindow::s_store()
{
}

void MainWindow::s_restore()
{
}

void MainWindow::s_changedcombostore()
{
}
