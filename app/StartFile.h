#pragma once

#include <QStringList>

class MainWindow;

/// `orbitelle FILE`: opens the world file named first on the command line
/// (after Qt has taken its own options out) as "&Open" opens the file it is
/// given: a file that cannot be read gets the Open warning and leaves the
/// empty world of the start; a world restored after a crash is asked about
/// first, as Open asks. Without an argument nothing happens.
void openStartFile(MainWindow* window, const QStringList& arguments);
