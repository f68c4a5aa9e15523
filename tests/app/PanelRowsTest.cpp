// A row of the panel's table without a slot of its own: its widget, of every
// kind, is wired straight to the window's panel edit, which stores what was
// entered once per edit and marks the document as the row says.

#include "GLFormat.h"
#include "GuiTest.h"
#include "MainWindow.h"
#include "PanelParts.h"
#include "PanelRows.h"
#include "TestSupport.h"
#include "World.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include <functional>
#include <memory>
#include <type_traits>

using Act = std::function<void(QWidget*)>;
// QTest stores the columns in QVariants, so both types have to be declared. A Member is a variant
// over pointers to window members of different widget types, which is why the test below reaches
// it through std::visit.
Q_DECLARE_METATYPE(panel::Member)
Q_DECLARE_METATYPE(Act)

class PanelRowsTest : public GuiTest {
    Q_OBJECT

private slots:
    void editWithoutASlotReachesTheModel_data()
    {
        using M = MainWindow;
        QTest::addColumn<panel::Member>("member");
        QTest::addColumn<Act>("act");
        QTest::addColumn<double>("entered");
        QTest::addColumn<bool>("marksModified");

        const Act type2point5 = [](QWidget* w) { typeInto(qobject_cast<QLineEdit*>(w), "2.5"); };
        QTest::newRow("line edit, marks the document") << panel::Member(&M::gravityEdit) << type2point5 << 2.5 << true;
        // The same edit as above with the flag turned round: the value must arrive all the same,
        // so only the row's flag decides about the document's mark.
        QTest::newRow("line edit, leaves it") << panel::Member(&M::gravityEdit) << type2point5 << 2.5 << false;
        QTest::newRow("slider") << panel::Member(&M::speedSlider)
                                << Act([](QWidget* w) { qobject_cast<QSlider*>(w)->setValue(7); }) << 7.0 << false;
        // Index 2 picks the third of the items the part gets below, and the index is the value
        // entered.
        QTest::newRow("combo box") << panel::Member(&M::trackCombo)
                                   << Act([](QWidget* w) { choose(qobject_cast<QComboBox*>(w), 2); }) << 2.0 << true;
    }

    void editWithoutASlotReachesTheModel()
    {
        QFETCH(panel::Member, member);
        QFETCH(Act, act);
        QFETCH(double, entered);
        QFETCH(bool, marksModified);

        MainWindow window;
        QList<QVariant> edits;
        panel::Row row;
        row.dock = panel::Dock::View;
        panel::Part part;
        part.member = member;
        // One part serves the rows of every kind, so it carries both a range and a list of items.
        part.range = ValueRange::Speed;
        part.items = QStringList{"a", "b", "c"};
        row.parts = {part};
        // Stores into G whatever the widget stands for, so one check of the model fits every row.
        // The list counts the calls, which shows an edit reported twice.
        row.set = [&edits](World& world, Body*, const QVariant& value) {
            edits << value;
            world.gravityConstant = value.toDouble();
        };
        row.marksModified = marksModified;
        window.modified = false;

        // The built widget stands in the window's member for this case only.
        QWidget* const original = panel::widgetOf(window, member);
        // Declared after the row and the list of edits, so the widget is destroyed before the
        // things its wiring refers to.
        const std::unique_ptr<QWidget> widget(panel::buildPart(window, row, row.parts.front()));
        // Only recorded here. A failing QVERIFY would return at once and leave the window's member
        // pointing at a widget that is about to be freed.
        const bool keptInTheMember = panel::widgetOf(window, member) == widget.get();
        act(widget.get());
        // Each alternative of the variant points to a member of another widget type, so the saved
        // pointer is cast back to the type of the very member it came from.
        std::visit([&](auto field) { window.*field = static_cast<std::remove_reference_t<decltype(window.*field)>>(original); },
                   member);

        QVERIFY(keptInTheMember);
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits.front().toDouble(), entered);
        QCOMPARE(window.world->gravityConstant, entered);
        QCOMPARE(window.modified, marksModified);
    }
};

QTEST_MAIN(PanelRowsTest)
#include "PanelRowsTest.moc"
