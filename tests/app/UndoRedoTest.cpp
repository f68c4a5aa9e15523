// The Edit menu's Undo and Redo in the main window: every way the window
// edits the world (panel, menus, buttons, the view's mouse) is one step that
// the menu names and takes back and does again bit for bit; a run is one step
// while the menu waits; the moves of a slider's drag; the save question after
// an undo; the menu's texts, keys and enabled states; and the keys a focused
// field keeps for its own text. The history's own rules are tested against
// the document alone (tests/document). The view is 800 x 400 widget pixels
// showing x from -10 to 10 and y from -5 to 5: 40 pixels a unit, the origin
// at (400, 200).

#include "AnsweredWindow.h"
#include "ContextMenu.h"
#include "GLFormat.h"
#include "GLWidget.h"
#include "HistorySegment.h"
#include "Settings.h"
#include "SunMoonAndPebbles.h"
#include "TestSupport.h"
#include "World.h"
#include "WorldDocument.h"
#include "WorldText.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

/// What undo must give back: the file text, the trace lines and what the
/// file leaves out.
struct Seen {
    std::string text;
    std::vector<double> traces;
    double elapsedTime = 0;
    int nextId = 0;
    int bodies = 0;

    explicit Seen(const World& world)
        : text(worldText(world)), elapsedTime(world.elapsedTime), nextId(world.nextId),
          bodies(world.bodies->getElements())
    {
        for (ListNode* node = world.traces->getHead(); node; node = node->next) {
            const HistorySegment& s = *segmentOf(node);
            traces.insert(traces.end(), {s.start.x, s.start.y, s.end.x, s.end.y, double(s.colorR)});
        }
    }
    bool operator==(const Seen& o) const
    {
        return text == o.text && traces == o.traces && elapsedTime == o.elapsedTime && nextId == o.nextId;
    }
};

QString differenceOf(const Seen& got, const Seen& expected)
{
    if (got == expected)
        return QString();
    return QStringLiteral("text %1, traces %2 vs %3, elapsed %4 vs %5, next id %6 vs %7")
        .arg(got.text == expected.text ? "same" : "differs")
        .arg(got.traces.size() / 5)
        .arg(expected.traces.size() / 5)
        .arg(got.elapsedTime)
        .arg(expected.elapsedTime)
        .arg(got.nextId)
        .arg(expected.nextId);
}

} // namespace

class UndoRedoTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { useCompatibilityContext(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyEditIsUndoneAndRedoneBitForBit();
    void aRunIsOneStep();
    void theMovesOfOneSliderDragAreOneStep();
    void editsThatChangeNothingAreNoSteps();
    void aFieldLeftUnchangedEditsNothing();
    void modifiedAndTheSaveQuestionAfterUndoAndRedo();
    void theEditMenu();
    void focusedFieldKeepsCtrlZ();

private:
    World* world() { return window->world; }
    GLWidget* view() { return window->glWidget; }
    /// The test's world, opened from a file: a star, a moon, and two pebbles
    /// that merge within the first 30 ticks.
    void openFixture();
    void select(const char* name);
    /// Start, `ticks` ticks of the clock, Stop.
    void run(int ticks);
    void undo() { window->undoAction->trigger(); }
    void redo() { window->redoAction->trigger(); }
    int steps() const { return window->document->history()->count(); }

    QTemporaryDir dir;
    std::unique_ptr<AnsweredWindow> window;
};

void UndoRedoTest::initTestCase()
{
    QVERIFY(dir.isValid());
    keepSettingsIn(dir.filePath("settings.ini"));
}

void UndoRedoTest::init()
{
    window = std::make_unique<AnsweredWindow>();
    view()->setFixedSize(800, 400);
    window->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    openFixture();
}

void UndoRedoTest::cleanup()
{
    window.reset();
}

void UndoRedoTest::openFixture()
{
    const QString path = dir.filePath("fixture.orbitelle");
    QVERIFY(writeFile(path, QByteArray::fromStdString(sunMoonAndPebblesText())));
    QVERIFY(window->openWorldFile(path));
    QCOMPARE(world()->bodies->getElements(), 4);
    view()->repaint();
}

void UndoRedoTest::select(const char* name)
{
    const Body* body = world()->getBody(name);
    QVERIFY2(body, name);
    choose(window->bodyCombo, window->bodyCombo->findText(name));
    QCOMPARE(world()->selectedId, body->id);
}

void UndoRedoTest::run(int ticks)
{
    window->startAction->trigger();
    for (int i = 0; i < ticks; ++i)
        window->s_updateworld();
    window->stopAction->trigger();
}

void UndoRedoTest::everyEditIsUndoneAndRedoneBitForBit()
{
    struct Kind {
        const char* name;
        /// The step's text in the Edit menu's Undo entry.
        const char* undoText;
        std::function<void()> edit;
        /// What makes the edit change something, as a step of its own.
        std::function<void()> prepare = nullptr;
    };
    UndoRedoTest& t = *this;
    MainWindow& w = *window;
    const std::vector<Kind> kinds = {
        {"name", "&Undo Name of Moon", [&] { t.select("Moon"); typeInto(w.nameEdit, "Luna"); }},
        {"position", "&Undo Position (X) of Moon", [&] { t.select("Moon"); typeInto(w.posXEdit, "6.5"); }},
        {"velocity", "&Undo Velocity (Y) of Moon", [&] { t.select("Moon"); typeInto(w.velYEdit, "-3"); }},
        {"mass", "&Undo Mass of Moon", [&] { t.select("Moon"); typeInto(w.massEdit, "2.5"); }},
        {"radius", "&Undo Radius of Sun", [&] { t.select("Sun"); typeInto(w.radiusEdit, "1.5"); }},
        {"colour slider", "&Undo Green of Sun", [&] { t.select("Sun"); w.greenSlider->setValue(200); }},
        {"options", "&Undo Options of Moon", [&] { t.select("Moon"); choose(w.drawOptionsCombo, 2); }},
        {"G", "&Undo G", [&] { typeInto(w.gravityEdit, "2"); }},
        {"speed factor", "&Undo Speed factor", [&] { w.speedSlider->setValue(4); }},
        {"create from the menu", "&Undo Create New_Object", [&] { w.newBodyAction->trigger(); }},
        {"create from the panel", "&Undo Create New_Object", [&] { QTest::mouseClick(w.newBodyButton, Qt::LeftButton); }},
        {"create from the view's menu", "&Undo Create New_Object",
         [&] {
             const MenuSeen seen = contextMenuAt(t.view(), QPoint(600, 300), {Qt::Key_Down, Qt::Key_Return});
             QVERIFY(seen.shown);
             QCOMPARE(t.world()->getBody("New_Object")->position.x, 5.0);
         }},
        {"delete from the menu", "&Undo Delete Moon", [&] { t.select("Moon"); w.deleteBodyAction->trigger(); }},
        {"delete from the view's menu", "&Undo Delete Sun",
         [&] {
             const MenuSeen seen = contextMenuAt(t.view(), QPoint(400, 200), {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
             QVERIFY(seen.shown);
             QVERIFY(!t.world()->getBody("Sun"));
         }},
        {"velocity drag", "&Undo Velocity of Sun",
         [&] {
             t.view()->repaint();
             QTest::mousePress(t.view(), Qt::LeftButton, Qt::ControlModifier, QPoint(400, 200));
             QTest::mouseEvent(QTest::MouseMove, t.view(), Qt::NoButton, Qt::ControlModifier, QPoint(440, 160));
             QTest::mouseRelease(t.view(), Qt::LeftButton, Qt::ControlModifier, QPoint(440, 160));
             QVERIFY(t.world()->getBody("Sun")->velocity.y > 0.9);
         }},
        {"circular orbit", "&Undo Circular orbit of Moon", [&] { t.select("Moon"); w.s_circularorbit(); }},
        {"clear trace lines", "&Undo Clear trace lines",
         [&] { QTest::mouseClick(w.clearTracesButton, Qt::LeftButton); }, [&] { t.run(3); }},
        {"restore", "&Undo Restore ", [&] { w.restoreAction->trigger(); },
         [&] {
             t.run(2);
             typeInto(w.gravityEdit, "2.5");
         }},
        {"run", "&Undo Run", [&] { t.run(5); }},
    };

    for (const Kind& kind : kinds) {
        // Each kind from the same start.
        openFixture();
        if (kind.prepare)
            kind.prepare();
        const int stepsBefore = steps();
        window->modified = false;
        // What the world is once its panel shows the body the edit selects.
        const auto selectFor = [&](const Kind& k) {
            const QString text = k.undoText;
            if (text.endsWith(" of Moon") || text.endsWith(" Moon"))
                select("Moon");
            else if (text.endsWith(" of Sun") || text.endsWith(" Sun"))
                select("Sun");
        };
        selectFor(kind);
        const Seen before(*world());
        kind.edit();
        const Seen after(*world());
        const QString where = kind.name;
        QVERIFY2(!(after == before), qPrintable(where + ": the edit changed nothing"));
        QVERIFY2(steps() == stepsBefore + 1, qPrintable(where + ": not one step"));
        QVERIFY2(window->undoAction->text().startsWith(kind.undoText),
                 qPrintable(where + ": " + window->undoAction->text()));

        undo();
        QVERIFY2(Seen(*world()) == before, qPrintable(where + " undone: " + differenceOf(Seen(*world()), before)));
        QVERIFY2(window->redoAction->text() == "&Redo" + window->document->history()->redoText().prepend(' '),
                 qPrintable(where));
        redo();
        QVERIFY2(Seen(*world()) == after, qPrintable(where + " redone: " + differenceOf(Seen(*world()), after)));
        undo();
        QVERIFY2(Seen(*world()) == before, qPrintable(where + " undone again"));
    }
}

void UndoRedoTest::aRunIsOneStep()
{
    select("Moon");
    const Seen atStart(*world());

    window->startAction->trigger();
    window->s_updateworld();
    QVERIFY(!window->undoAction->isEnabled());
    QVERIFY(!window->redoAction->isEnabled());
    for (int i = 0; i < 30; ++i)
        window->s_updateworld();
    // Changes while running belong to the run; the speed slider works then.
    window->speedSlider->setValue(2);
    window->s_updateworld();
    QTest::mouseClick(window->clearTracesButton, Qt::LeftButton);
    window->s_updateworld();
    window->undoAction->trigger();
    window->s_undo();
    QCOMPARE(steps(), 0);
    window->stopAction->trigger();

    QCOMPARE(steps(), 1);
    QCOMPARE(window->undoAction->text(), QString("&Undo Run"));
    QVERIFY(window->undoAction->isEnabled());
    QCOMPARE(world()->bodies->getElements(), 3);
    const Seen atStop(*world());

    undo();
    QCOMPARE(differenceOf(Seen(*world()), atStart), QString());
    QCOMPARE(window->speedSlider->value(), 1);
    QCOMPARE(window->elapsedTimeEdit->text(), QString("0"));
    QCOMPARE(window->bodyCombo->currentText(), QString("Moon"));
    redo();
    QCOMPARE(differenceOf(Seen(*world()), atStop), QString());
}

void UndoRedoTest::theMovesOfOneSliderDragAreOneStep()
{
    select("Sun");
    const float green = world()->getBody("Sun")->colorG;
    QSlider* slider = window->greenSlider;
    slider->setSliderDown(true);
    for (int value : {100, 140, 180, 230})
        slider->setValue(value);
    slider->setSliderDown(false);
    QCOMPARE(steps(), 1);
    QCOMPARE(world()->getBody("Sun")->colorG, float(230 / 255.0));

    // A second drag is a second step; one that ends where it began none.
    slider->setSliderDown(true);
    slider->setValue(20);
    slider->setSliderDown(false);
    slider->setSliderDown(true);
    slider->setValue(90);
    slider->setValue(20);
    slider->setSliderDown(false);
    QCOMPARE(steps(), 2);

    // Keys move a slider a step at a time, each one step.
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(steps(), 4);

    for (int i = 0; i < 4; ++i)
        undo();
    QCOMPARE(world()->getBody("Sun")->colorG, green);
}

void UndoRedoTest::editsThatChangeNothingAreNoSteps()
{
    select("Moon");
    const double viewSize = world()->viewSize;
    // The camera and the view dock are the user's view, not the world.
    window->zoomInAction->trigger();
    window->panLeftAction->trigger();
    typeInto(window->gridWidthEdit, "3");
    typeInto(window->viewXEdit, "1");
    choose(window->trackCombo, World::kTrackCenterOfMass);
    choose(window->trackCombo, World::kTrackFixedPoint);
    // Entries that store what is there already.
    typeInto(window->massEdit, "1");
    typeInto(window->gravityEdit, "1");
    choose(window->drawOptionsCombo, window->drawOptionsCombo->currentIndex());
    window->deleteBodyAction->setEnabled(true);
    choose(window->bodyCombo, 0);
    window->s_deletebody(); // nothing selected
    QCOMPARE(steps(), 0);
    QVERIFY(!window->undoAction->isEnabled());

    // Undo leaves the camera where the user put it.
    select("Moon");
    typeInto(window->massEdit, "3");
    const double x = world()->viewX;
    window->zoomOutAction->trigger();
    undo();
    QCOMPARE(world()->viewX, x);
    QCOMPARE(world()->viewSize, viewSize / 1.1 * 1.1);
    QCOMPARE(world()->gridWidth, 3.0);
}

void UndoRedoTest::aFieldLeftUnchangedEditsNothing()
{
    // A position the field shows rounded: storing the shown text would move it.
    select("Moon");
    typeInto(window->posXEdit, "1234567.89");
    QCOMPARE(window->posXEdit->text(), QString("1.23457e+06"));
    window->document->history()->clear();
    window->modified = false;
    window->activateWindow();

    struct Leave {
        const char* how;
        std::function<void()> leave;
    };
    const std::vector<Leave> ways = {
        {"to another field", [&] { window->massEdit->setFocus(); }},
        {"to the view", [&] { view()->setFocus(); }},
        {"by starting the clock", [&] { window->startAction->trigger(); window->stopAction->trigger(); }},
        {"by Return", [&] { QTest::keyClick(window->posXEdit, Qt::Key_Return); window->massEdit->setFocus(); }},
        {"by Enter after typing and deleting a digit", [&] {
             QTest::keyClick(window->posXEdit, Qt::Key_End);
             QTest::keyClick(window->posXEdit, Qt::Key_1);
             QTest::keyClick(window->posXEdit, Qt::Key_Backspace);
             QTest::keyClick(window->posXEdit, Qt::Key_Enter);
             window->massEdit->setFocus();
         }},
    };
    for (const Leave& way : ways) {
        select("Moon");
        window->posXEdit->setFocus();
        QTRY_VERIFY(window->posXEdit->hasFocus());
        way.leave();
        QTRY_VERIFY2(!window->posXEdit->hasFocus(), way.how);
        QVERIFY2(world()->getBody("Moon")->position.x == 1234567.89, way.how);
        QVERIFY2(!window->modified, way.how);
        QVERIFY2(steps() == 0, way.how);
    }

    // A changed field stores its text on Return and on leaving, measured
    // against what the panel shows now: the text shown before, typed back
    // after an entry, is a change.
    select("Moon");
    typeInto(window->posXEdit, "7", true);
    QCOMPARE(world()->getBody("Moon")->position.x, 7.0);
    QVERIFY(window->modified);
    typeInto(window->posXEdit, "1.23457e+06", true);
    QCOMPARE(world()->getBody("Moon")->position.x, 1234570.0);
    window->posXEdit->setFocus();
    QTRY_VERIFY(window->posXEdit->hasFocus());
    typeInto(window->posXEdit, "8", false);
    window->massEdit->setFocus();
    QTRY_COMPARE(world()->getBody("Moon")->position.x, 8.0);
    QCOMPARE(steps(), 3);
}

void UndoRedoTest::modifiedAndTheSaveQuestionAfterUndoAndRedo()
{
    // The save question follows `modified` as ever: an undo back to the file
    // as opened still asks, and Cancel keeps the document and its history.
    openFixture();
    select("Moon");
    typeInto(window->massEdit, "2");
    undo();
    window->answers = {QMessageBox::Cancel};
    window->newAction->trigger();
    QCOMPARE(window->questions.size(), 1);
    QCOMPARE(steps(), 1);
    QVERIFY(window->redoAction->isEnabled());
    window->answers = {QMessageBox::Discard};
    window->newAction->trigger();
    QCOMPARE(steps(), 0);
    QVERIFY(!window->modified);
}

void UndoRedoTest::theEditMenu()
{
    QCOMPARE(window->editMenu->actions(), (QList<QAction*>{window->undoAction, window->redoAction}));
    QCOMPARE(window->undoAction->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
    QCOMPARE(window->redoAction->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    QCOMPARE(window->undoAction->text(), QString("&Undo"));
    QCOMPARE(window->redoAction->text(), QString("&Redo"));
    QVERIFY(!window->undoAction->isEnabled());
    QVERIFY(!window->redoAction->isEnabled());

    // The step names the row and the body as they were; '&' stays a letter.
    select("Moon");
    typeInto(window->nameEdit, "R&D");
    QCOMPARE(window->undoAction->text(), QString("&Undo Name of Moon"));
    typeInto(window->massEdit, "3");
    QCOMPARE(window->undoAction->text(), QString("&Undo Mass of R&&D"));
    undo();
    QCOMPARE(window->redoAction->text(), QString("&Redo Mass of R&&D"));
    QCOMPARE(window->undoAction->text(), QString("&Undo Name of Moon"));

    // The keys reach the actions when the panel's fields do not have the focus.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    view()->setFocus();
    QCOMPARE(QApplication::focusWidget(), view());
    QTest::keyClick(view(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(QString::fromUtf8(world()->getBody(world()->selectedId)->name), QString("Moon"));
    QTest::keyClick(view(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(QString::fromUtf8(world()->getBody(world()->selectedId)->name), QString("R&D"));
    QTest::keyClick(view(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QString::fromUtf8(world()->getBody(world()->selectedId)->name), QString("R&D"));
}

void UndoRedoTest::focusedFieldKeepsCtrlZ()
{
    select("Moon");
    typeInto(window->massEdit, "3");
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    // Typing, then Ctrl+Z in the field: the field's own text goes back.
    window->radiusEdit->setFocus();
    QTRY_VERIFY(window->radiusEdit->hasFocus());
    QTest::keyClicks(window->radiusEdit, "9");
    QCOMPARE(window->radiusEdit->text(), QString("0.39"));
    QTest::keyClick(window->radiusEdit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window->radiusEdit->text(), QString("0.3"));
    QCOMPARE(world()->getBody("Moon")->mass, 3.0);
    QCOMPARE(window->document->history()->index(), 1);
    // The menu's Undo undoes the world, whatever has the focus.
    window->undoAction->trigger();
    QCOMPARE(world()->getBody("Moon")->mass, 1.0);
    QCOMPARE(window->massEdit->text(), QString("1"));
}

QTEST_MAIN(UndoRedoTest)
#include "UndoRedoTest.moc"
