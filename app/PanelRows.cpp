/*
 * Builds the table from which the panel's widgets are made, shown, enabled and edited, and answers
 * lookups in it. Small helpers fill a Part or a Row, and rows() puts them together once, with
 * getters that read the model into a QVariant and setters that write it back. rowOf() indexes that
 * same table by Field, so it hands out references into it and the table must not change once
 * built. enabledIn() decides from the panel's state whether a rule lets a widget or menu entry
 * take input.
 */
#include "PanelRows.h"

#include "MainWindow.h"
#include "ShownEnergy.h"
#include "World.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <string>

namespace panel {

// Answers for Untouched as well, although the refresh does not apply that rule. The switch has no
// default label, so a compiler can warn when a new rule lacks its case.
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
    case Enabled::WhileStoppedInFixedFrame:
        return !state.running && state.fixedFrame;
    }
    // Reached only by a value that is none of the enumerators.
    return true;
}

QWidget* widgetOf(const MainWindow& window, const Member& member)
{
    // The generic lambda is instantiated for each pointer kind in the variant and converts the
    // result to QWidget*. It reads what the window's member holds now, so the answer counts only
    // after buildPart() has stored the widget there.
    return std::visit([&window](auto field) -> QWidget* { return window.*field; }, member);
}

SliderSteps sliderSteps(ValueRange range)
{
    // A colour component runs from 0 to 1 in the body. Whole positions over that span would leave
    // just two, so the slider counts steps instead.
    if (range == ValueRange::Colour)
        return {0, kColourSteps};
    const ValueBounds bounds = boundsOf(range);
    // The casts cut off fractions and are undefined for values an int cannot hold, so a range used
    // for a slider needs finite bounds of int size.
    return {static_cast<int>(bounds.lowest), static_cast<int>(bounds.highest)};
}

namespace {

/// A number of the selected body: a component of one of its vectors.
struct BodyNumber {
    // The pair names a place, not a value: {&Body::position, &Vector::x} applied to a body gives
    // its position.x. One getter and one setter can thus serve all four position and velocity
    // rows.
    Vector Body::*vector;
    double Vector::*component;
};

// Sets what the four kinds of part share. The other members keep the defaults of Part, and the
// helpers below replace those their kind of widget needs.
Part newPart(Member member, Slot slot, Enabled enabled)
{
    Part p;
    p.member = member;
    p.slot = slot;
    p.enabled = enabled;
    return p;
}

// The range matters only with Entry::Number, where buildPart() turns it into the field's
// validator. Text and read-only parts pass ValueRange::Any, and nothing reads it.
Part lineEdit(QLineEdit* MainWindow::*member, Entry entry, ValueRange range, Slot slot, Enabled enabled)
{
    Part part = newPart(member, slot, enabled);
    part.entry = entry;
    part.range = range;
    return part;
}

// buildPart() connects a slider to valueChanged, which also fires when the program moves it,
// unlike the signal used for combo boxes. Code that shows a value on a slider has to keep that
// from passing as a user's edit.
Part slider(QSlider* MainWindow::*member, ValueRange range, Slot slot, Enabled enabled)
{
    Part part = newPart(member, slot, enabled);
    part.range = range;
    return part;
}

// The position of an item is the value that a row's getter and setter exchange, so reordering the
// items changes what a choice means. An empty list makes a combo box to be filled later.
Part combo(QComboBox* MainWindow::*member, const QStringList& items, Slot slot, Enabled enabled)
{
    Part part = newPart(member, slot, enabled);
    part.items = items;
    return part;
}

Part button(QPushButton* MainWindow::*member, const QString& text, Slot slot, Enabled enabled)
{
    Part part = newPart(member, slot, enabled);
    part.text = text;
    return part;
}

// Leaves `get` and `set` empty and both flags false. A row that gets nothing more shows no model
// value and acts through the slots of its parts alone.
Row row(Dock dock, const QString& label, std::vector<Part> parts, Field field = Field::None)
{
    Row r;
    r.dock = dock;
    r.label = label;
    r.parts = std::move(parts);
    r.field = field;
    return r;
}

/// A number of the world in a line edit.
Row worldNumber(Dock dock, const QString& label, Field field, QLineEdit* MainWindow::*member, ValueRange range,
                Slot slot, Enabled enabled, double World::*number, std::optional<Quantity> unit = std::nullopt)
{
    Row r = row(dock, label, {lineEdit(member, Entry::Number, range, slot, enabled)}, field);
    r.unit = unit;
    r.get = [number](const World& world, const Body*) { return QVariant(world.*number); };
    // Stores the number without checking it: the range goes to the field's validator, not to this
    // function. The member pointer is captured by value, since the row outlives this call.
    r.set = [number](World& world, Body*, const QVariant& value) { world.*number = value.toDouble(); };
    return r;
}

/// A measurement of the world, shown only.
Row worldMeasure(Dock dock, const QString& label, QLineEdit* MainWindow::*member, double (*measure)(const World&),
                 Quantity unit)
{
    // With neither a slot nor a setter, nothing is ever written back. Untouched leaves the field
    // enabled, as being read-only already keeps the user from typing.
    Row r = row(dock, label, {lineEdit(member, Entry::ReadOnly, ValueRange::Any, nullptr, Enabled::Untouched)});
    r.unit = unit;
    r.get = [measure](const World& world, const Body*) { return QVariant(measure(world)); };
    return r;
}

/// A value of the selected body; editing it marks the document and refreshes.
Row bodyRow(const QString& label, Field field, Part part)
{
    Row r = row(Dock::Simulation, label, {std::move(part)}, field);
    // The getters and setters of body rows use `body` without a null check, so they may be called
    // only while a body is selected.
    r.of = Of::SelectedBody;
    r.marksModified = true;
    r.refreshes = true;
    return r;
}

// Takes negative numbers too, unlike bodyNumber(), because a coordinate or a velocity component
// can point either way.
Row bodyVectorNumber(const QString& label, Field field, QLineEdit* MainWindow::*member, Slot slot, BodyNumber number,
                     Quantity unit)
{
    Row r = bodyRow(label, field,
                    lineEdit(member, Entry::Number, ValueRange::Finite, slot, Enabled::WhileStoppedWithSelection));
    r.unit = unit;
    r.get = [number](const World&, const Body* body) { return QVariant((body->*number.vector).*number.component); };
    r.set = [number](World&, Body* body, const QVariant& value) {
        (body->*number.vector).*number.component = value.toDouble();
    };
    return r;
}

Row bodyNumber(const QString& label, Field field, QLineEdit* MainWindow::*member, Slot slot, double Body::*number,
               Quantity unit)
{
    Row r = bodyRow(label, field,
                    lineEdit(member, Entry::Number, ValueRange::NonNegative, slot, Enabled::WhileStoppedWithSelection));
    r.unit = unit;
    r.get = [number](const World&, const Body* body) { return QVariant(body->*number); };
    r.set = [number](World&, Body* body, const QVariant& value) { body->*number = value.toDouble(); };
    return r;
}

/// A colour component, 0..1 in the body, 0..kColourSteps on the slider.
Row bodyColour(const QString& label, Field field, QSlider* MainWindow::*member, Slot slot, float Body::*component)
{
    Row r = bodyRow(label, field, slider(member, ValueRange::Colour, slot, Enabled::WhileStoppedWithSelection));
    // The product is taken in float on purpose of rounding: a stored component can lie a hair
    // below n / kColourSteps, and a product in double would keep that shortfall and be truncated
    // to position n - 1.
    r.get = [component](const World&, const Body* body) {
        return QVariant(static_cast<double>(body->*component * float(kColourSteps)));
    };
    // Dividing by a double keeps the fraction; a division of integers would give 0 for every
    // position below the top one. Position 0 stores 0 and position kColourSteps stores 1.
    r.set = [component](World&, Body* body, const QVariant& value) {
        body->*component = static_cast<float>(value.toInt() / double(kColourSteps));
    };
    return r;
}

} // namespace

// The table is built on the first call and the same vector is returned from then on. Signal
// connections of parts without a slot and the index of rowOf() keep pointers to its rows, so it
// must stay unchanged. The order of the push_back calls is the order on the screen.
const std::vector<Row>& rows()
{
    using M = MainWindow;
    const Enabled stopped = Enabled::WhileStopped;
    const Enabled withSelection = Enabled::WhileStoppedWithSelection;
    // While tracking, the camera follows a body or the centre of mass, so its size and centre are
    // closed to typing.
    const Enabled viewEditable = Enabled::WhileStoppedAndNotTracking;

    // This lambda runs at once and may therefore capture the locals by reference. The getters and
    // setters stored in the rows live on after it and must not.
    static const std::vector<Row> table = [&] {
        std::vector<Row> t;

        // "Simulation"
        // In the order of unitSystems(): an entry's index is the Units value.
        // Choosing a system sets G to its value, in the same step.
        QStringList systems;
        for (int i = 0; i < kUnitSystemCount; ++i)
            systems << unitSystems()[i].choice;
        // Without a slot, a choice goes straight to applyPanelEdit() with this row.
        Row units = row(Dock::Simulation, "Units", {combo(&M::unitsCombo, systems, nullptr, stopped)});
        units.get = [](const World& world, const Body*) { return QVariant(static_cast<int>(world.units)); };
        units.set = [](World& world, Body*, const QVariant& value) {
            const int index = value.toInt();
            // An index outside the table, such as the -1 of a combo box with no choice, leaves the
            // world as it is instead of reading past unitSystems().
            if (index < 0 || index >= kUnitSystemCount)
                return;
            const UnitSystem& system = unitSystems()[index];
            world.units = system.units;
            // A system whose constant is 0 brings none of its own, and the world keeps the one it
            // has.
            if (system.gravityConstant != 0.0)
                world.gravityConstant = system.gravityConstant;
        };
        units.marksModified = true;
        // The choice can change G as well, so the refresh is needed for the gravity field to show
        // the new number.
        units.refreshes = true;
        t.push_back(units);
        Row gravity = worldNumber(Dock::Simulation, "G", Field::Gravity, &M::gravityEdit, ValueRange::Finite,
                                  &M::s_changedg, stopped, &World::gravityConstant, Quantity::GravityConstant);
        // worldNumber() leaves both flags false, which suits the view rows. G and the opening
        // angle switch them on, because an edit of either counts as a change of the document.
        gravity.marksModified = true;
        gravity.refreshes = true;
        t.push_back(gravity);
        // 0 is exact gravity; above it the gravity tree's opening angle.
        Row theta = worldNumber(Dock::Simulation, "Opening angle", Field::None, &M::gravityThetaEdit,
                                ValueRange::OpeningAngle, nullptr, stopped, &World::gravityTheta);
        theta.marksModified = true;
        theta.refreshes = true;
        t.push_back(theta);
        // A lambda without captures converts to the plain function pointer that worldMeasure()
        // takes.
        t.push_back(worldMeasure(Dock::Simulation, "Energy", &M::energyEdit,
                                 [](const World& w) { return shownEnergy(w); }, Quantity::Energy));
        // Filled with the bodies' names by the refresh; choosing one selects it.
        t.push_back(row(Dock::Simulation, QString(), {combo(&M::bodyCombo, {}, &M::s_changedcombo, stopped)}));
        Row name = bodyRow("Name", Field::Name,
                           lineEdit(&M::nameEdit, Entry::Text, ValueRange::Any, &M::s_changedname, withSelection));
        // The name is kept as UTF-8 bytes: fromUtf8 reads them here and toStdString writes the
        // same encoding back, so letters beyond ASCII survive the round trip.
        name.get = [](const World&, const Body* body) { return QVariant(QString::fromUtf8(body->name)); };
        name.set = [](World& world, Body* body, const QVariant& value) {
            // The string needs a name of its own, since the pointer from c_str() is valid only
            // while the string lives.
            const std::string text = value.toString().toStdString();
            world.setName(body, text.c_str());
        };
        t.push_back(name);
        t.push_back(bodyVectorNumber("Position (X)", Field::PositionX, &M::posXEdit, &M::s_changedposx,
                                     {&Body::position, &Vector::x}, Quantity::Length));
        t.push_back(bodyVectorNumber("Position (Y)", Field::PositionY, &M::posYEdit, &M::s_changedposy,
                                     {&Body::position, &Vector::y}, Quantity::Length));
        t.push_back(bodyVectorNumber("Velocity (X)", Field::VelocityX, &M::velXEdit, &M::s_changedvelx,
                                     {&Body::velocity, &Vector::x}, Quantity::Speed));
        t.push_back(bodyVectorNumber("Velocity (Y)", Field::VelocityY, &M::velYEdit, &M::s_changedvely,
                                     {&Body::velocity, &Vector::y}, Quantity::Speed));
        t.push_back(bodyNumber("Mass", Field::Mass, &M::massEdit, &M::s_changedmass, &Body::mass, Quantity::Mass));
        t.push_back(bodyNumber("Radius", Field::Radius, &M::radiusEdit, &M::s_changedradius, &Body::radius,
                               Quantity::Length));
        t.push_back(bodyColour("Red", Field::Red, &M::redSlider, &M::s_changedcolorr, &Body::colorR));
        t.push_back(bodyColour("Green", Field::Green, &M::greenSlider, &M::s_changedcolorg, &Body::colorG));
        t.push_back(bodyColour("Blue", Field::Blue, &M::blueSlider, &M::s_changedcolorb, &Body::colorB));
        // The index is drawTrace + 2 drawVector. Not part of what New and Open
        // ask to save.
        Row options = bodyRow("Options", Field::DrawOptions,
                              combo(&M::drawOptionsCombo, {"None", "Trace", "Vectors", "Trace + vectors"},
                                    &M::s_changeddrawoptions, withSelection));
        options.marksModified = false;
        // Trace counts 1 and vectors count 2, so a body with vectors alone gives 2, the position
        // of "Vectors" in the list.
        options.get = [](const World&, const Body* body) {
            return QVariant((body->drawTrace ? 1 : 0) + 2 * (body->drawVector ? 1 : 0));
        };
        options.set = [](World&, Body* body, const QVariant& value) {
            const int index = value.toInt();
            // The check must come before the bit tests: -1 has all its bits set and would switch
            // both drawings on.
            if (index < 0 || index > 3)
                return;
            // The reverse of the getter: index 2 has only its second bit set, so the trace goes
            // off and the vectors go on.
            body->drawTrace = (index & 1) != 0;
            body->drawVector = (index & 2) != 0;
        };
        t.push_back(options);
        // Each part has its own rule, so New works with nothing selected while Delete waits for a
        // selection.
        t.push_back(row(Dock::Simulation, QString(),
                        {button(&M::newBodyButton, "New", &M::s_newbody, stopped),
                         button(&M::deleteBodyButton, "Delete", &M::s_deletebody, withSelection)}));

        // "View". The view settings reach the picture at its next frame; they
        // are not part of what New and Open ask to save.
        // In the order of the track modes: an entry's index is World::trackMode.
        Row track = row(Dock::View, "Track",
                        {combo(&M::trackCombo, {"Fixed point", "Center of mass", "Selected object"},
                               &M::s_changedviewtrackmode, Enabled::WhileStoppedInFixedFrame)},
                        Field::Track);
        track.get = [](const World& world, const Body*) { return QVariant(world.trackMode); };
        track.set = [](World& world, Body*, const QVariant& value) { world.trackMode = value.toInt(); };
        // Tracking disables the view fields and the camera entries.
        track.refreshes = true;
        t.push_back(track);
        // In the order of enum Frame. Choosing a moving frame stops tracking,
        // which means following bodies in the fixed frame.
        Row frame = row(Dock::View, "Frame",
                        {combo(&M::frameCombo, {"Fixed", "Centred on selected body", "Rotating with selected body"},
                               &M::s_changedviewframe, Enabled::Always)},
                        Field::Frame);
        frame.get = [](const World& world, const Body*) { return QVariant(static_cast<int>(world.frame)); };
        frame.set = [](World& world, Body*, const QVariant& value) {
            // Clamping before the cast keeps the result a real Frame: -1 becomes 0, and anything
            // above Rotating becomes Rotating. The limit relies on Rotating being the last
            // enumerator; one added after it could not be chosen until the limit is moved.
            world.frame = static_cast<Frame>(std::clamp(value.toInt(), 0, static_cast<int>(Frame::Rotating)));
            // The track combo box takes no input in a moving frame, so a mode left on here could
            // not be switched off through it.
            if (world.frame != Frame::Fixed)
                world.trackMode = World::kTrackFixedPoint;
        };
        // Lets the track combo box show the reset mode and follow its rule, which depends on the
        // frame.
        frame.refreshes = true;
        t.push_back(frame);
        t.push_back(worldNumber(Dock::View, "Size", Field::ViewSize, &M::viewSizeEdit, ValueRange::NonNegative,
                                &M::s_changedviewsize, viewEditable, &World::viewSize, Quantity::Length));
        t.push_back(worldNumber(Dock::View, "Center (X)", Field::ViewX, &M::viewXEdit, ValueRange::Finite,
                                &M::s_changedviewx, viewEditable, &World::viewX, Quantity::Length));
        t.push_back(worldNumber(Dock::View, "Center (Y)", Field::ViewY, &M::viewYEdit, ValueRange::Finite,
                                &M::s_changedviewy, viewEditable, &World::viewY, Quantity::Length));
        t.push_back(worldNumber(Dock::View, "Grid width", Field::GridWidth, &M::gridWidthEdit,
                                ValueRange::NonNegative, &M::s_changedgridwidth, viewEditable, &World::gridWidth,
                                Quantity::Length));
        // In the order of BodyStyle::Labels. A choice of the user, not of the
        // world: its slot keeps it in the settings, not in the world file.
        t.push_back(row(Dock::View, "Labels",
                        {combo(&M::labelsCombo, {"All bodies", "Selected body only", "None"}, &M::s_changedlabels,
                               Enabled::Untouched)}));
        t.push_back(row(Dock::View, QString(),
                        {button(&M::clearTracesButton, "Clear trace lines", &M::s_cleartraces, Enabled::Untouched)}));
        // The future paths' rows follow, from FuturePathsRows.

        // "Controls"
        t.push_back(worldMeasure(Dock::Controls, "Elapsed time", &M::elapsedTimeEdit,
                                 [](const World& w) { return w.elapsedTime; }, Quantity::Time));
        Row speed = row(Dock::Controls, "Speed factor",
                        {slider(&M::speedSlider, ValueRange::Speed, &M::s_changedsimspeed, Enabled::Always)},
                        Field::SpeedFactor);
        speed.get = [](const World& world, const Body*) { return QVariant(world.simSpeed); };
        // The speed is a whole number in the world, so the slider's position is stored without
        // scaling, unlike a colour.
        speed.set = [](World& world, Body*, const QVariant& value) { world.simSpeed = value.toInt(); };
        speed.marksModified = true;
        speed.refreshes = true;
        t.push_back(speed);
        // Its text follows the running state from the first refresh on.
        t.push_back(row(Dock::Controls, QString(),
                        {button(&M::startStopButton, QString(), &M::s_startstop, Enabled::Untouched)}));
        // The combo box starts empty and the row has no getter, so its entries and its current
        // choice do not come from this table.
        t.push_back(row(Dock::Controls, QString(),
                        {button(&M::storeButton, "Store", &M::s_store, stopped),
                         button(&M::restoreButton, "Restore", &M::s_restore, stopped),
                         combo(&M::storeCombo, {}, &M::s_changedcombostore, stopped)}));
        return t;
    }();
    return table;
}

// Finds the row without a search. The field must be one that a row carries, which holds for all
// from Gravity to SpeedFactor; Count lies outside the index.
const Row& rowOf(Field field)
{
    // Indexed once, when first asked.
    static const std::vector<const Row*> index = [] {
        // Count gives the size and so has to stay the last enumerator. Entries start as null and
        // remain so for a field that no row names.
        std::vector<const Row*> byField(static_cast<std::size_t>(Field::Count), nullptr);
        // Rows without a field all write to the entry of None, where the last one wins. The same
        // would happen to two rows sharing a field, so each field belongs to one row. The pointers
        // stay good because the table is static and no longer grows.
        for (const Row& r : rows())
            byField[static_cast<std::size_t>(r.field)] = &r;
        return byField;
    }();
    return *index[static_cast<std::size_t>(field)];
}

// Menu entries use the same rules as the widgets, so New, Delete, Store and Restore follow the
// same conditions in both places. A change to one of these rules belongs in rows() too.
const std::vector<ActionRule>& actionRules()
{
    using M = MainWindow;
    // Start and Stop have opposite rules, so one of them is enabled at a time. The zoom and pan
    // entries ask only that nothing is tracked and work during a run, when the view's number
    // fields are closed.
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
