#pragma once

#include "GLWidget.h"
#include "GuiTest.h"
#include "MainWindow.h"
#include "Settings.h"
#include "World.h"

#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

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
    QString settingsPath() const { return path("settings.ini"); }

    /// The settings in the test's folder (from initTestCase).
    void keepSettingsInFolder()
    {
        QVERIFY(dir.isValid());
        keepSettingsIn(settingsPath());
    }

    /// A new window shown normal, its view 800 x 400 widget pixels.
    void openWindow()
    {
        window = std::make_unique<Window>();
        view()->setFixedSize(800, 400);
        window->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(view()->size(), QSize(800, 400));
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            QCOMPARE(view()->devicePixelRatioF(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }

    /// The view showing x from -10 to 10 and y from -5 to 5 (40 pixels a
    /// unit, the origin at (400, 200)) over a grid of ones; nothing modified.
    void showTwentyUnitsAcross()
    {
        world()->viewSize = 10;
        world()->gridWidth = 1;
        window->modified = false;
        window->s_updatecontrols();
    }

    QTemporaryDir dir;
    std::unique_ptr<Window> window;
};
