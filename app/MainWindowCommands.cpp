/*
 * Carries out the window's commands for the clock, bodies, camera and window state. Edits of
 * bodies go through the document, while zooming and panning change the world's view numbers
 * directly; both then call s_updatecontrols so the panel shows the result. Between s_start and
 * s_stop, simTimer drives s_updateworld, and the running flag holds back the orbit commands.
 */
#include "MainWindow.h"

#include "BodyStyle.h"
#include "Camera.h"
#include "MouseAndKeys.h"
#include "OrbitDialog.h"
#include "OrbitElements.h"
#include "ShownEnergy.h"
#include "TickShare.h"
#include "Version.h"
#include "World.h"
#include "WorldDocument.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QScreen>
#include <QTimer>

double MainWindow::zoomAmount() const
{
    return kZoomStep;
}

// In proportion to the visible height, so a step looks equally large at every zoom: with viewSize
// 500 it is 5 units, with 50 it is 0.5.
double MainWindow::panAmount() const
{
    return 0.01 * world->viewSize;
}

void MainWindow::s_start()
{
    // A run is one step of the Edit menu, from here to Stop.
    document->startRun();
    tickShare->stop();
    simTimer->start(kTickMs);
    controlsTimer->start(100);
    running = true;
    s_updatecontrols();
}

void MainWindow::s_stop()
{
    // Both timers stop before stopRun closes the run, so no tick can land outside the undo step
    // that s_start opened.
    simTimer->stop();
    controlsTimer->stop();
    tickShare->stop();
    running = false;
    document->stopRun();
    s_updatecontrols();
}

void MainWindow::s_startstop()
{
    document->setModified(true);
    if (running)
        s_stop();
    else
        s_start();
    s_updatecontrols();
}

void MainWindow::s_updateworld()
{
    // Strictly more than kFewBodies counts as many; tickShare then runs the updates through the
    // document->tickAt call it was given in the constructor.
    const bool many = world->bodies->getElements() > BodyStyle::kFewBodies;
    // The updates measured the energy; the panel's next refresh shows it.
    if (tickShare->tick(world->simSpeed, many) > 0)
        energyOfLastUpdateKnown(*world);
}

void MainWindow::s_newbody()
{
    document->createBody();
    s_updatecontrols();
}

void MainWindow::s_placednewbody()
{
    document->placedNewBody();
}

void MainWindow::s_deletebody()
{
    document->deleteSelectedBody();
    s_updatecontrols();
}

void MainWindow::s_circularorbit()
{
    // While the clock runs the selected body is left alone and only the panel is refreshed.
    if (!running)
        document->circularOrbitOfSelected();
    s_updatecontrols();
}

void MainWindow::s_orbitaround()
{
    const World& shown = *world;
    const Body* body = shown.getBody(shown.selectedId);
    // Without a selected body there is no primary either, so the one test below covers both cases
    // as well as a running clock.
    const Body* primary = body ? orbitPrimary(shown, *body) : nullptr;
    if (running || !primary)
        return;
    OrbitDialog dialog(QString::fromUtf8(primary->name), this);
    // exec blocks here until the dialog closes; its request is read only when accepted, and a
    // cancel leaves the orbit unchanged.
    if (dialog.exec() == QDialog::Accepted)
        document->orbitOfSelected(dialog.request());
    s_updatecontrols();
}

void MainWindow::s_draggedvelocity()
{
    document->draggedVelocity();
    s_updatecontrols();
}

void MainWindow::s_zoomin()
{
    world->viewSize /= zoomAmount();
    s_updatecontrols();
}

void MainWindow::s_zoomout()
{
    world->viewSize *= zoomAmount();
    s_updatecontrols();
}

void MainWindow::s_panup()
{
    world->viewY += panAmount();
    s_updatecontrols();
}

void MainWindow::s_pandown()
{
    world->viewY -= panAmount();
    s_updatecontrols();
}

void MainWindow::s_panright()
{
    world->viewX += panAmount();
    s_updatecontrols();
}

void MainWindow::s_panleft()
{
    world->viewX -= panAmount();
    s_updatecontrols();
}

void MainWindow::s_findcenter()
{
    frameCenterOfMass(*world);
    s_updatecontrols();
}

void MainWindow::s_findselected()
{
    frameSelectedBody(*world);
    s_updatecontrols();
}

void MainWindow::s_fullscreen()
{
    if (fullScreen) {
        // A display without a window manager ignores maximising; a window not
        // yet shown fills the screen first, so the view gets its room there too.
        if (!isVisible() && screen())
            setGeometry(screen()->availableGeometry());
        showMaximized();
    } else
        showFullScreen();
    // Flipped last, since the branch above reads the old state: true means leave full screen,
    // false means enter it.
    fullScreen = !fullScreen;
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Escape counts; with Shift or another modifier, or outside full screen, the key
    // goes on to QMainWindow.
    if (fullScreen && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        s_fullscreen();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::s_cleartraces()
{
    document->clearTraces();
}

void MainWindow::about()
{
    QMessageBox::information(this, "About Orbitelle",
                             QString("Version %1 by the Orbitelle developers.<p>").arg(kOrbitelleVersion) +
                             "<p>"
                             "For more information visit "
                             "<a href=\"https://orbitelle.example.org/\">orbitelle.example.org</a>.",
                             QMessageBox::Ok);
}

void MainWindow::s_mouseandkeys()
{
    // One small window, kept beside the main window while the user tries things.
    if (mouseAndKeysWindow == nullptr) {
        mouseAndKeysWindow = new QDialog(this);
        mouseAndKeysWindow->setWindowTitle(tr("Mouse and keys"));
        QVBoxLayout* layout = new QVBoxLayout(mouseAndKeysWindow);
        // The text is built from the menus once, at the first opening. The label has no parent
        // yet; adding it to the layout hands it to the dialog.
        QLabel* text = new QLabel(mouseAndKeysText({fileMenu, editMenu, cameraMenu, simulationMenu}));
        text->setTextFormat(Qt::RichText);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(text);
        QDialogButtonBox* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
        // The Close button has the reject role, hence this signal. Closing only hides the dialog,
        // so the pointer stays valid and the next call shows the same window.
        connect(buttons, &QDialogButtonBox::rejected, mouseAndKeysWindow, &QDialog::close);
        layout->addWidget(buttons);
    }
    mouseAndKeysWindow->show();
    // For a window already open behind another, show alone changes nothing; these two bring it
    // forward and ask for the focus.
    mouseAndKeysWindow->raise();
    mouseAndKeysWindow->activateWindow();
}
