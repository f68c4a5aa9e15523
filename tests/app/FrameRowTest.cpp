// The View dock's Frame row in the main window: the Trojans example opens
// turning with its giant, a moving frame turns tracking off and disables its
// row with a word why, and the row's tooltip says when the view draws as
// fixed all the same.
#include "AnsweredWindow.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <QComboBox>
#include <QTest>

class FrameRowTest : public WindowTest<AnsweredWindow> {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        keepSettingsInFolder();
        openWindow();
    }
    void cleanupTestCase() { window.reset(); }

    void trojansOpenTurningWithTheGiant()
    {
        QVERIFY(window->openWorldFile(ORBITELLE_TROJANS));
        QCOMPARE(world()->frame, Frame::Rotating);
        QCOMPARE(window->frameCombo->currentIndex(), 2);
        QCOMPARE(window->frameCombo->currentText(), QString("Rotating with selected body"));
        QCOMPARE(QString(world()->getBody(world()->selectedId)->name), QString("Giant"));
        view()->repaint();
        QVERIFY(view()->frame.moving());
        QVERIFY(view()->lagrangeMarks.shown());
        QVERIFY(!window->trackCombo->isEnabled());
        QVERIFY(window->trackCombo->toolTip().contains("fixed frame"));
    }

    void aMovingFrameTurnsTrackingOff()
    {
        choose(window->frameCombo, 0);
        QCOMPARE(world()->frame, Frame::Fixed);
        QVERIFY(window->trackCombo->isEnabled());
        QVERIFY(window->trackCombo->toolTip().isEmpty());
        choose(window->trackCombo, World::kTrackCenterOfMass);
        QCOMPARE(world()->trackMode, World::kTrackCenterOfMass);
        choose(window->frameCombo, 1);
        QCOMPARE(world()->frame, Frame::Centred);
        QCOMPARE(world()->trackMode, World::kTrackFixedPoint);
        QCOMPARE(window->trackCombo->currentIndex(), 0);
        QVERIFY(!window->trackCombo->isEnabled());
        // A view setting, as the tracking is: nothing to save for it.
        QVERIFY(!window->modified);
    }

    void theRowSaysWhyItDrawsAsFixed()
    {
        choose(window->frameCombo, 2);
        world()->selectedId = 0;
        window->s_updatecontrols();
        QVERIFY(window->frameCombo->toolTip().contains("no body is selected"));
        // A body alone in the world has no primary to turn with.
        window->s_new();
        choose(window->frameCombo, 2);
        world()->selectedId = world()->createBody()->id;
        window->s_updatecontrols();
        QVERIFY(window->frameCombo->toolTip().contains("no body pulls the selected one"));
        view()->repaint();
        QVERIFY(!view()->frame.moving());
        choose(window->frameCombo, 1);
        QVERIFY(!window->frameCombo->toolTip().contains("Drawn as Fixed"));
    }
};

QTEST_MAIN(FrameRowTest)
#include "FrameRowTest.moc"
