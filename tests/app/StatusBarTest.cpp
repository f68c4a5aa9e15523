// The window explains itself: the status bar with the clock's time, step and
// rates and the warning when a close pair holds time nearly still; read-only
// fields that look it; Help > Mouse and keys.

#include "ClockStatus.h"
#include "GLFormat.h"
#include "MainWindow.h"
#include "StatusClock.h"
#include "TestSupport.h"
#include "WindowTest.h"
#include "World.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <functional>
#include <memory>

/// Replaces the window's world; `file` is a world file to open.
using Replace = std::function<void(MainWindow&, const QString& file)>;
// Lets a Replace travel in a QVariant, which the data table's column and QFETCH need for a type of
// our own.
Q_DECLARE_METATYPE(Replace)

class StatusBarTest : public WindowTest<> {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so every row gets a fresh window. The
    // window has to be on screen because isVisible() is false for a child of a hidden window, and
    // the tests below check labels that way.
    void init()
    {
        window = std::make_unique<MainWindow>();
        window->resize(900, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    void stallNeedsATinyStepForMoreThanASecond_data();
    void stallNeedsATinyStepForMoreThanASecond();
    void ratesOverTheLastLook();
    void timeAndStepFollowTheClock();
    void theStepStartsAfreshWithAnotherWorld_data();
    void theStepStartsAfreshWithAnotherWorld();
    void aClosePassIsNamed();
    void readOnlyFieldsLookReadOnly();
    void mouseAndKeysListsTheShortcuts();
};

void StatusBarTest::stallNeedsATinyStepForMoreThanASecond_data()
{
    QTest::addColumn<QList<double>>("steps"); // one look every 500 ms from 500 ms on
    QTest::addColumn<bool>("stalled");
    const double tiny = 1e-9; // the view's step is 0.2 below: a millionth is 2e-7
    QTest::newRow("steady") << QList<double>{0.1, 0.1, 0.1, 0.1} << false;
    // The looks fall at 500, 1000, 1500 and 2000 ms. The tiny steps span 1000 to 2000 ms, exactly
    // one second, which is not yet more than one.
    QTest::newRow("tiny for one second only") << QList<double>{0.1, tiny, tiny, tiny} << false;
    // Tiny from the look at 500 ms to the one at 2000 ms: 1500 ms, past the limit.
    QTest::newRow("tiny for a second and a half") << QList<double>{tiny, tiny, tiny, tiny} << true;
    // The same stall, ended by a single normal step at 2500 ms.
    QTest::newRow("recovered") << QList<double>{tiny, tiny, tiny, tiny, 0.1} << false;
    // As long as the stalled row, but 3e-7 is 1.5 millionths of 0.2, so the length of time alone
    // must not count.
    QTest::newRow("just above a millionth") << QList<double>{3e-7, 3e-7, 3e-7, 3e-7} << false;
}

void StatusBarTest::stallNeedsATinyStepForMoreThanASecond()
{
    QFETCH(QList<double>, steps);
    QFETCH(bool, stalled);
    ClockStatus status;
    status.start(0, 0, 0);
    qint64 ms = 0;
    for (double step : steps)
        status.look(ms += 500, 0, 0, step, 0.2);
    QCOMPARE(status.stalled(), stalled);
}

void StatusBarTest::ratesOverTheLastLook()
{
    ClockStatus status;
    status.start(1000, 40, 7);
    // 500 ms after the start: (55 - 40) / 0.5 s and (22 - 7) / 0.5 s are both 30. The starting
    // counts are not zero, so a rate taken from the totals would fail.
    status.look(1500, 55, 22, 0.1, 0.2);
    QCOMPARE(status.updatesPerSecond(), 30.0);
    QCOMPARE(status.framesPerSecond(), 30.0);
    // No time passed: the rates stay, nothing divides by zero.
    status.look(1500, 90, 90, 0.1, 0.2);
    QCOMPARE(status.updatesPerSecond(), 30.0);
}

void StatusBarTest::timeAndStepFollowTheClock()
{
    World* world = window->world;
    world->createBody("Sun")->mass = 10;
    Body* planet = world->createBody("Planet");
    planet->position = Vector(5, 0, 0);
    planet->velocity = Vector(0, 1.4, 0);
    // Ticks are called by hand with the clock stopped, so the world stands still while its values
    // are compared with the labels.
    for (int i = 0; i < 3; ++i)
        window->s_updateworld();
    window->s_updatecontrols();
    QCOMPARE(window->statusClock->timeLabel->text(), "Time " + QString::number(world->elapsedTime, 'g', 6));
    QCOMPARE(window->statusClock->stepLabel->text(), "Step length " + QString::number(world->advancedTime, 'g', 6));
    QVERIFY(window->statusClock->timeLabel->isVisible());
    QVERIFY(!window->statusClock->updatesRateLabel->isVisible());

    // From here the real clock runs, so what depends on it is awaited with QTRY; after s_stop()
    // the labels must be hidden at once.
    window->s_start();
    QTRY_VERIFY(window->statusClock->updatesRateLabel->isVisible());
    QVERIFY(window->statusClock->framesRateLabel->isVisible());
    QTRY_VERIFY(window->statusClock->updatesRateLabel->text() != "0 updates/s");
    QVERIFY(window->statusClock->updatesRateLabel->text().endsWith(" updates/s"));
    QVERIFY(!window->statusClock->stallLabel->isVisible());
    window->s_stop();
    QVERIFY(!window->statusClock->updatesRateLabel->isVisible());
    QVERIFY(!window->statusClock->framesRateLabel->isVisible());
}

void StatusBarTest::theStepStartsAfreshWithAnotherWorld_data()
{
    QTest::addColumn<Replace>("replace");
    QTest::newRow("Open") << Replace([](MainWindow& w, const QString& file) { QVERIFY(w.openWorldFile(file)); });
    QTest::newRow("New") << Replace([](MainWindow& w, const QString&) { w.s_new(); });
    // Opening a file stores the world as opened, which gives Restore something to go back to.
    QTest::newRow("Restore") << Replace([](MainWindow& w, const QString&) { w.s_restore(); });
}

void StatusBarTest::theStepStartsAfreshWithAnotherWorld()
{
    QFETCH(Replace, replace);
    const QByteArray pair = "NAME Sun\nMASS Sun 10\n\nNAME Planet\nPOSITION_X Planet 5\nVELOCITY_Y Planet 1.4\n";
    QVERIFY(writeFile(path("pair.txt"), pair));
    QVERIFY(window->openWorldFile(path("pair.txt")));
    window->s_updateworld();
    window->s_updatecontrols();
    // The label must have left zero first, or the check after the replacement would pass with
    // nothing reset.
    QVERIFY(window->statusClock->stepLabel->text() != "Step length 0");
    // No s_updatecontrols() follows: replacing the world has to refresh the labels by itself.
    replace(*window, path("pair.txt"));
    QCOMPARE(window->statusClock->stepLabel->text(), QString("Step length 0"));
    QCOMPARE(window->statusClock->timeLabel->text(), QString("Time 0"));
}

void StatusBarTest::aClosePassIsNamed()
{
    // Two small bodies passing 1e-5 apart: the step falls to about 1e-14.
    World* world = window->world;
    Body* a = world->createBody("Pebble");
    Body* b = world->createBody("Grain");
    // The radii add up to 2e-6, a fifth of the 1e-5 between the centres, so the bodies start close
    // but not touching.
    for (Body* body : {a, b})
        body->radius = 1e-6;
    b->position = Vector(1e-5, 0, 0);
    a->velocity = Vector(0, 1e-3, 0);
    window->s_start();
    // The warning needs more than a second of tiny steps, so the wait has to be well above that.
    QTRY_VERIFY_WITH_TIMEOUT(window->statusClock->stallLabel->isVisible(), 5000);
    const QString text = window->statusClock->stallLabel->text();
    // The starting distance can be expected here: at steps of 1e-14 even a million updates add
    // only 1e-8 of time, in which a speed of 1e-3 covers 1e-11.
    QVERIFY2(text.startsWith("Time almost stands still: Pebble and Grain are 1e-05 apart"), qPrintable(text));
    window->s_stop();
    QVERIFY(!window->statusClock->stallLabel->isVisible());
}

void StatusBarTest::readOnlyFieldsLookReadOnly()
{
    for (QLineEdit* edit : {window->energyEdit, window->elapsedTimeEdit}) {
        QVERIFY(edit->isReadOnly());
        QCOMPARE(edit->palette().color(QPalette::Base), edit->palette().color(QPalette::Window));
    }
    // The counterpart: an editable field must differ, or a palette with equal Base and Window
    // colours would pass the loop above.
    QVERIFY(window->gravityEdit->palette().color(QPalette::Base) !=
            window->gravityEdit->palette().color(QPalette::Window));
}

void StatusBarTest::mouseAndKeysListsTheShortcuts()
{
    QCOMPARE(window->mouseAndKeysAction->text(), QString("Mouse and keys"));
    window->mouseAndKeysAction->trigger();
    QDialog* shown = window->mouseAndKeysWindow;
    QVERIFY(shown && shown->isVisible());
    QCOMPARE(shown->windowTitle(), QString("Mouse and keys"));
    QString text;
    // The texts are joined because the test does not care which label holds which entry.
    for (const QLabel* label : shown->findChildren<QLabel*>())
        text += label->text();
    // The menu paths are matched with "&gt;" since the labels' text is markup, in which ">" is
    // escaped.
    for (const char* expected : {"Shift + drag", "Wheel", "within 6 pixels", "Right click", "Ctrl+O", "File &gt; Open", "Ctrl+Shift+Return",
                                 "Simulation &gt; Stop", "Camera &gt; Zoom In"})
        QVERIFY2(text.contains(expected), expected);
    // Asked again: the same window, not a second one.
    window->mouseAndKeysAction->trigger();
    QCOMPARE(window->findChildren<QDialog*>().size(), 1);
}

QTEST_MAIN(StatusBarTest)
#include "StatusBarTest.moc"
