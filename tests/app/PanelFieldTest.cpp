// The panel's line edits as a user meets them: numbers read and shown the way
// the world file writes them whatever the locale, a refused entry marked until
// Escape or a correction, editing keys that stay with the field, and a window
// that closes safely while a field holds an unfinished edit.

#include "GLFormat.h"
#include "GLWidget.h"
#include "GuiTest.h"
#include "MainWindow.h"
#include "PanelField.h"
#include "PanelNumber.h"
#include "TestSupport.h"
#include "World.h"

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

using EditMember = QLineEdit* MainWindow::*;
// QTest carries each data column in a QVariant, so a pointer to a MainWindow member has to be a
// known metatype before addColumn<EditMember> and QFETCH can use it.
Q_DECLARE_METATYPE(EditMember)

namespace {

// Stands in a data row's expected value for an entry the field must not take. Test for it with
// std::isnan, since NaN compares unequal even to itself.
const double kRefused = std::numeric_limits<double>::quiet_NaN();

/// Sets Qt's default locale for one scope, as a desktop's settings would.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    // Being a destructor, this also runs when a failed QCOMPARE leaves the test early, so no later
    // row inherits the locale.
    ~DefaultLocale() { QLocale::setDefault(previous); }

private:
    // A default-constructed QLocale copies the default in force. Members are initialised before
    // the constructor's body runs, so this holds the old default by the time setDefault replaces
    // it.
    QLocale previous;
};

const QLocale kGerman(QLocale::German, QLocale::Germany);

/// Types into the field as a user does, after clicking into it: its keys
/// need the focus.
void typeIntoFocused(QLineEdit* edit, const QString& text, bool finish)
{
    edit->setFocus();
    typeInto(edit, text, finish);
}

// Gives an active window with one new body made through the menu's action, which the tests then
// find through selectedId. The result is null when the window never became active, so each caller
// checks it first.
std::unique_ptr<MainWindow> shownWindowWithABody()
{
    auto window = std::make_unique<MainWindow>();
    window->resize(1200, 900);
    window->show();
    window->activateWindow();
    // The application has a focus widget only while one of its windows is active, and the tests
    // type into focused fields. QVERIFY cannot stand here because it returns without a value, so a
    // null pointer carries the failure out.
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    window->newBodyAction->trigger();
    return window;
}

// Reads the number behind a field straight from the world, so a test can tell what was stored from
// what is merely displayed. Mass and velocity need a selected body; the world's own values do not
// touch the body pointer.
double modelValue(const MainWindow& window, EditMember field)
{
    const Body* body = window.world->getBody(window.world->selectedId);
    const QLineEdit* edit = window.*field;
    if (edit == window.gravityEdit)
        return window.world->gravityConstant;
    if (edit == window.massEdit)
        return body->mass;
    if (edit == window.gravityThetaEdit)
        return window.world->gravityTheta;
    if (edit == window.velXEdit)
        return body->velocity.x;
    if (edit == window.viewSizeEdit)
        return window.world->viewSize;
    // A field used in a new data row needs a branch above. Without one its value reads as NaN and
    // can never match an expected number.
    return kRefused;
}

} // namespace

// The reading rules are checked first on the validator and the conversion functions alone, then
// through the fields of a whole window. A window belongs to a single data row and is destroyed
// with it, so rows share no world, undo history or half-typed text.
class PanelFieldTest : public GuiTest {
    Q_OBJECT

private slots:
    // The run on a German desktop counts only when Qt and the C library both
    // took its decimal comma.
    void initTestCase()
    {
        // A run under any other locale passes here at once. The prefix test lets de_DE.UTF-8
        // through as well as plain de_DE.
        if (!qEnvironmentVariable("LC_ALL").startsWith("de_DE"))
            return;
        QCOMPARE(QLocale().decimalPoint(), QString(","));
        // Qt and the C library keep separate locale settings, so one may have fallen back to the
        // point while the other did not. Both sides are C strings, and QCOMPARE compares their
        // characters, not their addresses.
        QCOMPARE(std::localeconv()->decimal_point, ",");
    }

    void numbersReadAsTheFileWritesThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");

        QTest::newRow("point") << "1.5" << 1.5;
        QTest::newRow("comma") << "1,5" << kRefused;
        QTest::newRow("group separators") << "1,000.5" << kRefused;
        // A German locale would read this as one thousand. The file's rule makes it one, whatever
        // the locale.
        QTest::newRow("German grouping is a point") << "1.000" << 1.0;
        QTest::newRow("exponent") << "-2.5e-3" << -2.5e-3;
        QTest::newRow("plus sign") << "+7" << 7.0;
        QTest::newRow("blanks around") << " 3 " << 3.0;
        QTest::newRow("trailing point") << "4." << 4.0;
        QTest::newRow("leading point") << ".25" << 0.25;
        QTest::newRow("shortest round trip") << "0.1" << 0.1;
        QTest::newRow("unfinished exponent") << "1e" << kRefused;
        QTest::newRow("sign alone") << "-" << kRefused;
        QTest::newRow("two signs") << "--1" << kRefused;
        QTest::newRow("empty") << "" << kRefused;
        QTest::newRow("letters") << "abc" << kRefused;
        // std::strtod reads inf, nan and 0x10 as numbers, so a plain conversion would let these
        // three rows through.
        QTest::newRow("infinity") << "inf" << kRefused;
        QTest::newRow("nan") << "nan" << kRefused;
        QTest::newRow("hexadecimal") << "0x10" << kRefused;
        // The largest double is about 1.8e308. A number beyond it is refused and not turned into
        // infinity.
        QTest::newRow("overflow") << "1e999" << kRefused;
    }

    void numbersReadAsTheFileWritesThem()
    {
        QFETCH(QString, text);
        QFETCH(double, value);

        // The same row runs under both locales with the same expectations, which is what shows
        // that the locale has no say. The scope inside the loop puts the old default back after
        // each pass.
        for (const QLocale& locale : {QLocale::c(), kGerman}) {
            const DefaultLocale scope(locale);
            // Made after the default locale is switched, because a validator takes its locale when
            // it is constructed.
            PanelNumberValidator anyValue(nullptr);
            PanelNumberValidator nonNegative(nullptr, 0.0, 1e300);
            // validate takes the text and the cursor by non-const reference and may change them,
            // so each call works on a copy.
            const auto state = [&text](const QValidator& validator) {
                QString input = text;
                int pos = 0;
                return validator.validate(input, pos);
            };
            const std::optional<double> read = panelNumber(text);
            if (std::isnan(value)) {
                QVERIFY2(!read, qPrintable(locale.name()));
                // Intermediate and not Invalid: a line edit drops a keystroke that makes its text
                // Invalid, and then 1e could not be typed on the way to 1e5.
                QCOMPARE(state(anyValue), QValidator::Intermediate);
            } else {
                QVERIFY2(read, qPrintable(locale.name()));
                QCOMPARE(*read, value);
                QCOMPARE(state(anyValue), QValidator::Acceptable);
                // The range counts as well as the spelling: -2.5e-3 is acceptable to the open
                // validator but only intermediate to the one that starts at zero.
                QCOMPARE(state(nonNegative), value >= 0 ? QValidator::Acceptable : QValidator::Intermediate);
                // Writing and reading back returns the exact value only because the rows have few
                // digits. The last check below shows the limit: 1234567.89 is shown with six
                // significant digits.
                QCOMPARE(panelNumber(panelNumberText(value)), std::optional<double>(value));
            }
            // Shown without the locale's separators either.
            QCOMPARE(panelNumberText(1234.5), QString("1234.5"));
            QCOMPARE(panelNumberText(1234567.89), QString("1.23457e+06"));
        }
    }

    void refusedEntryIsMarkedAndEscapeRestores_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<EditMember>("field");
        QTest::addColumn<QString>("typed");
        // The number the model must hold afterwards, or kRefused when the entry must leave the
        // model as it was.
        QTest::addColumn<double>("stored");

        QTest::newRow("German desktop, G 1,5") << kGerman << &MainWindow::gravityEdit << "1,5" << kRefused;
        QTest::newRow("German desktop, G 1.5") << kGerman << &MainWindow::gravityEdit << "1.5" << 1.5;
        QTest::newRow("German desktop, velocity 2e-3") << kGerman << &MainWindow::velXEdit << "2e-3" << 2e-3;
        // The zeros are decimals here, so the mass becomes 1 and not 1000.
        QTest::newRow("German desktop, mass 1.000") << kGerman << &MainWindow::massEdit << "1.000" << 1.0;
        QTest::newRow("C, mass 1,5") << QLocale::c() << &MainWindow::massEdit << "1,5" << kRefused;
        QTest::newRow("C, negative view size") << QLocale::c() << &MainWindow::viewSizeEdit << "-3" << kRefused;
        QTest::newRow("C, unfinished exponent") << QLocale::c() << &MainWindow::velXEdit << "1e" << kRefused;
        QTest::newRow("German desktop, opening angle 0.7")
            << kGerman << &MainWindow::gravityThetaEdit << "0.7" << 0.7;
        // The gravity field takes the same text in a row above, so it is the opening angle's range
        // that refuses it here, not the spelling.
        QTest::newRow("C, opening angle above its range")
            << QLocale::c() << &MainWindow::gravityThetaEdit << "1.5" << kRefused;
    }

    void refusedEntryIsMarkedAndEscapeRestores()
    {
        QFETCH(QLocale, locale);
        QFETCH(EditMember, field);
        QFETCH(QString, typed);
        QFETCH(double, stored);

        // Before the window exists: its validators take the locale at birth.
        const DefaultLocale scope(locale);
        // Declared after the locale's scope, so the window is destroyed before the old default
        // comes back.
        const std::unique_ptr<MainWindow> window = shownWindowWithABody();
        QVERIFY(window);
        // The mark belongs to PanelField. The cast also fails the test if a row names a field of
        // another kind.
        auto* edit = qobject_cast<PanelField*>(window.get()->*field);
        QVERIFY(edit);
        // The value, text and colour are all taken before typing, since the refused path has to
        // find each of them again after Escape.
        const double before = modelValue(*window, field);
        const QString shownBefore = edit->text();
        const QColor plain = edit->palette().color(QPalette::Active, QPalette::Base);

        typeIntoFocused(edit, typed, true);
        if (!std::isnan(stored)) {
            QCOMPARE(modelValue(*window, field), stored);
            // The field must show the stored number in the panel's own spelling, not what was
            // typed: after 1.000 it shows what panelNumberText gives for 1.
            QCOMPARE(edit->text(), panelNumberText(stored));
            QVERIFY(!edit->showsRefusedEntry());
            return;
        }
        QCOMPARE(modelValue(*window, field), before);
        // A refused text stays in the field so that the user can correct it.
        QCOMPARE(edit->text(), typed);
        QVERIFY(edit->showsRefusedEntry());
        QVERIFY(edit->palette().color(QPalette::Active, QPalette::Base) != plain);

        // Leaving the field commits nothing either and keeps the mark.
        window->glWidget->setFocus();
        QCOMPARE(modelValue(*window, field), before);
        QVERIFY(edit->showsRefusedEntry());

        // Escape is a key of the focused field, and the focus has just moved to the view. Coming
        // back must not have cleared the mark or the old text that Escape restores.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(edit->text(), shownBefore);
        QVERIFY(!edit->showsRefusedEntry());
        QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Base), plain);
        QCOMPARE(modelValue(*window, field), before);
    }

    void editingKeysGoToTheField_data()
    {
        QTest::addColumn<bool>("inField");
        QTest::addColumn<int>("cursorBefore");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("bodies");

        // The rows made with this all type in the field and leave the single body alone. The last
        // number is the expected count of bodies.
        const auto row = [](const char* name, int before, const char* keys, const char* text, int cursor,
                            const char* selected = "") {
            QTest::newRow(name) << true << before << QKeySequence(keys) << text << cursor << selected << 1;
        };
        // The name field holds "Red giant", typed and not yet finished.
        row("Ctrl+Backspace deletes a word", 9, "Ctrl+Backspace", "Red ", 4);
        row("Ctrl+Delete deletes a word", 0, "Ctrl+Del", "giant", 0);
        // The second word starts at position 4, after "Red" and the blank, so Ctrl+Left from 9 and
        // Ctrl+Right from 0 both land there.
        row("Ctrl+Left moves a word", 9, "Ctrl+Left", "Red giant", 4);
        row("Ctrl+Right moves a word", 0, "Ctrl+Right", "Red giant", 4);
        row("Home", 9, "Home", "Red giant", 0);
        row("End", 0, "End", "Red giant", 9);
        row("Ctrl+A selects all", 0, "Ctrl+A", "Red giant", 9, "Red giant");
        // Undo brings back the name that the typing replaced, with its ten characters selected and
        // the cursor behind them.
        row("Ctrl+Z undoes the typing", 9, "Ctrl+Z", "New_Object", 10, "New_Object");
        // Keys a field does not edit with still reach the menus.
        QTest::newRow("Ctrl+B in the field makes a body")
            << true << 9 << QKeySequence("Ctrl+B") << "New_Object_" << 11 << "" << 2;
        // The same keys as in the first row, but with the focus on the view they reach the menu.
        // The only body goes, and with none selected the name field is empty.
        QTest::newRow("Ctrl+Backspace on the view deletes the body")
            << false << 0 << QKeySequence("Ctrl+Backspace") << "" << 0 << "" << 0;
    }

    void editingKeysGoToTheField()
    {
        QFETCH(bool, inField);
        QFETCH(int, cursorBefore);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, selected);
        QFETCH(int, bodies);

        const std::unique_ptr<MainWindow> window = shownWindowWithABody();
        QVERIFY(window);
        window->modified = false;
        QLineEdit* name = window->nameEdit;
        QWidget* target = window->glWidget;
        if (inField) {
            // The edit is left unfinished, so the body still has its old name while the field
            // shows the new one.
            typeIntoFocused(name, "Red giant", false);
            name->setCursorPosition(cursorBefore);
            target = name;
        }
        target->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // keyClick sends the key to the widget it is given, focused or not. Without this check a
        // row could pass although the window was in another state than a user would have.
        QCOMPARE(QApplication::focusWidget(), target);

        // Only the first chord of the sequence is pressed, so a row can hold one chord and no
        // more.
        QTest::keyClick(target, keys[0].key(), keys[0].keyboardModifiers());
        QCOMPARE(window->world->bodies->getElements(), bodies);
        // Arrow keys also have a meaning outside the field. A view still at 0 shows that none of
        // them moved it.
        QCOMPARE(window->world->viewX, 0.0);
        QCOMPARE(name->text(), text);
        // The cursor and selection matter only for typing, and the last check needs a selected
        // body, which this row has just deleted.
        if (!inField)
            return;
        QCOMPARE(name->cursorPosition(), cursor);
        QCOMPARE(name->selectedText(), selected);
        // Nothing of the unfinished edit reached the body.
        QCOMPARE(QString(window->world->getBody(window->world->selectedId)->name),
                 bodies == 1 ? QString("New_Object") : QString("New_Object_"));
    }

    void closingWithAFocusedFieldIsSafe_data()
    {
        QTest::addColumn<EditMember>("field");
        QTest::addColumn<QString>("typed");

        QTest::newRow("G") << &MainWindow::gravityEdit << "5";
        QTest::newRow("body position") << &MainWindow::posXEdit << "-2.5";
        QTest::newRow("body name") << &MainWindow::nameEdit << "Vesta";
        QTest::newRow("view size") << &MainWindow::viewSizeEdit << "40";
        // Finishing a refused entry takes another path through the field than storing a number, so
        // it gets a row of its own.
        QTest::newRow("refused entry") << &MainWindow::massEdit << "1,5";
    }

    // Destroying the window hides it, which finishes the field's edit: the
    // slot must not reach a world already freed (AddressSanitizer sees it).
    void closingWithAFocusedFieldIsSafe()
    {
        QFETCH(EditMember, field);
        QFETCH(QString, typed);

        std::unique_ptr<MainWindow> window = shownWindowWithABody();
        QVERIFY(window);
        QLineEdit* edit = window.get()->*field;
        // Left unfinished, so that it is the window's destruction that finishes the edit.
        typeIntoFocused(edit, typed, false);
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(edit->text(), typed);
        // An explicit reset puts the destruction inside the test, before the last check. From here
        // on the edit pointer dangles and must not be used.
        window.reset();
        QVERIFY(!QApplication::focusWidget());
    }
};

QTEST_MAIN(PanelFieldTest)
#include "PanelFieldTest.moc"
