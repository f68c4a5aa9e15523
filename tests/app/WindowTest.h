#pragma once

#include "GuiTest.h"
#include "MainWindow.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class GLWidget;
class World;

/// The base of a test of the program's window: the window under test, made
/// by the test (a MainWindow, or one that answers its questions), and a
/// folder of the test's own for the files it writes. The window goes before
/// the folder, so nothing it writes on its way out finds the folder gone.
template <typename Window = MainWindow>
class WindowTest : public GuiTest {
protected:
    World* world() const { return window->world; }
    GLWidget* view() const { return window->glWidget; }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::unique_ptr<Window> window;
};
