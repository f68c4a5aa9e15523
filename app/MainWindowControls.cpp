#include "MainWindow.h"

#include "GLWidget.h"
#include "PanelNumber.h"
#include "Settings.h"
#include "World.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <string>

namespace {

QString shown(double value)
{
    return panelNumberText(value);
}

/// Stores the number in `field` into `target`. Its validator lets only
/// numbers reach the slots; any other text leaves `target` rather than zero it.
void storeNumber(const QLineEdit* field, double& target)
{
    if (const std::optional<double> value = panelNumber(field->text()))
        target = *value;
}

/// `value` truncated toward zero and kept within the slider's range. Clamping
/// before the conversion keeps huge values and NaN (shown at the minimum) from
/// overflowing the int.
int sliderPosition(const QSlider* slider, double value)
{
    if (!(value >= slider->minimum()))
        return slider->minimum();
    if (value >= slider->maximum())
        return slider->maximum();
    return static_cast<int>(value);
}

/// Colour components live in 0..1 as floats; the slider shows them in 0..255.
int colorPosition(const QSlider* slider, float component)
{
    return sliderPosition(slider, component * 255.0f);
}

float colorComponent(int position)
{
    return static_cast<float>(position / 255.0);
}

} // namespace

void MainWindow::s_updatecontrols()
{
    QStringList names;
    for (ListNode* node = world->bodies->getHead(); node; node = node->next)
        names << QString::fromUtf8(bodyOf(node)->name);

    bodyCombo->clear();
    bodyCombo->addItem("(No selection)");
    bodyCombo->addItems(names);

    if (const Body* body = world->getBody(world->selectedId))
        bodyCombo->setCurrentIndex(
            bodyCombo->findText(QString::fromUtf8(body->name), Qt::MatchExactly | Qt::MatchCaseSensitive));
    else
        bodyCombo->setCurrentIndex(0);

    // A slider moved here reports at once and runs a nested refresh, which may
    // change the body's colour but never removes the body.
    if (const Body* body = world->getBody(world->selectedId)) {
        nameEdit->setText(QString::fromUtf8(body->name));
        posXEdit->setText(shown(body->position.x));
        posYEdit->setText(shown(body->position.y));
        velXEdit->setText(shown(body->velocity.x));
        velYEdit->setText(shown(body->velocity.y));
        massEdit->setText(shown(body->mass));
        radiusEdit->setText(shown(body->radius));
        redSlider->setValue(colorPosition(redSlider, body->colorR));
        greenSlider->setValue(colorPosition(greenSlider, body->colorG));
        blueSlider->setValue(colorPosition(blueSlider, body->colorB));
        drawOptionsCombo->setCurrentIndex((body->drawTrace ? 1 : 0) + 2 * (body->drawVector ? 1 : 0));
    } else {
        for (QLineEdit* edit : {nameEdit, posXEdit, posYEdit, velXEdit, velYEdit, massEdit, radiusEdit})
            edit->setText(QString());
        redSlider->setValue(0);
        greenSlider->setValue(0);
        blueSlider->setValue(0);
        drawOptionsCombo->setCurrentIndex(0);
    }

    gravityEdit->setText(shown(world->gravityConstant));
    speedSlider->setValue(sliderPosition(speedSlider, world->simSpeed));
    viewSizeEdit->setText(shown(world->viewSize));
    viewXEdit->setText(shown(world->viewX));
    viewYEdit->setText(shown(world->viewY));
    gridWidthEdit->setText(shown(world->gridWidth));
    trackCombo->setCurrentIndex(world->trackMode);
    elapsedTimeEdit->setText(shown(world->elapsedTime));
    energyEdit->setText(shown(world->getEnergy()));

    const bool selected = world->getBody(world->selectedId) != nullptr;
    const bool tracking = world->trackMode > World::kTrackFixedPoint;
    const bool editable = !running;

    gravityEdit->setEnabled(editable);
    speedSlider->setEnabled(true);
    for (QLineEdit* edit : {viewSizeEdit, viewXEdit, viewYEdit, gridWidthEdit})
        edit->setEnabled(editable && !tracking);
    trackCombo->setEnabled(editable);
    bodyCombo->setEnabled(editable);
    for (QWidget* widget : std::initializer_list<QWidget*>{nameEdit, posXEdit, posYEdit, velXEdit, velYEdit,
                                                           massEdit, radiusEdit, redSlider, greenSlider,
                                                           blueSlider, drawOptionsCombo})
        widget->setEnabled(editable && selected);
    newBodyButton->setEnabled(editable);
    deleteBodyButton->setEnabled(editable && selected);
    storeButton->setEnabled(editable);
    restoreButton->setEnabled(editable);
    startAction->setEnabled(!running);
    stopAction->setEnabled(running);
    for (QAction* action : {zoomOutAction, zoomInAction, panLeftAction, panRightAction, panUpAction,
                            panDownAction, findCenterAction})
        action->setEnabled(!tracking);
    findSelectedAction->setEnabled(!tracking && selected);
    newBodyAction->setEnabled(editable);
    deleteBodyAction->setEnabled(editable && selected);
    storeAction->setEnabled(editable);
    restoreAction->setEnabled(editable);
    storeCombo->setEnabled(editable);

    startStopButton->setText(running ? "Stop" : "Start");
    showClockInStatusBar();
}

void MainWindow::s_changedcombo()
{
    const std::string name = bodyCombo->currentText().toStdString();
    const Body* body = world->getBody(name.c_str());
    world->selectedId = body ? body->id : 0;
    s_updatecontrols();
}

void MainWindow::s_changedname()
{
    modified = true;
    if (Body* body = world->getBody(world->selectedId)) {
        const std::string name = nameEdit->text().toStdString();
        world->setName(body, name.c_str());
    }
    s_updatecontrols();
}

namespace {

/// The shared shape of the numeric body edits: mark, store if selected, refresh.
template <typename Store>
void editSelected(MainWindow* window, Store store)
{
    window->modified = true;
    if (Body* body = window->world->getBody(window->world->selectedId))
        store(body);
    window->s_updatecontrols();
}

} // namespace

void MainWindow::s_changedposx()
{
    editSelected(this, [this](Body* b) { storeNumber(posXEdit, b->position.x); });
}

void MainWindow::s_changedposy()
{
    editSelected(this, [this](Body* b) { storeNumber(posYEdit, b->position.y); });
}

void MainWindow::s_changedvelx()
{
    editSelected(this, [this](Body* b) { storeNumber(velXEdit, b->velocity.x); });
}

void MainWindow::s_changedvely()
{
    editSelected(this, [this](Body* b) { storeNumber(velYEdit, b->velocity.y); });
}

void MainWindow::s_changedmass()
{
    editSelected(this, [this](Body* b) { storeNumber(massEdit, b->mass); });
}

void MainWindow::s_changedradius()
{
    editSelected(this, [this](Body* b) { storeNumber(radiusEdit, b->radius); });
}

void MainWindow::s_changedcolorr()
{
    editSelected(this, [this](Body* b) { b->colorR = colorComponent(redSlider->value()); });
}

void MainWindow::s_changedcolorg()
{
    editSelected(this, [this](Body* b) { b->colorG = colorComponent(greenSlider->value()); });
}

void MainWindow::s_changedcolorb()
{
    editSelected(this, [this](Body* b) { b->colorB = colorComponent(blueSlider->value()); });
}

void MainWindow::s_changeddrawoptions()
{
    if (Body* body = world->getBody(world->selectedId)) {
        const int index = drawOptionsCombo->currentIndex();
        if (index >= 0 && index <= 3) {
            body->drawTrace = (index & 1) != 0;
            body->drawVector = (index & 2) != 0;
        }
    }
    s_updatecontrols();
}

void MainWindow::s_changedg()
{
    modified = true;
    storeNumber(gravityEdit, world->gravityConstant);
    s_updatecontrols();
}

void MainWindow::s_changedsimspeed()
{
    modified = true;
    world->simSpeed = speedSlider->value();
    s_updatecontrols();
}

// The view settings reach the picture on its next frame; they are not part of
// what New and Open ask to save, so they leave `modified` alone.
void MainWindow::s_changedviewsize()
{
    storeNumber(viewSizeEdit, world->viewSize);
}

void MainWindow::s_changedviewx()
{
    storeNumber(viewXEdit, world->viewX);
}

void MainWindow::s_changedviewy()
{
    storeNumber(viewYEdit, world->viewY);
}

void MainWindow::s_changedgridwidth()
{
    storeNumber(gridWidthEdit, world->gridWidth);
}

void MainWindow::s_changedviewtrackmode()
{
    world->trackMode = trackCombo->currentIndex();
    s_updatecontrols();
}

void MainWindow::showLabels(int index)
{
    labelsCombo->setCurrentIndex(index);
    glWidget->labels = static_cast<BodyStyle::Labels>(index);
    glWidget->update();
}

void MainWindow::s_changedlabels()
{
    const int index = labelsCombo->currentIndex();
    showLabels(index);
    writeLabelsChoice(index);
}
