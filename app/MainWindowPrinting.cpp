#include "MainWindow.h"

void MainWindow::s_printtext()
{
}

void MainWindow::s_printimage()
{
}
