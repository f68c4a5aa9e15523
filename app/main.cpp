#include "CrashRecovery.h"
#include "GLFormat.h"
#include "MainWindow.h"
#include "PairThreads.h"
#include "Settings.h"
#include "StartFile.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSplashScreen>
#include <QStatusBar>
#include <QTimer>

#include <cstdlib>

int main(int argc, char** argv)
{
    useCompatibilityContext();
    setPairThreads(pairThreadsFromText(std::getenv("ORBITELLE_THREADS")));

    QApplication* app = new QApplication(argc, argv);
    // The moon of the splash in the title bar and the task bar, and the
    // desktop entry that the window belongs to.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QString(":/icons/orbitelle-%1.png").arg(size));
    app->setWindowIcon(icon);
    QGuiApplication::setDesktopFileName("orbitelle");
    keepSettingsInUserConfig();
    MainWindow* window = new MainWindow();
    QPixmap* pixmap = new QPixmap(":/splash.png");
    if (pixmap->isNull()) {
        delete pixmap;
        delete window;
        delete app;
        return 1;
    }
    QSplashScreen* splash = new QSplashScreen(*pixmap);
    splash->show();
    QTimer::singleShot(2000, splash, &QSplashScreen::close);
    window->showMaximized();
    // Once the event loop runs, so that a warning about the file has the
    // window under it.
    const QStringList arguments = QCoreApplication::arguments();
    CrashRecovery* recovery = new CrashRecovery(*window->document, CrashRecovery::defaultPath());
    QObject::connect(recovery, &CrashRecovery::cannotKeepCopy, window,
                     [window](const QString& message) { window->statusBar()->showMessage(message); });
    QTimer::singleShot(0, window, [window, recovery, arguments] {
        window->offerRecovery(*recovery);
        openStartFile(window, arguments);
    });
    int result = app->exec();
    // A normal exit: the recovery file goes.
    delete recovery;
    delete splash;
    delete pixmap;
    delete window;
    delete app;
    return result;
}
