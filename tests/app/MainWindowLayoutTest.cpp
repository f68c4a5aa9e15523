// The window as built: title, state, menus and shortcuts, docks and the
// content of each dock. One window serves every case; nothing here changes it.

#include "FuturePathsRows.h"
#include "GLWidget.h"
#include "GLFormat.h"
#include "GraphsDock.h"
#include "MainWindow.h"
#include "NotesBox.h"
#include <QGroupBox>
#include "OrbitReadout.h"
#include "PanelNumber.h"
#include "TimelineControls.h"
#include "WindowTest.h"
#include "World.h"

#include <QAction>
#include <QCheckBox>
#include <QSpinBox>
#include <QComboBox>
#include <QDockWidget>
#include <QScrollArea>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include <limits>
#include <memory>

using ActionMember = QAction* MainWindow::*;
using EditMember = QLineEdit* MainWindow::*;
using ComboMember = QComboBox* MainWindow::*;
using SliderMember = QSlider* MainWindow::*;
// The data tables below store pointers to members of MainWindow in their columns, and
// QTest::addColumn and QFETCH accept only types known to Qt's meta-type system. A new kind of
// widget used in such a table needs its own alias and declaration here.
Q_DECLARE_METATYPE(ActionMember)
Q_DECLARE_METATYPE(EditMember)
Q_DECLARE_METATYPE(ComboMember)
Q_DECLARE_METATYPE(SliderMember)

namespace {

// Gives the texts of a menu in display order, with the & mnemonics left in. Separators become
// "---", so a comparison with an expected list also pins where the groups are divided.
QStringList entryTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QString("---") : action->text());
    return texts;
}

/// "label: widget" per form row; a full-width row has no label.
struct Row {
    QString label;
    // In an expected row, null means that the widget isn't compared, only the label. The two docks
    // with a row of buttons use this and check the buttons separately.
    QWidget* widget;
};

// Reads a form from top to bottom so that a test can compare it with a written list. A row that
// isn't spanning must have both a label item and a field item, since both are used without a null
// check.
QList<Row> formRows(const QFormLayout* form)
{
    QList<Row> rows;
    for (int r = 0; r < form->rowCount(); ++r) {
        // A spanning row has its item under SpanningRole, so this role is asked for first. The
        // null QString stored for it compares equal to the "" written in the expected rows.
        if (QLayoutItem* spanning = form->itemAt(r, QFormLayout::SpanningRole)) {
            rows.append({QString(), spanning->widget()});
            continue;
        }
        const auto* label = qobject_cast<QLabel*>(form->itemAt(r, QFormLayout::LabelRole)->widget());
        // A label cell that isn't a QLabel is reported as "?", which no expected row uses, so the
        // comparison fails with a readable value.
        rows.append({label ? label->text() : QString("?"), form->itemAt(r, QFormLayout::FieldRole)->widget()});
    }
    return rows;
}

// Lists the widgets laid side by side in one form row, from left to right. A row without a
// horizontal layout gives an empty list, which can't equal the buttons a test expects.
QList<QWidget*> rowWidgets(QWidget* row)
{
    QList<QWidget*> widgets;
    const auto* layout = qobject_cast<QHBoxLayout*>(row->layout());
    if (!layout)
        return widgets;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // A widget counts only if it was added with default alignment and no stretch factor; one
        // added otherwise is left out, and the caller's comparison then fails. Spacers have no
        // widget and are skipped, so a button, a spacer and a button give two entries.
        if (item->widget() && item->alignment() == Qt::Alignment() && layout->stretch(i) == 0)
            widgets << item->widget();
    }
    return widgets;
}

} // namespace

// The test slots share one window, built before the first and destroyed after the last, so a slot
// that alters it must put it back before it ends. A slot whose name ends in _data fills the table
// for the slot of the same name without the suffix, which then runs once per row.
class MainWindowLayoutTest : public WindowTest<> {
    Q_OBJECT

private:
    /// The three docks of the control panel; the Graphs dock has a test of its own.
    QList<QDockWidget*> docks() const
    {
        // The search returns docks in the order of the window's child list, and the tests rely on
        // positions: 0 is Simulation, 1 is View and 2 is Controls. docksStandAtTheRightInOrder
        // checks the titles in that order.
        QList<QDockWidget*> panel = window->findChildren<QDockWidget*>();
        panel.removeOne(window->graphsDock);
        return panel;
    }

    /// The form of a dock's rows, which may stand in a scroll area.
    static QFormLayout* formOf(const QDockWidget* dock)
    {
        // The cast gives null when the dock holds its form's widget directly. Otherwise the form
        // belongs to the widget inside the scroll area, not to the scroll area itself.
        const auto* scroller = qobject_cast<const QScrollArea*>(dock->widget());
        return qobject_cast<QFormLayout*>((scroller ? scroller->widget() : dock->widget())->layout());
    }

    // Compares the form of the dock at this position in docks() with a written list, row by row,
    // first the label and then the widget. A failed check returns from this helper only, so the
    // calling slot goes on with its next line.
    void compareRows(int dock, const QList<Row>& expected)
    {
        const auto* form = formOf(docks().at(dock));
        QVERIFY(form);
        const QList<Row> rows = formRows(form);
        // The sizes are compared before the loop because it uses one index for both lists; a
        // missing or extra row stops here and never leads to a read past the end.
        QCOMPARE(rows.size(), expected.size());
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].label, expected[i].label);
            if (expected[i].widget)
                QCOMPARE(rows[i].widget, expected[i].widget);
        }
    }

private slots:
    void initTestCase()
    {
        // Nothing here calls show(), so the wait below succeeds only if the constructor shows the
        // window itself. If that wait fails, Qt Test skips the test slots.
        window = std::make_unique<MainWindow>();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanupTestCase() { window.reset(); }

    // Qt Test runs slots in the order they are declared, so this one sees the window before
    // docksMenuTogglesEachDock has closed and reopened the docks. Keep it first, since it
    // describes the untouched state.
    void startsMaximisedStoppedAndEmpty()
    {
        QCOMPARE(window->windowTitle(), QString("Orbitelle Duzezuziz"));
        QVERIFY(window->isVisible());
        // The window state is a set of flags, so one bit is tested and others, such as the active
        // flag, may be set too.
        QVERIFY(window->windowState() & Qt::WindowMaximized);
        QVERIFY(!window->isFullScreen());
        QVERIFY(!window->fullScreen);
        QVERIFY(!window->running);
        QVERIFY(!window->modified);
        QVERIFY(!window->simTimer->isActive());
        QVERIFY(!window->controlsTimer->isActive());
        // As children of the window, the timers are deleted together with it.
        QCOMPARE(window->simTimer->parent(), window.get());
        QCOMPARE(window->controlsTimer->parent(), window.get());
        QVERIFY(window->snapshots.isEmpty());
        QCOMPARE(window->storeCombo->count(), 0);
        // With no bodies the list still holds its placeholder entry, so its count is 1, while the
        // list of snapshots is really empty.
        QCOMPARE(window->bodyCombo->count(), 1);
        QCOMPARE(window->bodyCombo->itemText(0), QString("(No selection)"));
        QCOMPARE(window->startStopButton->text(), QString("Start"));

        QCOMPARE(window->centralWidget(), window->glWidget);
        QCOMPARE(window->glWidget->parentWindow, window.get());
        QCOMPARE(window->world->bodies->getElements(), 0);
        QCOMPARE(window->world->selectedId, 0);
        QCOMPARE(window->world->viewSize, 20.0);
        // Keys typed at once go to the window's shortcuts, not into a panel field.
        QCOMPARE(window->focusWidget(), window->glWidget);
    }

    // Checks the titles along the bar, then that the menu members used by the other tests point to
    // the menus with those titles.
    void menuBarOrder()
    {
        QStringList titles;
        for (const QAction* action : window->menuBar()->actions())
            titles << action->text();
        QCOMPARE(titles, QStringList({"&File", "&Edit", "&Camera", "&Simulation", "&Docks", "&Help"}));
        QCOMPARE(window->fileMenu->title(), QString("&File"));
        QCOMPARE(window->cameraMenu->title(), QString("&Camera"));
        QCOMPARE(window->simulationMenu->title(), QString("&Simulation"));
        QCOMPARE(window->docksMenu->title(), QString("&Docks"));
        QCOMPARE(window->helpMenu->title(), QString("&Help"));
    }

    void menuEntriesInOrder()
    {
        QCOMPARE(entryTexts(window->fileMenu),
                 QStringList({"&New", "New from &Template", "&Open", "Open &Recent", "&Examples", "&Save As...", "---", "&Print Image", "&Print Text", "---",
                              "&Quit"}));
        QCOMPARE(entryTexts(window->cameraMenu),
                 QStringList({"Zoom &Out", "Zoom &In", "---", "Pan &Right", "Pan &Left", "Pan &Up", "Pan &Down",
                              "---", "Find &center of mass", "Find &selected object", "---",
                              "Toggle fullscreen mode", "---", "Show &orbit", "Show swept &areas", "---",
                              "Show &future paths"}));
        QCOMPARE(entryTexts(window->simulationMenu),
                 QStringList({"&Start", "St&op", "Step &Back", "Step &Forward", "---", "S&tore", "&Restore", "---",
                              "New &Body", "&Delete Body"}));
        QCOMPARE(entryTexts(window->docksMenu), QStringList({"Simulation", "View", "Controls", "Graphs"}));
        QCOMPARE(entryTexts(window->helpMenu), QStringList({"Mouse and keys", "&About Orbitelle"}));
    }

    // One row per action: the member that holds it, the title of its menu, its text and its
    // shortcut. An action added to MainWindow is checked by menuEntry only once it has a row here.
    void menuEntry_data()
    {
        QTest::addColumn<ActionMember>("member");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("shortcut");

        // Modifiers use bits of the key code that plain keys leave free, so OR joins them into one
        // combination: Qt::ControlModifier | Qt::Key_N is Ctrl+N.
        const auto ctrl = [](int key) { return QKeySequence(Qt::ControlModifier | key); };
        const auto ctrlShift = [](int key) {
            return QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | key);
        };
        QTest::newRow("new") << &MainWindow::newAction << "&File" << "&New" << ctrl(Qt::Key_N);
        QTest::newRow("open") << &MainWindow::openAction << "&File" << "&Open" << ctrl(Qt::Key_O);
        QTest::newRow("save as") << &MainWindow::saveAction << "&File" << "&Save As..." << ctrl(Qt::Key_S);
        QTest::newRow("print image") << &MainWindow::printImageAction << "&File" << "&Print Image"
                                     << ctrl(Qt::Key_P);
        QTest::newRow("print text") << &MainWindow::printTextAction << "&File" << "&Print Text"
                                    << ctrlShift(Qt::Key_P);
        QTest::newRow("quit") << &MainWindow::quitAction << "&File" << "&Quit" << ctrl(Qt::Key_Q);
        QTest::newRow("zoom out") << &MainWindow::zoomOutAction << "&Camera" << "Zoom &Out"
                                  << ctrl(Qt::Key_Minus);
        // The key is Equal and not Plus, so the shortcut is Ctrl+= as Qt reports it.
        QTest::newRow("zoom in") << &MainWindow::zoomInAction << "&Camera" << "Zoom &In" << ctrl(Qt::Key_Equal);
        QTest::newRow("pan right") << &MainWindow::panRightAction << "&Camera" << "Pan &Right"
                                   << ctrl(Qt::Key_Right);
        QTest::newRow("pan left") << &MainWindow::panLeftAction << "&Camera" << "Pan &Left" << ctrl(Qt::Key_Left);
        QTest::newRow("pan up") << &MainWindow::panUpAction << "&Camera" << "Pan &Up" << ctrl(Qt::Key_Up);
        QTest::newRow("pan down") << &MainWindow::panDownAction << "&Camera" << "Pan &Down" << ctrl(Qt::Key_Down);
        QTest::newRow("find centre") << &MainWindow::findCenterAction << "&Camera" << "Find &center of mass"
                                     << ctrl(Qt::Key_F);
        QTest::newRow("find selected") << &MainWindow::findSelectedAction << "&Camera"
                                       << "Find &selected object" << ctrlShift(Qt::Key_F);
        QTest::newRow("full screen") << &MainWindow::fullScreenAction << "&Camera" << "Toggle fullscreen mode"
                                     << QKeySequence(Qt::Key_F11);
        // Qt::Key_Return is the main Return key; the Enter key of the number pad has a code of its
        // own, Qt::Key_Enter, and isn't part of this shortcut.
        QTest::newRow("start") << &MainWindow::startAction << "&Simulation" << "&Start" << ctrl(Qt::Key_Return);
        QTest::newRow("stop") << &MainWindow::stopAction << "&Simulation" << "St&op" << ctrlShift(Qt::Key_Return);
        QTest::newRow("step back") << &MainWindow::stepBackAction << "&Simulation" << "Step &Back"
                                   << QKeySequence(Qt::AltModifier | Qt::Key_Left);
        QTest::newRow("step forward") << &MainWindow::stepForwardAction << "&Simulation" << "Step &Forward"
                                      << QKeySequence(Qt::AltModifier | Qt::Key_Right);
        QTest::newRow("store") << &MainWindow::storeAction << "&Simulation" << "S&tore" << ctrl(Qt::Key_T);
        QTest::newRow("restore") << &MainWindow::restoreAction << "&Simulation" << "&Restore" << ctrl(Qt::Key_R);
        QTest::newRow("new body") << &MainWindow::newBodyAction << "&Simulation" << "New &Body"
                                  << ctrl(Qt::Key_B);
        QTest::newRow("delete body") << &MainWindow::deleteBodyAction << "&Simulation" << "&Delete Body"
                                     << ctrl(Qt::Key_Backspace);
        // An empty key sequence stands for an action without a shortcut; menuEntry turns it into
        // an empty list.
        QTest::newRow("about, no key") << &MainWindow::aboutAction << "&Help" << "&About Orbitelle"
                                       << QKeySequence();
    }

    void menuEntry()
    {
        QFETCH(ActionMember, member);
        QFETCH(QString, menu);
        QFETCH(QString, text);
        QFETCH(QKeySequence, shortcut);

        // The row holds a pointer to a member, so it is applied to the shared window here to get
        // the action itself.
        QAction* action = window.get()->*member;
        QVERIFY(action);
        QCOMPARE(action->text(), text);
        QCOMPARE(action->parent(), window.get());
        // An action without a key returns an empty list from shortcuts(), not a list with one
        // empty sequence, so the two cases are built separately. Comparing whole lists also makes
        // a second, alternative key fail the test.
        const QList<QKeySequence> expected = shortcut.isEmpty() ? QList<QKeySequence>() : QList{shortcut};
        QCOMPARE(action->shortcuts(), expected);

        // Counts the listed menus that contain the action, so one found in none (0) or in two (2)
        // fails, as does one in a menu with the wrong title.
        int owners = 0;
        for (const QMenu* m : {window->fileMenu, window->cameraMenu, window->simulationMenu, window->docksMenu,
                               window->helpMenu}) {
            if (m->actions().contains(action)) {
                QCOMPARE(m->title(), menu);
                ++owners;
            }
        }
        QCOMPARE(owners, 1);
    }

    // Checks the docks one at a time, then their places on the screen. The size of the window is
    // polled and not read once, because a window system may apply a maximised size only after
    // events have been handled.
    void docksStandAtTheRightInOrder()
    {
        const QList<QDockWidget*> all = docks();
        // The positions 0 to 2 are used below, so the count has to be right first.
        QCOMPARE(all.size(), 3);
        QStringList titles;
        for (QDockWidget* dock : all) {
            titles << dock->windowTitle();
            QCOMPARE(dock->parent(), window.get());
            QCOMPARE(dock->allowedAreas(), Qt::RightDockWidgetArea);
            QCOMPARE(window->dockWidgetArea(dock), Qt::RightDockWidgetArea);
            QVERIFY(!dock->isFloating());
            QVERIFY(dock->isVisible());
            // The whole set of features is compared, so an added flag fails as surely as a missing
            // one.
            QCOMPARE(dock->features(), QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                           QDockWidget::DockWidgetFloatable);
        }
        QCOMPARE(titles, QStringList({"Simulation", "View", "Controls"}));

        // Even without a window manager the window fills the screen, so the
        // view has room beside the docks.
        QTRY_COMPARE(window->geometry().size(), window->screen()->availableGeometry().size());
        QVERIFY(window->glWidget->width() > window->width() / 2);
        // Strictly growing tops mean that the docks are stacked in the order of their titles, and
        // not placed side by side.
        QVERIFY(all[0]->geometry().top() < all[1]->geometry().top());
        QVERIFY(all[1]->geometry().top() < all[2]->geometry().top());
        // QRect::right() is left + width - 1, the last column inside the view. For a view at 0
        // with a width of 800 it is 799, so a dock beside it starts at 800 or later.
        for (QDockWidget* dock : all)
            QVERIFY(dock->geometry().left() >= window->glWidget->geometry().right());
    }

    // Hides and shows each dock through its menu entry, then closes it directly and reopens it
    // from the menu. Every round ends with the dock visible, which keeps the shared window as the
    // later slots expect it.
    void docksMenuTogglesEachDock()
    {
        const QList<QDockWidget*> all = docks();
        const QList<QAction*> entries = window->docksMenu->actions();
        // The one entry beyond the three docks is that of the Graphs dock, which docks() leaves
        // out. It stands last in the menu, so index i means the same dock in both lists.
        QCOMPARE(entries.size(), all.size() + 1);
        for (int i = 0; i < all.size(); ++i) {
            QDockWidget* dock = all[i];
            // The entry must be the dock's own toggle action, because Qt keeps the check mark of
            // that action in step with the dock's visibility. A separate action would have to be
            // updated by hand.
            QCOMPARE(entries[i], dock->toggleViewAction());
            QVERIFY(entries[i]->isCheckable());
            QVERIFY(entries[i]->isChecked());
            QVERIFY(entries[i]->shortcut().isEmpty());

            entries[i]->trigger();
            QVERIFY(dock->isHidden());
            entries[i]->trigger();
            QVERIFY(dock->isVisible());

            // Closing the dock goes round the menu, as its close button does, and the check mark
            // must still be cleared. The next trigger then opens the dock instead of hiding it
            // again.
            dock->close();
            QVERIFY(!entries[i]->isChecked());
            entries[i]->trigger();
            QVERIFY(dock->isVisible());
            QVERIFY(entries[i]->isChecked());
        }
    }

    void formsShareTheirSpacing()
    {
        for (QDockWidget* dock : docks()) {
            const auto* form = formOf(dock);
            QVERIFY(form);
            // QFormLayout::spacing() returns -1 when the horizontal and vertical spacing differ,
            // so the value 1 pins both.
            QCOMPARE(form->spacing(), 1);
            QCOMPARE(form->contentsMargins(), QMargins(3, 3, 3, 3));
            // The default growth policy depends on the widget style, so checking it keeps the
            // fields equally wide on every platform.
            QCOMPARE(form->fieldGrowthPolicy(), QFormLayout::AllNonFixedFieldsGrow);
        }
    }

    // The 25 rows are compared in order. The row with a null widget holds the New and Delete
    // buttons, which are looked at afterwards.
    void simulationDockRows()
    {
        MainWindow* w = window.get();
        compareRows(0, {{"Units", w->unitsCombo},
                        {"G", w->gravityEdit},
                        {"Opening angle", w->gravityThetaEdit},
                        {"Energy", w->energyEdit},
                        {"", w->bodyCombo},
                        {"Name", w->nameEdit},
                        {"Position (X)", w->posXEdit},
                        {"Position (Y)", w->posYEdit},
                        {"Velocity (X)", w->velXEdit},
                        {"Velocity (Y)", w->velYEdit},
                        {"Mass", w->massEdit},
                        {"Radius", w->radiusEdit},
                        {"Red", w->redSlider},
                        {"Green", w->greenSlider},
                        {"Blue", w->blueSlider},
                        {"Options", w->drawOptionsCombo},
                        {"", nullptr},
                        {"Orbit around", w->orbitReadout->primary},
                        {"Semi-major axis", w->orbitReadout->semiMajorAxis},
                        {"Eccentricity", w->orbitReadout->eccentricity},
                        {"Period", w->orbitReadout->period},
                        {"Periapsis", w->orbitReadout->periapsis},
                        {"Apoapsis", w->orbitReadout->apoapsis},
                        {"Turns", w->orbitReadout->turns},
                        {"Measured period", w->orbitReadout->measuredPeriod}});
        // Row 16, counted from 0, is the one directly after Options. Adding or removing a row
        // above it means changing this number as well as the list.
        QWidget* buttons = formRows(formOf(docks()[0])).at(16).widget;
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // between the macro's arguments. The order of the buttons is compared too.
        QCOMPARE(rowWidgets(buttons), (QList<QWidget*>{w->newBodyButton, w->deleteBodyButton}));
        QCOMPARE(w->newBodyButton->text(), QString("New"));
        QCOMPARE(w->deleteBodyButton->text(), QString("Delete"));
    }

    void viewDockRows()
    {
        MainWindow* w = window.get();
        compareRows(1, {{"Track", w->trackCombo},
                        {"Frame", w->frameCombo},
                        {"Size", w->viewSizeEdit},
                        {"Center (X)", w->viewXEdit},
                        {"Center (Y)", w->viewYEdit},
                        {"Grid width", w->gridWidthEdit},
                        {"Labels", w->labelsCombo},
                        {"", w->clearTracesButton},
                        {"", w->futurePaths->check},
                        {"Future steps", w->futurePaths->stepsSpin}});
        QCOMPARE(w->clearTracesButton->text(), QString("Clear trace lines"));
        QCOMPARE(w->frameCombo->count(), 3);
        QCOMPARE(w->frameCombo->itemText(0), QString("Fixed"));
        QCOMPARE(w->frameCombo->itemText(1), QString("Centred on selected body"));
        QCOMPARE(w->frameCombo->itemText(2), QString("Rotating with selected body"));
        QCOMPARE(w->futurePaths->check->text(), QString("Show future paths"));
        QCOMPARE(w->futurePaths->stepsSpin->minimum(), 0);
        QCOMPARE(w->futurePaths->stepsSpin->maximum(), 100000);
        // Without keyboard tracking the spin box reports a typed number once editing ends. Typing
        // 50000 then gives one change, not a series through 5, 50 and 500.
        QVERIFY(!w->futurePaths->stepsSpin->keyboardTracking());
        // Its twin, the last entry of the Camera menu, has no key.
        QAction* entry = w->futurePaths->action;
        QCOMPARE(entry->text(), QString("Show &future paths"));
        QCOMPARE(entry->parent(), w);
        QVERIFY(entry->shortcuts().isEmpty());
        // The position is checked on the action object itself, while menuEntriesInOrder compares
        // only the text of the last entry.
        QCOMPARE(w->cameraMenu->actions().last(), entry);
    }

    void controlsDockRows()
    {
        MainWindow* w = window.get();
        compareRows(2, {{"Elapsed time", w->elapsedTimeEdit},
                        {"Timeline", w->timelineControls->bar()},
                        {"Speed factor", w->speedSlider},
                        {"", w->startStopButton},
                        {"", nullptr},
                        {"", w->notesBox->box}});
        // Row 4 is the unlabelled one between the Start button and the notes; like row 16 of the
        // first dock, this number follows the list above.
        QWidget* buttons = formRows(formOf(docks()[2])).at(4).widget;
        QCOMPARE(rowWidgets(buttons), (QList<QWidget*>{w->storeButton, w->restoreButton, w->storeCombo}));
        QCOMPARE(w->storeButton->text(), QString("Store"));
        QCOMPARE(w->restoreButton->text(), QString("Restore"));
        QVERIFY(w->elapsedTimeEdit->isReadOnly());
        QVERIFY(w->energyEdit->isReadOnly());
        // A name may be any text, so unlike the number fields listed in validator_data this one
        // has no validator.
        QVERIFY(!w->nameEdit->validator());
    }

    // The flag tells which range a field must have. Mass, radius, view size and grid width start
    // at 0; G, positions, velocities and the view centre may be negative.
    void validator_data()
    {
        QTest::addColumn<EditMember>("field");
        QTest::addColumn<bool>("nonNegative");

        QTest::newRow("G") << &MainWindow::gravityEdit << false;
        QTest::newRow("position x") << &MainWindow::posXEdit << false;
        QTest::newRow("position y") << &MainWindow::posYEdit << false;
        QTest::newRow("velocity x") << &MainWindow::velXEdit << false;
        QTest::newRow("velocity y") << &MainWindow::velYEdit << false;
        QTest::newRow("mass") << &MainWindow::massEdit << true;
        QTest::newRow("radius") << &MainWindow::radiusEdit << true;
        QTest::newRow("view size") << &MainWindow::viewSizeEdit << true;
        QTest::newRow("view centre x") << &MainWindow::viewXEdit << false;
        QTest::newRow("view centre y") << &MainWindow::viewYEdit << false;
        QTest::newRow("grid width") << &MainWindow::gridWidthEdit << true;
    }

    void validator()
    {
        QFETCH(EditMember, field);
        QFETCH(bool, nonNegative);

        // The parentheses around the member access are needed because ->* binds more loosely than
        // ->. A plain QDoubleValidator would give null in this cast and fail the next check.
        const auto* v = qobject_cast<const PanelNumberValidator*>((window.get()->*field)->validator());
        QVERIFY(v);
        QCOMPARE(v->parent(), window.get());
        const double infinity = std::numeric_limits<double>::infinity();
        // A signed field is unbounded on both sides, while the others run from 0 to 1e300, a large
        // but finite limit.
        QCOMPARE(v->bottom(), nonNegative ? 0.0 : -infinity);
        QCOMPARE(v->top(), nonNegative ? 1e300 : infinity);

        // validate() takes the text and the cursor position by non-const reference, so the lambda
        // works on its own copy of the text and a throwaway position.
        const auto check = [v](QString text) {
            int pos = 0;
            return v->validate(text, pos);
        };
        // Refused text stays in the field, marked, rather than vanishing.
        QCOMPARE(check("-2.5e3"), nonNegative ? QValidator::Intermediate : QValidator::Acceptable);
        // 1e300 is the upper limit itself, so this shows that the limit is included; for a signed
        // field it is just another finite number.
        QCOMPARE(check("1e300"), QValidator::Acceptable);
        // The value is twice the limit, so a field that starts at 0 mustn't accept it. For a
        // signed field the second condition already holds and the result isn't tested.
        QVERIFY(check("2e300") != QValidator::Acceptable || !nonNegative);
        // The answer must be Intermediate and not Invalid, because a QLineEdit drops input that
        // its validator calls Invalid.
        QCOMPARE(check("abc"), QValidator::Intermediate);
    }

    // The rows for bodies and snapshots hold only while the world is empty and nothing has been
    // stored, so no slot may leave a body or a snapshot behind.
    void comboItems_data()
    {
        QTest::addColumn<ComboMember>("combo");
        QTest::addColumn<QStringList>("items");

        QTest::newRow("draw options") << &MainWindow::drawOptionsCombo
                                      << QStringList({"None", "Trace", "Vectors", "Trace + vectors"});
        QTest::newRow("track") << &MainWindow::trackCombo
                               << QStringList({"Fixed point", "Center of mass", "Selected object"});
        QTest::newRow("bodies, empty world") << &MainWindow::bodyCombo << QStringList({"(No selection)"});
        QTest::newRow("snapshots") << &MainWindow::storeCombo << QStringList();
    }

    void comboItems()
    {
        QFETCH(ComboMember, combo);
        QFETCH(QStringList, items);

        const QComboBox* box = window.get()->*combo;
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        // Whole lists are compared, so the order of the items counts as well as their texts.
        QCOMPARE(texts, items);
        QVERIFY(!box->isEditable());
    }

    // The colour sliders cover 0 to 255. The speed factor starts at 1, so the slider can't give a
    // factor of zero.
    void sliders_data()
    {
        QTest::addColumn<SliderMember>("slider");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");

        QTest::newRow("red") << &MainWindow::redSlider << 0 << 255;
        QTest::newRow("green") << &MainWindow::greenSlider << 0 << 255;
        QTest::newRow("blue") << &MainWindow::blueSlider << 0 << 255;
        QTest::newRow("speed factor") << &MainWindow::speedSlider << 1 << 10;
    }

    void sliders()
    {
        QFETCH(SliderMember, slider);
        QFETCH(int, minimum);
        QFETCH(int, maximum);

        const QSlider* s = window.get()->*slider;
        QCOMPARE(s->orientation(), Qt::Horizontal);
        QCOMPARE(s->minimum(), minimum);
        QCOMPARE(s->maximum(), maximum);
    }
};

// Creates the QApplication that widgets need and runs the slots. The moc file is included after it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(MainWindowLayoutTest)
#include "MainWindowLayoutTest.moc"
