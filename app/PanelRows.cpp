#include "PanelRows.h"

#include "FuturePathsLayer.h"
#include "MainWindow.h"
#include "ValueRanges.h"
#include "World.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <string>

namespace panel {

bool enabledIn(Enabled rule, const PanelState& state)
{
    switch (rule) {
    case Enabled::Untouched:
    case Enabled::Always:
        return true;
    case Enabled::WhileStopped:
        return !state.running;
    case Enabled::WhileRunning:
        return state.running;
    case Enabled::WhileStoppedAndNotTracking:
        return !state.running && !state.tracking;
    case Enabled::WhileStoppedWithSelection:
        return !state.running && state.selected;
    case Enabled::WhileNotTracking:
        return !state.tracking;
    case Enabled::WhileNotTrackingWithSelection:
        return !state.tracking && state.selected;
    }
    return true;
}

QWidget* widgetOf(const MainWindow& window, const Member& member)
{
    return std::visit([&window](auto field) -> QWidget* { return window.*field; }, member);
}

namespace {

using WorldNumber = double& (*)(World&);
using BodyNumber = double& (*)(Body&);
using BodyColour = float& (*)(Body&);

Part newPart(Member member, Slot slot, Enabled enabled)
{
    Part p;
    p.member = member;
    p.slot = slot;
    p.enabled = enabled;
    return p;
}

Part lineEdit(QLineEdit* MainWindow::*member, Entry entry, Slot slot, Enabled enabled)
{
    Part part = newPart(member, slot, enabled);
    part.entry = entry;
    return part;
}

/// A slider or a spin box.
template <typename Widget>
Part ranged(Widget* MainWindow::*member, int minimum, int maximum, Slot slot, Enabled enabled)
{
    Part part = newPart(member, slot, enabled);
    part.minimum = minimum;
    part.maximum = maximum;
    return part;
}

Part combo(QComboBox* MainWindow::*member, const QStringList& items, Slot slot, Enabled enabled)
{
    Part part = newPart(member, slot, enabled);
    part.items = items;
    return part;
}

/// A button or a check box.
template <typename Widget>
Part titled(Widget* MainWindow::*member, const QString& text, Slot slot, Enabled enabled)
{
    Part part = newPart(member, slot, enabled);
    part.text = text;
    return part;
}

Row row(Dock dock, const QString& label, std::vector<Part> parts)
{
    Row r;
    r.dock = dock;
    r.label = label;
    r.parts = std::move(parts);
    return r;
}

/// A number of the world in a line edit.
Row worldNumber(Dock dock, const QString& label, QLineEdit* MainWindow::*member, Entry entry, Slot slot,
                Enabled enabled, WorldNumber field)
{
    Row r = row(dock, label, {lineEdit(member, entry, slot, enabled)});
    r.get = [field](const World& world, const Body*) { return QVariant(field(const_cast<World&>(world))); };
    r.set = [field](World& world, Body*, const QVariant& value) { field(world) = value.toDouble(); };
    return r;
}

/// A measurement of the world, shown only.
Row worldMeasure(Dock dock, const QString& label, QLineEdit* MainWindow::*member, double (*measure)(const World&))
{
    Row r = row(dock, label, {lineEdit(member, Entry::ReadOnly, nullptr, Enabled::Untouched)});
    r.get = [measure](const World& world, const Body*) { return QVariant(measure(world)); };
    return r;
}

/// A value of the selected body; editing it marks the document and refreshes.
Row bodyRow(const QString& label, Part part)
{
    Row r = row(Dock::Simulation, label, {std::move(part)});
    r.of = Of::SelectedBody;
    r.marksModified = true;
    r.refreshes = true;
    return r;
}

Row bodyNumber(const QString& label, QLineEdit* MainWindow::*member, Entry entry, Slot slot, BodyNumber field)
{
    Row r = bodyRow(label, lineEdit(member, entry, slot, Enabled::WhileStoppedWithSelection));
    r.get = [field](const World&, const Body* body) { return QVariant(field(const_cast<Body&>(*body))); };
    r.set = [field](World&, Body* body, const QVariant& value) { field(*body) = value.toDouble(); };
    return r;
}

/// A colour component, 0..1 in the body, 0..kColourSteps on the slider.
Row bodyColour(const QString& label, QSlider* MainWindow::*member, Slot slot, BodyColour component)
{
    Row r = bodyRow(label, ranged(member, 0, kColourSteps, slot, Enabled::WhileStoppedWithSelection));
    r.get = [component](const World&, const Body* body) {
        return QVariant(static_cast<double>(component(const_cast<Body&>(*body)) * float(kColourSteps)));
    };
    r.set = [component](World&, Body* body, const QVariant& value) {
        component(*body) = static_cast<float>(value.toInt() / double(kColourSteps));
    };
    return r;
}

} // namespace

const std::vector<Row>& rows()
{
    using M = MainWindow;
    const Enabled stopped = Enabled::WhileStopped;
    const Enabled withSelection = Enabled::WhileStoppedWithSelection;
    const Enabled viewEditable = Enabled::WhileStoppedAndNotTracking;

    static const std::vector<Row> table = [&] {
        std::vector<Row> t;

        // "Simulation"
        Row gravity = worldNumber(Dock::Simulation, "G", &M::gravityEdit, Entry::Number, &M::s_changedg, stopped,
                                  [](World& w) -> double& { return w.gravityConstant; });
        gravity.marksModified = true;
        gravity.refreshes = true;
        t.push_back(gravity);
        t.push_back(worldMeasure(Dock::Simulation, "Energy", &M::energyEdit,
                                 [](const World& w) { return w.getEnergy(); }));
        // Filled with the bodies' names by the refresh; choosing one selects it.
        t.push_back(row(Dock::Simulation, QString(), {combo(&M::bodyCombo, {}, &M::s_changedcombo, stopped)}));
        Row name = bodyRow("Name", lineEdit(&M::nameEdit, Entry::Text, &M::s_changedname, withSelection));
        name.get = [](const World&, const Body* body) { return QVariant(QString::fromUtf8(body->name)); };
        name.set = [](World& world, Body* body, const QVariant& value) {
            const std::string text = value.toString().toStdString();
            world.setName(body, text.c_str());
        };
        t.push_back(name);
        t.push_back(bodyNumber("Position (X)", &M::posXEdit, Entry::Number, &M::s_changedposx,
                               [](Body& b) -> double& { return b.position.x; }));
        t.push_back(bodyNumber("Position (Y)", &M::posYEdit, Entry::Number, &M::s_changedposy,
                               [](Body& b) -> double& { return b.position.y; }));
        t.push_back(bodyNumber("Velocity (X)", &M::velXEdit, Entry::Number, &M::s_changedvelx,
                               [](Body& b) -> double& { return b.velocity.x; }));
        t.push_back(bodyNumber("Velocity (Y)", &M::velYEdit, Entry::Number, &M::s_changedvely,
                               [](Body& b) -> double& { return b.velocity.y; }));
        t.push_back(bodyNumber("Mass", &M::massEdit, Entry::NonNegativeNumber, &M::s_changedmass,
                               [](Body& b) -> double& { return b.mass; }));
        t.push_back(bodyNumber("Radius", &M::radiusEdit, Entry::NonNegativeNumber, &M::s_changedradius,
                               [](Body& b) -> double& { return b.radius; }));
        t.push_back(bodyColour("Red", &M::redSlider, &M::s_changedcolorr, [](Body& b) -> float& { return b.colorR; }));
        t.push_back(bodyColour("Green", &M::greenSlider, &M::s_changedcolorg,
                               [](Body& b) -> float& { return b.colorG; }));
        t.push_back(bodyColour("Blue", &M::blueSlider, &M::s_changedcolorb, [](Body& b) -> float& { return b.colorB; }));
        // The index is drawTrace + 2 drawVector. Not part of what New and Open
        // ask to save.
        Row options = bodyRow("Options", combo(&M::drawOptionsCombo, {"None", "Trace", "Vectors", "Trace + vectors"},
                                               &M::s_changeddrawoptions, withSelection));
        options.marksModified = false;
        options.get = [](const World&, const Body* body) {
            return QVariant((body->drawTrace ? 1 : 0) + 2 * (body->drawVector ? 1 : 0));
        };
        options.set = [](World&, Body* body, const QVariant& value) {
            const int index = value.toInt();
            if (index < 0 || index > 3)
                return;
            body->drawTrace = (index & 1) != 0;
            body->drawVector = (index & 2) != 0;
        };
        t.push_back(options);
        t.push_back(row(Dock::Simulation, QString(),
                        {titled(&M::newBodyButton, "New", &M::s_newbody, stopped),
                         titled(&M::deleteBodyButton, "Delete", &M::s_deletebody, withSelection)}));

        // "View". The view settings reach the picture at its next frame; they
        // are not part of what New and Open ask to save.
        // In the order of the track modes: an entry's index is World::trackMode.
        Row track = row(Dock::View, "Track", {combo(&M::trackCombo, {"Fixed point", "Center of mass", "Selected object"},
                                                    &M::s_changedviewtrackmode, stopped)});
        track.get = [](const World& world, const Body*) { return QVariant(world.trackMode); };
        track.set = [](World& world, Body*, const QVariant& value) { world.trackMode = value.toInt(); };
        // Tracking disables the view fields and the camera entries.
        track.refreshes = true;
        t.push_back(track);
        t.push_back(worldNumber(Dock::View, "Size", &M::viewSizeEdit, Entry::NonNegativeNumber, &M::s_changedviewsize,
                                viewEditable, [](World& w) -> double& { return w.viewSize; }));
        t.push_back(worldNumber(Dock::View, "Center (X)", &M::viewXEdit, Entry::Number, &M::s_changedviewx,
                                viewEditable, [](World& w) -> double& { return w.viewX; }));
        t.push_back(worldNumber(Dock::View, "Center (Y)", &M::viewYEdit, Entry::Number, &M::s_changedviewy,
                                viewEditable, [](World& w) -> double& { return w.viewY; }));
        t.push_back(worldNumber(Dock::View, "Grid width", &M::gridWidthEdit, Entry::NonNegativeNumber,
                                &M::s_changedgridwidth, viewEditable, [](World& w) -> double& { return w.gridWidth; }));
        // In the order of BodyStyle::Labels. A choice of the user, not of the
        // world: its slot keeps it in the settings, not in the world file.
        t.push_back(row(Dock::View, "Labels",
                        {combo(&M::labelsCombo, {"All bodies", "Selected body only", "None"}, &M::s_changedlabels,
                               Enabled::Untouched)}));
        t.push_back(row(Dock::View, QString(),
                        {titled(&M::clearTracesButton, "Clear trace lines", &M::s_cleartraces, Enabled::Untouched)}));
        // The future paths: choices of the user as well, kept by their slots
        // in the settings; the check box is the twin of the Camera menu's entry.
        t.push_back(row(Dock::View, QString(),
                        {titled(&M::futurePathsCheck, "Show future paths", &M::s_changedfuturepaths,
                                  Enabled::Untouched)}));
        t.push_back(row(Dock::View, "Future steps",
                        {ranged(&M::futureStepsSpin, 0, static_cast<int>(FuturePathsLayer::kMaxSteps),
                                 &M::s_changedfuturesteps, Enabled::Untouched)}));

        // "Controls"
        t.push_back(worldMeasure(Dock::Controls, "Elapsed time", &M::elapsedTimeEdit,
                                 [](const World& w) { return w.elapsedTime; }));
        const ValueBounds speeds = boundsOf(ValueRange::Speed);
        Row speed = row(Dock::Controls, "Speed factor",
                        {ranged(&M::speedSlider, int(speeds.lowest), int(speeds.highest), &M::s_changedsimspeed,
                                Enabled::Always)});
        speed.get = [](const World& world, const Body*) { return QVariant(world.simSpeed); };
        speed.set = [](World& world, Body*, const QVariant& value) { world.simSpeed = value.toInt(); };
        speed.marksModified = true;
        speed.refreshes = true;
        t.push_back(speed);
        // Its text follows the running state from the first refresh on.
        t.push_back(row(Dock::Controls, QString(),
                        {titled(&M::startStopButton, QString(), &M::s_startstop, Enabled::Untouched)}));
        t.push_back(row(Dock::Controls, QString(),
                        {titled(&M::storeButton, "Store", &M::s_store, stopped),
                         titled(&M::restoreButton, "Restore", &M::s_restore, stopped),
                         combo(&M::storeCombo, {}, &M::s_changedcombostore, stopped)}));
        return t;
    }();
    return table;
}

const std::vector<ActionRule>& actionRules()
{
    using M = MainWindow;
    static const std::vector<ActionRule> rules = {
        {&M::startAction, Enabled::WhileStopped},
        {&M::stopAction, Enabled::WhileRunning},
        {&M::zoomOutAction, Enabled::WhileNotTracking},
        {&M::zoomInAction, Enabled::WhileNotTracking},
        {&M::panLeftAction, Enabled::WhileNotTracking},
        {&M::panRightAction, Enabled::WhileNotTracking},
        {&M::panUpAction, Enabled::WhileNotTracking},
        {&M::panDownAction, Enabled::WhileNotTracking},
        {&M::findCenterAction, Enabled::WhileNotTracking},
        {&M::findSelectedAction, Enabled::WhileNotTrackingWithSelection},
        {&M::newBodyAction, Enabled::WhileStopped},
        {&M::deleteBodyAction, Enabled::WhileStoppedWithSelection},
        {&M::storeAction, Enabled::WhileStopped},
        {&M::restoreAction, Enabled::WhileStopped},
    };
    return rules;
}

} // namespace panel
