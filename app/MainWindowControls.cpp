#include "MainWindow.h"

#include "GLWidget.h"
#include "PanelField.h"
#include "PanelNumber.h"
#include "PanelRows.h"
#include "Settings.h"
#include "StatusClock.h"
#include "World.h"
#include "WorldDocument.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStringList>

#include <optional>
#include <string>

namespace {

/// `value` truncated toward zero and kept within the range of a slider.
/// Clamping before the conversion keeps huge values and NaN (shown at the
/// minimum) from overflowing the int.
int sliderPosition(const QSlider* slider, double value)
{
    if (!(value >= slider->minimum()))
        return slider->minimum();
    if (value >= slider->maximum())
        return slider->maximum();
    return static_cast<int>(value);
}

/// Shows `value` of `row` in its widget; an invalid value empties it.
struct Show {
    const panel::Row& row;
    const QVariant& value;

    void operator()(QLineEdit* edit) const
    {
        QString text;
        if (value.isValid())
            text = row.parts.front().entry == panel::Entry::Text ? value.toString()
                                                                 : panelNumberText(value.toDouble());
        if (auto* field = qobject_cast<PanelField*>(edit))
            field->showValue(text);
        else
            edit->setText(text);
    }
    void operator()(QSlider* slider) const
    {
        slider->setValue(value.isValid() ? sliderPosition(slider, value.toDouble()) : 0);
    }
    void operator()(QComboBox* combo) const { combo->setCurrentIndex(value.isValid() ? value.toInt() : 0); }
    void operator()(QPushButton*) const {}
};

/// What the user entered in the widget of `row`; invalid for a number field
/// that holds no number (its validator lets only numbers reach an edit, and
/// any other text must leave the model as it was rather than zero it).
struct Entered {
    const panel::Row& row;

    QVariant operator()(const QLineEdit* edit) const
    {
        if (row.parts.front().entry == panel::Entry::Text)
            return edit->text();
        const std::optional<double> number = panelNumber(edit->text());
        return number ? QVariant(*number) : QVariant();
    }
    QVariant operator()(const QSlider* slider) const { return slider->value(); }
    QVariant operator()(const QComboBox* combo) const { return combo->currentIndex(); }
    QVariant operator()(const QPushButton*) const { return QVariant(); }
};

} // namespace

void MainWindow::s_updatecontrols()
{
    ++refreshDepth;
    listBodies();
    showPanelValues();
    enablePanel();
    enableEditActions();
    statusClock->showClock();
    emit panelRefreshed();
    --refreshDepth;
}

void MainWindow::listBodies()
{
    bodyNames.show(*bodyCombo, *world);
}

void MainWindow::showPanelValues()
{
    // A slider moved here reports at once and runs a nested refresh, which may
    // change the body's colour but never removes the body.
    const Body* body = world->getBody(world->selectedId);
    // The selected body's values first, then the world's.
    for (panel::Of of : {panel::Of::SelectedBody, panel::Of::World}) {
        for (const panel::Row& row : panel::rows()) {
            if (row.of != of || !row.get)
                continue;
            const bool shown = of == panel::Of::World || body;
            const QVariant value = shown ? row.get(*world, of == panel::Of::World ? nullptr : body) : QVariant();
            std::visit([&](auto member) { Show{row, value}(this->*member); }, row.parts.front().member);
        }
    }
}

void MainWindow::enablePanel()
{
    panel::PanelState state;
    state.running = running;
    state.tracking = world->trackMode > World::kTrackFixedPoint;
    state.selected = world->getBody(world->selectedId) != nullptr;
    state.fixedFrame = world->frame == Frame::Fixed;

    for (const panel::Row& row : panel::rows())
        for (const panel::Part& part : row.parts)
            if (part.enabled != panel::Enabled::Untouched)
                panel::widgetOf(*this, part.member)->setEnabled(panel::enabledIn(part.enabled, state));
    for (const panel::ActionRule& rule : panel::actionRules())
        (this->*rule.action)->setEnabled(panel::enabledIn(rule.enabled, state));

    startStopButton->setText(running ? "Stop" : "Start");
}

void MainWindow::applyPanelEdit(const panel::Row& row)
{
    QWidget* widget = panel::widgetOf(*this, row.parts.front().member);
    // A field the user left without changing it (for the view, another
    // field, or because a refresh disabled it) edits nothing.
    if (const auto* field = qobject_cast<const PanelField*>(widget); field && !field->finishedByUser())
        return;
    Body* body = row.of == panel::Of::SelectedBody ? world->getBody(world->selectedId) : nullptr;
    const auto change = [&] {
        if (row.marksModified)
            document->setModified(true);
        if (row.set && (row.of == panel::Of::World || body)) {
            const QVariant value = std::visit([&](auto member) { return Entered{row}(this->*member); },
                                              row.parts.front().member);
            if (value.isValid())
                row.set(*world, body, value);
        }
        if (row.refreshes)
            s_updatecontrols();
    };
    // A slider that a refresh moves reports at once; what it writes is part
    // of the edit that refreshed, or of no edit at all.
    if (refreshDepth > 0) {
        change();
        document->settle();
        return;
    }
    const QString text = body ? tr("%1 of %2").arg(row.label, QString::fromUtf8(body->name)) : row.label;
    // The moves of one drag of a slider are one step.
    const auto* slider = qobject_cast<const QSlider*>(widget);
    const QString mergeKey = slider && slider->isSliderDown()
        ? QStringLiteral("%1 %2 %3").arg(text).arg(world->selectedId).arg(sliderPresses)
        : QString();
    document->edit(text, row.marksModified, change, mergeKey);
}

void MainWindow::watchSliderPresses()
{
    for (QSlider* slider : {redSlider, greenSlider, blueSlider, speedSlider})
        connect(slider, &QSlider::sliderPressed, this, [this] { ++sliderPresses; });
}


void MainWindow::s_changedcombo()
{
    const std::string name = bodyCombo->currentText().toStdString();
    const Body* body = world->getBody(name.c_str());
    world->selectedId = body ? body->id : 0;
    s_updatecontrols();
}

// Each field's edit is a row of the panel's table.
void MainWindow::s_changedname() { applyPanelEdit(panel::rowOf(panel::Field::Name)); }
void MainWindow::s_changedposx() { applyPanelEdit(panel::rowOf(panel::Field::PositionX)); }
void MainWindow::s_changedposy() { applyPanelEdit(panel::rowOf(panel::Field::PositionY)); }
void MainWindow::s_changedvelx() { applyPanelEdit(panel::rowOf(panel::Field::VelocityX)); }
void MainWindow::s_changedvely() { applyPanelEdit(panel::rowOf(panel::Field::VelocityY)); }
void MainWindow::s_changedmass() { applyPanelEdit(panel::rowOf(panel::Field::Mass)); }
void MainWindow::s_changedradius() { applyPanelEdit(panel::rowOf(panel::Field::Radius)); }
void MainWindow::s_changedcolorr() { applyPanelEdit(panel::rowOf(panel::Field::Red)); }
void MainWindow::s_changedcolorg() { applyPanelEdit(panel::rowOf(panel::Field::Green)); }
void MainWindow::s_changedcolorb() { applyPanelEdit(panel::rowOf(panel::Field::Blue)); }
void MainWindow::s_changeddrawoptions() { applyPanelEdit(panel::rowOf(panel::Field::DrawOptions)); }
void MainWindow::s_changedg() { applyPanelEdit(panel::rowOf(panel::Field::Gravity)); }
void MainWindow::s_changedsimspeed() { applyPanelEdit(panel::rowOf(panel::Field::SpeedFactor)); }
void MainWindow::s_changedviewsize() { applyPanelEdit(panel::rowOf(panel::Field::ViewSize)); }
void MainWindow::s_changedviewx() { applyPanelEdit(panel::rowOf(panel::Field::ViewX)); }
void MainWindow::s_changedviewy() { applyPanelEdit(panel::rowOf(panel::Field::ViewY)); }
void MainWindow::s_changedgridwidth() { applyPanelEdit(panel::rowOf(panel::Field::GridWidth)); }
void MainWindow::s_changedviewtrackmode() { applyPanelEdit(panel::rowOf(panel::Field::Track)); }
void MainWindow::s_changedviewframe() { applyPanelEdit(panel::rowOf(panel::Field::Frame)); }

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
