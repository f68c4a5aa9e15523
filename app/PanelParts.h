#pragma once

class MainWindow;
class QLineEdit;
class QWidget;

namespace panel {

struct Part;
struct Row;

/// Makes the widget of `part` of `row` for `window`, keeps it in the part's
/// member and wires its signal: to the part's slot where it has one,
/// otherwise, for a row with a `set`, straight to the window's panel edit of
/// `row`, which must outlive the widget.
QWidget* buildPart(MainWindow& window, const Row& row, const Part& part);

/// A field that only shows, looking so: the panel's read-only rows.
QLineEdit* newReadOnlyField();

} // namespace panel
