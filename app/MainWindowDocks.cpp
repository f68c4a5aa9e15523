#include "MainWindow.h"

#include "PanelField.h"
#include "PanelNumber.h"

#include <QComboBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include <initializer_list>

namespace {

using Slot = void (MainWindow::*)();

QFormLayout* newForm(QWidget* content)
{
    QFormLayout* form = new QFormLayout(content);
    form->setSpacing(1);
    form->setContentsMargins(3, 3, 3, 3);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

/// A line edit that reports to `slot` once the user finishes an accepted value.
QLineEdit* newEdit(MainWindow* window, QValidator* validator, Slot slot)
{
    QLineEdit* edit = new PanelField();
    if (validator)
        edit->setValidator(validator);
    QObject::connect(edit, &QLineEdit::editingFinished, window, slot);
    return edit;
}

QLineEdit* newReadOnlyEdit()
{
    QLineEdit* edit = new PanelField();
    edit->setReadOnly(true);
    // The window's own background says that nothing can be typed here.
    QPalette looks = edit->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        looks.setColor(group, QPalette::Base, looks.color(group, QPalette::Window));
    edit->setPalette(looks);
    return edit;
}

QValidator* unbounded(MainWindow* window)
{
    return new PanelNumberValidator(window);
}

/// Mass, radius, view size and grid width make no sense below zero.
QValidator* nonNegative(MainWindow* window)
{
    return new PanelNumberValidator(window, 0.0, 1e300);
}

QSlider* newSlider(MainWindow* window, int minimum, int maximum, Slot slot)
{
    QSlider* slider = new QSlider(Qt::Horizontal);
    slider->setRange(minimum, maximum);
    QObject::connect(slider, &QSlider::valueChanged, window, slot);
    return slider;
}

/// Combo boxes answer user choices only, so a refresh never writes back.
QComboBox* newCombo(MainWindow* window, const QStringList& items, Slot slot)
{
    QComboBox* combo = new QComboBox();
    combo->addItems(items);
    QObject::connect(combo, &QComboBox::activated, window, slot);
    return combo;
}

QPushButton* newButton(MainWindow* window, const QString& text, Slot slot)
{
    QPushButton* button = new QPushButton(text);
    QObject::connect(button, &QPushButton::clicked, window, slot);
    return button;
}

QWidget* newButtonRow(std::initializer_list<QWidget*> widgets)
{
    QWidget* row = new QWidget();
    QHBoxLayout* layout = new QHBoxLayout(row);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return row;
}

} // namespace

void MainWindow::createDocks()
{
    const auto addRightDock = [this](const QString& title, QWidget* content) {
        QDockWidget* dock = new QDockWidget(title, this);
        dock->setAllowedAreas(Qt::RightDockWidgetArea);
        dock->setWidget(content);
        addDockWidget(Qt::RightDockWidgetArea, dock);
        docksMenu->addAction(dock->toggleViewAction());
    };

    QWidget* simulationContent = new QWidget();
    QFormLayout* simulationForm = newForm(simulationContent);
    gravityEdit = newEdit(this, unbounded(this), &MainWindow::s_changedg);
    simulationForm->addRow("G", gravityEdit);
    energyEdit = newReadOnlyEdit();
    simulationForm->addRow("Energy", energyEdit);
    bodyCombo = newCombo(this, {}, &MainWindow::s_changedcombo);
    simulationForm->addRow(bodyCombo);
    nameEdit = newEdit(this, nullptr, &MainWindow::s_changedname);
    simulationForm->addRow("Name", nameEdit);
    posXEdit = newEdit(this, unbounded(this), &MainWindow::s_changedposx);
    simulationForm->addRow("Position (X)", posXEdit);
    posYEdit = newEdit(this, unbounded(this), &MainWindow::s_changedposy);
    simulationForm->addRow("Position (Y)", posYEdit);
    velXEdit = newEdit(this, unbounded(this), &MainWindow::s_changedvelx);
    simulationForm->addRow("Velocity (X)", velXEdit);
    velYEdit = newEdit(this, unbounded(this), &MainWindow::s_changedvely);
    simulationForm->addRow("Velocity (Y)", velYEdit);
    massEdit = newEdit(this, nonNegative(this), &MainWindow::s_changedmass);
    simulationForm->addRow("Mass", massEdit);
    radiusEdit = newEdit(this, nonNegative(this), &MainWindow::s_changedradius);
    simulationForm->addRow("Radius", radiusEdit);
    redSlider = newSlider(this, 0, 255, &MainWindow::s_changedcolorr);
    simulationForm->addRow("Red", redSlider);
    greenSlider = newSlider(this, 0, 255, &MainWindow::s_changedcolorg);
    simulationForm->addRow("Green", greenSlider);
    blueSlider = newSlider(this, 0, 255, &MainWindow::s_changedcolorb);
    simulationForm->addRow("Blue", blueSlider);
    drawOptionsCombo = newCombo(this, {"None", "Trace", "Vectors", "Trace + vectors"},
                                &MainWindow::s_changeddrawoptions);
    simulationForm->addRow("Options", drawOptionsCombo);
    newBodyButton = newButton(this, "New", &MainWindow::s_newbody);
    deleteBodyButton = newButton(this, "Delete", &MainWindow::s_deletebody);
    simulationForm->addRow(newButtonRow({newBodyButton, deleteBodyButton}));
    addRightDock("Simulation", simulationContent);

    QWidget* viewContent = new QWidget();
    QFormLayout* viewForm = newForm(viewContent);
    // In the order of the track modes: an entry's index is World::trackMode.
    trackCombo = newCombo(this, {"Fixed point", "Center of mass", "Selected object"},
                          &MainWindow::s_changedviewtrackmode);
    viewForm->addRow("Track", trackCombo);
    viewSizeEdit = newEdit(this, nonNegative(this), &MainWindow::s_changedviewsize);
    viewForm->addRow("Size", viewSizeEdit);
    viewXEdit = newEdit(this, unbounded(this), &MainWindow::s_changedviewx);
    viewForm->addRow("Center (X)", viewXEdit);
    viewYEdit = newEdit(this, unbounded(this), &MainWindow::s_changedviewy);
    viewForm->addRow("Center (Y)", viewYEdit);
    gridWidthEdit = newEdit(this, nonNegative(this), &MainWindow::s_changedgridwidth);
    viewForm->addRow("Grid width", gridWidthEdit);
    // In the order of BodyStyle::Labels. A choice of the user, not of the
    // world: kept in the settings, not in the world file.
    labelsCombo = newCombo(this, {"All bodies", "Selected body only", "None"}, &MainWindow::s_changedlabels);
    viewForm->addRow("Labels", labelsCombo);
    clearTracesButton = newButton(this, "Clear trace lines", &MainWindow::s_cleartraces);
    viewForm->addRow(clearTracesButton);
    createFuturePathsRows(viewForm);
    addRightDock("View", viewContent);

    QWidget* controlsContent = new QWidget();
    QFormLayout* controlsForm = newForm(controlsContent);
    elapsedTimeEdit = newReadOnlyEdit();
    controlsForm->addRow("Elapsed time", elapsedTimeEdit);
    speedSlider = newSlider(this, 1, 10, &MainWindow::s_changedsimspeed);
    controlsForm->addRow("Speed factor", speedSlider);
    // Its text follows the running state from the first refresh on.
    startStopButton = newButton(this, QString(), &MainWindow::s_startstop);
    controlsForm->addRow(startStopButton);
    storeButton = newButton(this, "Store", &MainWindow::s_store);
    restoreButton = newButton(this, "Restore", &MainWindow::s_restore);
    storeCombo = newCombo(this, {}, &MainWindow::s_changedcombostore);
    controlsForm->addRow(newButtonRow({storeButton, restoreButton, storeCombo}));
    addRightDock("Controls", controlsContent);
}
