#include "MainWindow.h"

#include "Camera.h"
#include "CircularOrbit.h"
#include "ConservationGraph.h"
#include "Clock.h"
#include "MouseAndKeys.h"
#include "Version.h"
#include "World.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QScreen>
#include <QTimer>

double MainWindow::zoomAmount() const
{
    return kZoomStep;
}

double MainWindow::panAmount() const
{
    return 0.01 * world->viewSize;
}

void MainWindow::s_start()
{
    if (!running)
        beginRun();
    simTimer->start(33);
    controlsTimer->start(100);
    running = true;
    startClockStatus();
    s_updatecontrols();
}

void MainWindow::s_stop()
{
    const bool wasRunning = running;
    simTimer->stop();
    controlsTimer->stop();
    running = false;
    stopClockStatus();
    // The last ticks since the graph's last repaint.
    graphWidget->update();
    // The whole run is one step of the Edit menu.
    if (wasRunning)
        endRun();
    s_updatecontrols();
}

void MainWindow::s_startstop()
{
    modified = true;
    if (running)
        s_stop();
    else
        s_start();
    s_updatecontrols();
}

void MainWindow::s_updateworld()
{
    // The graph's start is the world as the clock first finds it; one pass
    // over the pairs per start, none per tick.
    if (!graphSeries.started())
        graphSeries.start(*world, world->getEnergy());
    const int updates = clockTick(*world, world->simSpeed);
    updatesMade += updates;
    recordGraphs(updates);
    modified = true;
}

void MainWindow::s_newbody()
{
    const int selection = beginEdit();
    modified = true;
    world->selectedId = world->createBody()->id;
    s_updatecontrols();
    endCreateEdit(selection);
}

void MainWindow::s_deletebody()
{
    const int selection = beginEdit();
    const QString name = selectedBodyName();
    modified = true;
    Body* body = world->getBody(world->selectedId);
    world->selectedId = 0;
    if (body) {
        body->alive = false;
        world->deleteBodies();
    }
    s_updatecontrols();
    endEdit(selection, tr("Delete %1").arg(name), true);
}

void MainWindow::s_circularorbit()
{
    const int selection = beginEdit();
    Body* body = world->getBody(world->selectedId);
    if (body && !running && putOnCircularOrbit(*world, *body))
        modified = true;
    s_updatecontrols();
    endEdit(selection, tr("Circular orbit of %1").arg(selectedBodyName()), true);
}

void MainWindow::s_draggedvelocity()
{
    // The drag changed the body as it went; its start is the last step's end.
    const int selection = beginEdit();
    modified = true;
    s_updatecontrols();
    endEdit(selection, tr("Velocity of %1").arg(selectedBodyName()), true);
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
    fullScreen = !fullScreen;
}

void MainWindow::s_cleartraces()
{
    const int selection = beginEdit();
    delete world->traces;
    world->traces = new LinkedList();
    endEdit(selection, tr("Clear trace lines"), false);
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
        QLabel* text = new QLabel(mouseAndKeysText({fileMenu, editMenu, cameraMenu, simulationMenu}));
        text->setTextFormat(Qt::RichText);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(text);
        QDialogButtonBox* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
        connect(buttons, &QDialogButtonBox::rejected, mouseAndKeysWindow, &QDialog::close);
        layout->addWidget(buttons);
    }
    mouseAndKeysWindow->show();
    mouseAndKeysWindow->raise();
    mouseAndKeysWindow->activateWindow();
}
