#include "MainWindow.h"

#include <QApplication>
#include <QPixmap>
#include <QSplashScreen>
#include <QSurfaceFormat>
#include <QTimer>

int main(int argc, char** argv)
{
    // The view draws with the fixed-function pipeline, so its context must be a
    // compatibility one; the default format has to be in place before any widget.
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);

    QApplication* app = new QApplication(argc, argv);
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
    int result = app->exec();
    delete splash;
    delete pixmap;
    delete window;
    delete app;
    return result;
}
