#include "GLFormat.h"
#include "MainWindow.h"

#include <QApplication>
#include <QPixmap>
#include <QSplashScreen>
#include <QTimer>

int main(int argc, char** argv)
{
    useCompatibilityContext();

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
