/*
 * Passes a non-empty first argument after the program's name to openExample().
 */
#include "StartFile.h"

#include "MainWindow.h"

void openStartFile(MainWindow* window, const QStringList& arguments)
{
    if (arguments.size() < 2 || arguments.at(1).isEmpty())
        return;
    window->openExample(arguments.at(1));
}
