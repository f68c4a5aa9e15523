#pragma once

#include "Units.h"
#include "ValueRanges.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

class Body;
class MainWindow;
class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QWidget;
class World;

// The control panel described once, as core/WorldText.cpp describes the file's
// keys: every row of the three docks with its widgets and how it reads and
// writes the model. Building the docks, showing the world, enabling the
// widgets and applying an edit all walk this table, so a new field is one
// more row here (and a member, where something outside names its widget).

namespace panel {

enum class Dock { Simulation, View, Controls };

/// When the refresh lets a widget take input.
enum class Enabled {
    /// The refresh leaves it as it is: always enabled.
    Untouched,
    Always,
    WhileStopped,
    WhileRunning,
    WhileStoppedAndNotTracking,
    WhileStoppedWithSelection,
    WhileNotTracking,
    WhileNotTrackingWithSelection,
    /// Tracking means following in the fixed frame only.
    WhileStoppedInFixedFrame,
};

/// What the refresh knows when it enables widgets.
struct PanelState {
    bool running = false;
    /// The camera follows the centre of mass or the selected body.
    bool tracking = false;
    bool selected = false;
    /// The view draws from the fixed frame (World::frame).
    bool fixedFrame = true;
};

bool enabledIn(Enabled rule, const PanelState& state);

/// What a line edit accepts: a text, a number within the part's range, or
/// nothing (it only shows).
enum class Entry { Text, Number, ReadOnly };

using Slot = void (MainWindow::*)();
/// The window's member that holds a widget: its kind decides how the widget
/// is made and wired (PanelParts.cpp: on editingFinished, valueChanged,
/// activated or clicked) and how its value is shown and read.
using Member =
    std::variant<QLineEdit* MainWindow::*, QSlider* MainWindow::*, QComboBox* MainWindow::*, QPushButton* MainWindow::*>;

/// One widget of a row.
struct Part {
    Member member;
    /// The window's slot its signal reaches; without one, an edit of a row
    /// with a `set` goes straight to the window's panel edit of the row.
    Slot slot = nullptr;
    Enabled enabled = Enabled::Untouched;
    Entry entry = Entry::Text;
    /// The values a number field or a slider takes (ValueRanges.h); a colour's
    /// slider shows kColourSteps steps.
    ValueRange range = ValueRange::Finite;
    QStringList items;
    /// The text of a button.
    QString text;
};

/// The whole positions a slider of `range` takes.
struct SliderSteps {
    int minimum;
    int maximum;
};
SliderSteps sliderSteps(ValueRange range);

/// Whose value a row shows: without a selected body, a body row is empty.
enum class Of { World, SelectedBody };

/// The rows that the window's own slots edit (s_changedg, s_changedposx, ...),
/// each found at once by rowOf.
enum class Field {
    None,
    Gravity,
    Name,
    PositionX,
    PositionY,
    VelocityX,
    VelocityY,
    Mass,
    Radius,
    Red,
    Green,
    Blue,
    DrawOptions,
    Track,
    Frame,
    ViewSize,
    ViewX,
    ViewY,
    GridWidth,
    SpeedFactor,
    Count
};

/// One row of a dock: a labelled widget, a full-width widget, or a row of
/// buttons. A row with `get` shows a value of the model: a number or a text
/// in a line edit, a position for a slider (truncated into its range), an
/// index for a combo box. A row with `set` stores what the user entered.
struct Row {
    Dock dock;
    /// Empty for a full-width row.
    QString label;
    std::vector<Part> parts;
    Of of = Of::World;
    Field field = Field::None;
    /// `body` is the selected body for a body row, null for a world row.
    std::function<QVariant(const World& world, const Body* body)> get;
    std::function<void(World& world, Body* body, const QVariant& value)> set;
    /// An edit marks the document as changed.
    bool marksModified = false;
    /// An edit refreshes the panel; the view settings reach the picture at
    /// its next frame without one.
    bool refreshes = false;
    /// What its number measures: the world's units show it beside the field.
    std::optional<Quantity> unit;
};

/// Every row of the three docks, top to bottom, "Simulation" then "View"
/// then "Controls".
const std::vector<Row>& rows();
/// The row of `field`.
const Row& rowOf(Field field);

/// The menu entries the refresh enables, with their rule.
struct ActionRule {
    QAction* MainWindow::*action;
    Enabled enabled;
};
const std::vector<ActionRule>& actionRules();

/// The widget that `member` names in `window`.
QWidget* widgetOf(const MainWindow& window, const Member& member);

} // namespace panel
