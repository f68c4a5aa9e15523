// The window at work: running and stopping, the tick, body and camera
// commands, and the panel that mirrors and edits the world. Each case gets a
// fresh window and drives it through its actions, buttons and fields.

#include "GLFormat.h"
#include "MainWindow.h"
#include "TestSupport.h"
#include "WindowTest.h"
#include "World.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using ActionMember = QAction* MainWindow::*;
using Change = std::function<void(MainWindow&)>;
// Lets an edit, held as a function of the window, be a column of test data.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(ActionMember)

class MainWindowCommandsTest : public WindowTest<> {
    Q_OBJECT

private:

    // Makes the body in the world directly, so the panel does not know of it until
    // s_updatecontrols runs. One grey for all three channels gives the three colour sliders the
    // same value.
    Body* addBody(float grey)
    {
        Body* body = world()->createBody();
        body->colorR = body->colorG = body->colorB = grey;
        return body;
    }

private slots:
    void init() { window = std::make_unique<MainWindow>(); }
    void cleanup() { window.reset(); }

    // Running locks what edits the world, such as gravity, new bodies and the stored worlds, but
    // leaves the speed and the camera free. The world ticks every 33 ms, about 30 times a second,
    // while the panel is refreshed every 100 ms.
    void startAndStopSwitchTimersAndPanel()
    {
        window->startAction->trigger();
        QVERIFY(window->running);
        QVERIFY(window->simTimer->isActive());
        QCOMPARE(window->simTimer->interval(), 33);
        QVERIFY(window->controlsTimer->isActive());
        QCOMPARE(window->controlsTimer->interval(), 100);
        QCOMPARE(window->startStopButton->text(), QString("Stop"));
        QVERIFY(!window->startAction->isEnabled());
        QVERIFY(window->stopAction->isEnabled());
        QVERIFY(window->speedSlider->isEnabled());
        QVERIFY(!window->gravityEdit->isEnabled());
        QVERIFY(!window->newBodyAction->isEnabled());
        QVERIFY(!window->storeCombo->isEnabled());
        QVERIFY(window->zoomInAction->isEnabled());
        // No event loop has run since the start, so no tick has either: starting by itself must
        // not mark the world.
        QVERIFY(!window->modified);

        window->stopAction->trigger();
        QVERIFY(!window->running);
        QVERIFY(!window->simTimer->isActive());
        QVERIFY(!window->controlsTimer->isActive());
        QCOMPARE(window->startStopButton->text(), QString("Start"));
        QVERIFY(window->startAction->isEnabled());
        QVERIFY(!window->stopAction->isEnabled());
        QVERIFY(window->gravityEdit->isEnabled());
    }

    // The test runs no event loop between the two clicks, so the mark comes from the switching and
    // not from a timer tick.
    void startStopButtonTogglesAndMarksModified()
    {
        window->startStopButton->click();
        QVERIFY(window->running);
        window->startStopButton->click();
        QVERIFY(!window->running);
        QVERIFY(!window->simTimer->isActive());
        QVERIFY(window->modified);
    }

    void runningWorldAdvancesOnItsTimer()
    {
        window->newBodyAction->trigger();
        window->startAction->trigger();
        QTRY_VERIFY(world()->elapsedTime > 0);
        // The panel's timer fires about once for every three ticks, so the field lags behind the
        // world. The macro evaluates both sides again on each try and waits for a moment when they
        // agree.
        QTRY_COMPARE(window->elapsedTimeEdit->text(), QString::number(world()->elapsedTime, 'g', 6));
        window->stopAction->trigger();
        const double stoppedAt = world()->elapsedTime;
        // 150 ms would hold four ticks of 33 ms, enough for a timer still going to show.
        QTest::qWait(150);
        QCOMPARE(world()->elapsedTime, stoppedAt);
    }

    void tickRunsSpeedUpdates_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<int>("updates");
        QTest::newRow("one") << 1.0 << 1;
        QTest::newRow("three") << 3.0 << 3;
        // The speed is the number of updates in one tick. A part of an update counts as a whole
        // one, so 2.5 gives 3, and zero or less gives none.
        QTest::newRow("fraction rounds up") << 2.5 << 3;
        QTest::newRow("zero") << 0.0 << 0;
        QTest::newRow("negative") << -2.0 << 0;
    }

    void tickRunsSpeedUpdates()
    {
        QFETCH(double, speed);
        QFETCH(int, updates);

        // The window's world is still empty, like this one, so the same number of updates must
        // bring both clocks to the same time.
        World reference;
        for (int i = 0; i < updates; ++i)
            reference.update();
        // Guards the comparison below: if update() left the clock at zero, it would hold for any
        // number of updates.
        QVERIFY(updates == 0 || reference.elapsedTime > 0);
        world()->simSpeed = speed;
        window->s_updateworld();
        QCOMPARE(world()->elapsedTime, reference.elapsedTime);
        // The tick marks the world even in the rows where the speed allows no update.
        QVERIFY(window->modified);
    }

    // Each row changes something the forces depend on, or replaces the bodies, while the clock
    // stands still. The accelerations must be worked out anew by the command itself, since no tick
    // comes to do it.
    void accelerationsAreThereBeforeTheClockRuns_data()
    {
        // The window is made by init() for each row, after this function has run, so a row takes
        // the window as an argument and cannot hold one.
        QTest::addColumn<Change>("change");
        const auto add = [](const char* name, Change change) {
            QTest::newRow(name) << change;
        };
        // Nothing to do here: the test opens the file before every change, so this row checks the
        // open alone.
        add("Open", [](MainWindow&) {});
        add("Restore", [](MainWindow& w) { w.s_restore(); });
        add("a mass typed", [](MainWindow& w) {
            // Entry 0 of the list stands for no body, so 1 is the first body and 2 the second.
            choose(w.bodyCombo, 1);
            typeInto(w.massEdit, "5000");
        });
        add("a position typed", [](MainWindow& w) {
            choose(w.bodyCombo, 2);
            typeInto(w.posXEdit, "3");
        });
        add("G typed", [](MainWindow& w) { typeInto(w.gravityEdit, "3"); });
        add("a body made", [](MainWindow& w) { w.newBodyAction->trigger(); });
        add("a body deleted", [](MainWindow& w) {
            choose(w.bodyCombo, 1);
            w.deleteBodyAction->trigger();
        });
        add("an edit undone", [](MainWindow& w) {
            typeInto(w.gravityEdit, "3");
            w.undoAction->trigger();
        });
    }

    void accelerationsAreThereBeforeTheClockRuns()
    {
        QFETCH(Change, change);
        // A star, three planets and a moon: every body pulled.
        QVERIFY(writeFile(path("star.txt"),
            "NAME Star\nMASS Star 100\n\nNAME A\nPOSITION_X A 5\nMASS A 0.1\n\nNAME B\nPOSITION_X B -8\n\n"
            "NAME C\nPOSITION_Y C 12\n\nNAME Moon\nPOSITION_X Moon 5.5\nMASS Moon 0.01\n"));
        QVERIFY(window->openWorldFile(path("star.txt")));
        change(*window);
        // What the view draws as the arrows is what the forces give now.
        std::vector<Vector> shown;
        // The values are copied out first, because getAllAccelerations writes its results into the
        // same bodies.
        for (ListNode* node = world()->bodies->getHead(); node; node = node->next)
            shown.push_back(bodyOf(node)->acceleration);
        world()->getAllAccelerations();
        std::size_t i = 0, pulled = 0;
        // The index and the list stay in step because no body is added or removed between the two
        // walks.
        for (ListNode* node = world()->bodies->getHead(); node; node = node->next, ++i) {
            const Vector a = bodyOf(node)->acceleration;
            pulled += a.magnitude() > 0;
            QCOMPARE(shown[i].x, a.x);
            QCOMPARE(shown[i].y, a.y);
        }
        // The file has five bodies, and the row that deletes one leaves four, hence the bound. It
        // also keeps the test from passing when all the accelerations are zero on both sides.
        QVERIFY(pulled >= 4);
    }

    void newAndDeleteBody()
    {
        window->newBodyButton->click();
        // The first id handed out is 100, and 0 stands for no selection.
        QCOMPARE(world()->selectedId, 100);
        QCOMPARE(world()->bodies->getElements(), 1);
        // One more than the number of bodies, for the entry that means none.
        QCOMPARE(window->bodyCombo->count(), 2);
        QCOMPARE(window->bodyCombo->currentText(), QString("New_Object"));
        QCOMPARE(window->nameEdit->text(), QString("New_Object"));
        QVERIFY(window->deleteBodyButton->isEnabled());
        QVERIFY(window->findSelectedAction->isEnabled());
        QVERIFY(window->modified);

        window->deleteBodyAction->trigger();
        QCOMPARE(world()->selectedId, 0);
        QCOMPARE(world()->bodies->getElements(), 0);
        QCOMPARE(window->bodyCombo->count(), 1);
        QVERIFY(window->nameEdit->text().isEmpty());
        QVERIFY(!window->nameEdit->isEnabled());
        QVERIFY(!window->deleteBodyAction->isEnabled());

        // Calls the slot directly, because trigger() does nothing on a disabled action. With no
        // body selected it must leave the world alone.
        window->s_deletebody();
        QCOMPARE(world()->bodies->getElements(), 0);
    }

    void camera_data()
    {
        // Pointers to members, not to actions: no window exists yet when the rows are made, and
        // each row gets another one.
        QTest::addColumn<QList<ActionMember>>("actions");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("size");

        using L = QList<ActionMember>;
        // The view starts at 0, 0 with size 20. A zoom step is a factor of 1.1 and a pan step a
        // hundredth of the view size: 0.2 at size 20, and 0.22 once zooming out has made it 22.
        QTest::newRow("zoom in") << L{&MainWindow::zoomInAction} << 0.0 << 0.0 << 20.0 / 1.1;
        QTest::newRow("zoom out") << L{&MainWindow::zoomOutAction} << 0.0 << 0.0 << 20.0 * 1.1;
        QTest::newRow("pan up") << L{&MainWindow::panUpAction} << 0.0 << 0.2 << 20.0;
        QTest::newRow("pan down") << L{&MainWindow::panDownAction} << 0.0 << -0.2 << 20.0;
        QTest::newRow("pan right") << L{&MainWindow::panRightAction} << 0.2 << 0.0 << 20.0;
        QTest::newRow("pan left after zoom out")
            << L{&MainWindow::zoomOutAction, &MainWindow::panLeftAction} << -0.22 << 0.0 << 22.0;
        QTest::newRow("find selected without one") << L{&MainWindow::findSelectedAction} << 0.0 << 0.0 << 20.0;
    }

    void camera()
    {
        QFETCH(QList<ActionMember>, actions);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, size);

        for (ActionMember action : actions)
            (window.get()->*action)->trigger();
        // QCOMPARE allows doubles a small relative difference, so products such as 20 * 1.1 need
        // not agree to the last bit.
        QCOMPARE(world()->viewX, x);
        QCOMPARE(world()->viewY, y);
        QCOMPARE(world()->viewSize, size);
        QCOMPARE(window->viewSizeEdit->text(), QString::number(size, 'g', 6));
        // Moving the camera is not a change to the document.
        QVERIFY(!window->modified);
    }

    void findCentreAndSelectedFrameTheWorld()
    {
        Body* a = world()->createBody();
        a->position = Vector(10, 0, 0);
        Body* b = world()->createBody();
        b->position = Vector(-10, 4, 0);
        world()->selectedId = a->id;
        // The bodies and the selection were set behind the panel's back. Without this refresh
        // findSelectedAction could still be disabled, and its trigger would do nothing.
        window->s_updatecontrols();

        window->findCenterAction->trigger();
        QCOMPARE(world()->viewX, world()->getCenterOfMass().x);
        QCOMPARE(world()->viewY, world()->getCenterOfMass().y);
        QCOMPARE(world()->viewSize, world()->getSize());

        // Spoils the size the first command set, so that the second has to set it again itself.
        world()->viewSize = 1;
        window->findSelectedAction->trigger();
        QCOMPARE(world()->viewX, 10.0);
        QCOMPARE(world()->viewY, 0.0);
        QCOMPARE(world()->viewSize, world()->getSize());
    }

    void trackingLocksTheCamera()
    {
        // The new body is also the selected one, so findSelectedAction is disabled below because
        // of the tracking and not for want of a selection.
        window->newBodyAction->trigger();
        // Takes down the mark the new body raised, so that the last check speaks of the tracking
        // alone.
        window->modified = false;
        for (int mode : {World::kTrackCenterOfMass, World::kTrackSelectedObject}) {
            choose(window->trackCombo, mode);
            QCOMPARE(world()->trackMode, mode);
            for (QLineEdit* edit : {window->viewSizeEdit, window->viewXEdit, window->viewYEdit,
                                    window->gridWidthEdit})
                QVERIFY(!edit->isEnabled());
            for (QAction* action : {window->zoomOutAction, window->zoomInAction, window->panLeftAction,
                                    window->panRightAction, window->panUpAction, window->panDownAction,
                                    window->findCenterAction, window->findSelectedAction})
                QVERIFY(!action->isEnabled());
            // Full screen does not move the view, so tracking leaves it enabled.
            QVERIFY(window->fullScreenAction->isEnabled());
        }
        choose(window->trackCombo, 0);
        QVERIFY(window->viewSizeEdit->isEnabled());
        QVERIFY(window->findSelectedAction->isEnabled());
        QVERIFY(!window->modified);
    }

    // These fields follow the rule of the camera commands: the value goes into the world, but the
    // mark stays down, unlike with the body and gravity fields.
    void viewFieldsStoreWithoutMarking()
    {
        typeInto(window->viewSizeEdit, "35");
        typeInto(window->viewXEdit, "-4.5");
        typeInto(window->viewYEdit, "2");
        typeInto(window->gridWidthEdit, "0.25");
        QCOMPARE(world()->viewSize, 35.0);
        QCOMPARE(world()->viewX, -4.5);
        QCOMPARE(world()->viewY, 2.0);
        QCOMPARE(world()->gridWidth, 0.25);
        QVERIFY(!window->modified);
    }

    void bodyFieldsEditTheSelection()
    {
        window->newBodyAction->trigger();
        Body* body = world()->getBody(world()->selectedId);
        window->modified = false;

        // Nine digits, three more than the field shows. Reading the shown text back would turn
        // 1234567.89 into 1234570.
        typeInto(window->posXEdit, "1234567.89");
        QCOMPARE(body->position.x, 1234567.89);
        QCOMPARE(window->posXEdit->text(), QString("1.23457e+06"));
        QVERIFY(window->modified);
        // Return on the shown text stores nothing: the value keeps its digits.
        QTest::keyClick(window->posXEdit, Qt::Key_Return);
        QCOMPARE(body->position.x, 1234567.89);

        typeInto(window->posYEdit, "-3");
        typeInto(window->velXEdit, "0.5");
        typeInto(window->velYEdit, "7e-3");
        typeInto(window->massEdit, "20");
        typeInto(window->radiusEdit, "2.5");
        QCOMPARE(body->position.y, -3.0);
        QCOMPARE(body->velocity.x, 0.5);
        QCOMPARE(body->velocity.y, 7e-3);
        QCOMPARE(body->mass, 20.0);
        QCOMPARE(body->radius, 2.5);

        // The field's validator refuses a negative mass: it stays, uncommitted.
        typeInto(window->massEdit, "-5");
        QCOMPARE(body->mass, 20.0);
        QCOMPARE(window->massEdit->text(), QString("-5"));

        // The space becomes an underscore in the body, the field and the list alike. A name is a
        // single word in the lines of a world file, such as MASS Star 100.
        typeInto(window->nameEdit, "Red giant");
        QCOMPARE(QString(body->name), QString("Red_giant"));
        QCOMPARE(window->nameEdit->text(), QString("Red_giant"));
        QCOMPARE(window->bodyCombo->currentText(), QString("Red_giant"));

        window->modified = false;
        // Choice 2 draws the vector without the trace. How a body is drawn does not mark the
        // world, though it belongs to the body.
        choose(window->drawOptionsCombo, 2);
        QVERIFY(!body->drawTrace);
        QVERIFY(body->drawVector);
        QVERIFY(!window->modified);

        typeInto(window->gravityEdit, "6.5");
        QCOMPARE(world()->gravityConstant, 6.5);
        QVERIFY(window->modified);
    }

    void bodyListSelects()
    {
        Body* first = addBody(0.0f);
        Body* second = addBody(0.0f);
        window->s_updatecontrols();
        QCOMPARE(window->bodyCombo->count(), 3);

        // Entry n selects the nth body by its id, and entry 0 sets the selection back to 0, which
        // also disables deleting.
        choose(window->bodyCombo, 2);
        QCOMPARE(world()->selectedId, second->id);
        choose(window->bodyCombo, 1);
        QCOMPARE(world()->selectedId, first->id);
        choose(window->bodyCombo, 0);
        QCOMPARE(world()->selectedId, 0);
        QVERIFY(!window->deleteBodyButton->isEnabled());

        // A selection whose body is gone shows as none.
        world()->selectedId = 999;
        window->s_updatecontrols();
        QCOMPARE(window->bodyCombo->currentIndex(), 0);
        QVERIFY(window->nameEdit->text().isEmpty());
    }

    // Selecting a body shows its colour on sliders of whole steps from 0 to 255, and the rounded
    // colour is written back. Here 0.3 * 255 is about 76.5, shown as 76, so the body's channels
    // become 76 / 255, about 0.298, and the world is marked.
    void showingAColourQuantisesIt()
    {
        Body* grey = addBody(0.3f);
        window->s_updatecontrols();
        // Being listed is not enough: a body that is not selected keeps its colour.
        QVERIFY(!window->modified);

        choose(window->bodyCombo, 1);
        QCOMPARE(window->redSlider->value(), 76);
        QCOMPARE(window->greenSlider->value(), 76);
        QCOMPARE(window->blueSlider->value(), 76);
        QCOMPARE(grey->colorR, static_cast<float>(76 / 255.0));
        QCOMPARE(grey->colorB, static_cast<float>(76 / 255.0));
        QVERIFY(window->modified);

        // Same slider values as before: nothing moves, nothing is marked.
        Body* twin = addBody(static_cast<float>(76 / 255.0));
        // Lists the twin while the grey body is still selected. The mark is then cleared, so only
        // the change of selection can raise it.
        window->s_updatecontrols();
        window->modified = false;
        world()->selectedId = twin->id;
        window->s_updatecontrols();
        QVERIFY(!window->modified);
    }

    // A position is kept in the body as a float fraction of 255. If that float fell just below v /
    // 255 and was cut to a whole number on the way back, the slider would slip to v - 1. Only some
    // values would do so, hence all 256 are tried.
    void everySliderPositionSurvivesTheRoundTrip()
    {
        window->newBodyAction->trigger();
        for (int v = 0; v <= 255; ++v) {
            window->greenSlider->setValue(v);
            QCOMPARE(window->greenSlider->value(), v);
        }
    }

    // The slider ends at 10. Showing a speed of 25 therefore changes the world as well: the speed
    // is brought down to 10 and the world is marked, by a mere refresh of the panel.
    void speedSliderFollowsAndClampsSimSpeed()
    {
        world()->simSpeed = 25;
        window->s_updatecontrols();
        QCOMPARE(window->speedSlider->value(), 10);
        QCOMPARE(world()->simSpeed, 10.0);
        QVERIFY(window->modified);

        window->startAction->trigger();
        // Clears the mark left by the clamping. No event loop runs before the check, so the new
        // mark comes from the slider and not from a tick.
        window->modified = false;
        window->speedSlider->setValue(4);
        QCOMPARE(world()->simSpeed, 4.0);
        QVERIFY(window->modified);
        window->stopAction->trigger();
    }

    void clearTracesEmptiesTheList()
    {
        window->newBodyAction->trigger();
        world()->getBody(world()->selectedId)->velocity = Vector(1, 0, 0);
        for (int i = 0; i < 3; ++i)
            window->s_updateworld();
        // Makes sure there is something to clear, or the last check would hold without the button
        // doing anything.
        QVERIFY(world()->traces->getElements() > 0);
        window->clearTracesButton->click();
        QCOMPARE(world()->traces->getElements(), 0);
    }

    void fullScreenTogglesBack()
    {
        window->fullScreenAction->trigger();
        QVERIFY(window->fullScreen);
        QVERIFY(window->windowState() & Qt::WindowFullScreen);
        window->fullScreenAction->trigger();
        QVERIFY(!window->fullScreen);
        // Leaving full screen maximises the window. The states are tested bit by bit because
        // windowState() is a set of flags that can hold others too.
        QVERIFY(window->windowState() & Qt::WindowMaximized);
        QVERIFY(!(window->windowState() & Qt::WindowFullScreen));
    }

    void newDocumentResetsEverything()
    {
        window->newBodyAction->trigger();
        typeInto(window->gravityEdit, "3");
        // Left running on purpose: a new document must also stop the clock.
        window->startAction->trigger();
        World* before = world();

        window->s_new();
        // The World object is emptied in place and not replaced, so a pointer taken before s_new
        // still points to the current world.
        QCOMPARE(world(), before);
        QVERIFY(!window->running);
        QVERIFY(!window->simTimer->isActive());
        QVERIFY(!window->modified);
        QCOMPARE(world()->bodies->getElements(), 0);
        QCOMPARE(world()->gravityConstant, 1.0);
        // The ids start over too, so the first body of the new document is 100 again.
        QCOMPARE(world()->nextId, 100);
        QCOMPARE(window->bodyCombo->count(), 1);
        QCOMPARE(window->storeCombo->count(), 0);
        QCOMPARE(window->gravityEdit->text(), QString("1"));
    }

    void aboutBoxNamesTheProjectVersion()
    {
        // The box is modal: it is read and closed from inside its own event loop.
        QString title, text;
        QMessageBox::StandardButtons buttons;
        // Queued before the trigger, which does not return until the box is closed. The locals
        // captured by reference outlive that call.
        QTimer::singleShot(0, window.get(), [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // With no message box up, the strings stay empty and the title check below fails.
            if (!box)
                return;
            // Everything is copied out before accept() lets the box close.
            title = box->windowTitle();
            text = box->text();
            buttons = box->standardButtons();
            box->accept();
        });
        window->aboutAction->trigger();
        QCOMPARE(title, QString("About Orbitelle"));
        // The expected version comes from the build's own macro, so a new version number needs no
        // change here.
        QVERIFY2(text.startsWith(QString("Version %1 by ").arg(ORBITELLE_PROJECT_VERSION)), qPrintable(text));
        QCOMPARE(text.count("<p>"), 2);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
};

QTEST_MAIN(MainWindowCommandsTest)
#include "MainWindowCommandsTest.moc"
