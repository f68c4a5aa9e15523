// Snapshots in the window: the time labels in the list, two stores within one
// second, restoring with an empty list, and a restore stopping the clock. What
// a restore resets is the document's, tested without a window (tests/document).

#include "AnsweredWindow.h"
#include "GLFormat.h"
#include "WindowTest.h"
#include "World.h"
#include "WorldText.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTime>
#include <QtTest>

#include <memory>

// Stores and restores worlds through the window's buttons, actions and slots, then checks the
// world, the list of labels and the running state. A store adds a label to storeCombo and keeps
// the world's text in snapshots under that label; a restore brings back the text of the selected
// label. As the label is the key, the list can have more entries than there are snapshots. Each
// test starts with a new window and so with nothing stored.
class SnapshotsTest : public WindowTest<AnsweredWindow> {
    Q_OBJECT

private slots:
    void init() { window = std::make_unique<AnsweredWindow>(); }
    void cleanup() { window.reset(); }

    void storeAddsTheTimeOfDayAndSelectsIt()
    {
        world()->createBody("Sun");
        // The time is taken before and after the click, since a second may end in between; the
        // label must match one of the two.
        const QString earliest = QTime::currentTime().toString("hh:mm:ss AP");
        window->storeButton->click();
        const QString latest = QTime::currentTime().toString("hh:mm:ss AP");
        QCOMPARE(window->storeCombo->count(), 1);
        const QString label = window->storeCombo->currentText();
        QVERIFY2(label == earliest || label == latest, qPrintable(label));
        // Hours run from 01 to 12 with a leading zero, so midnight reads 12 and not 00.
        QVERIFY2(QRegularExpression("^(0[1-9]|1[0-2]):[0-5]\\d:[0-5]\\d (AM|PM)$").match(label).hasMatch(),
            qPrintable(label));
        // A missing label would give an empty string here and fail the comparison.
        QCOMPARE(window->snapshots.value(label).toStdString(), worldText(*world()));
        QVERIFY(!window->modified);
    }

    void twoStoresInOneSecondShareTheLaterWorld()
    {
        // Retried when a second ends between the two stores.
        for (int attempt = 0; attempt < 5; ++attempt) {
            // Empties the list, so that a repeated attempt again ends with two entries.
            window->s_new();
            world()->gravityConstant = 2;
            window->s_store();
            world()->gravityConstant = 3;
            window->s_store();
            if (window->storeCombo->itemText(0) == window->storeCombo->itemText(1))
                break;
        }
        QCOMPARE(window->storeCombo->count(), 2);
        QCOMPARE(window->storeCombo->itemText(0), window->storeCombo->itemText(1));
        // Of two equal labels the first is selected, although the second was added last.
        QCOMPARE(window->storeCombo->currentIndex(), 0);
        // The second store replaced the text of the first, so both entries lead to the world with
        // constant 3.
        QCOMPARE(window->snapshots.size(), 1);
        for (int entry : {0, 1}) {
            window->storeCombo->setCurrentIndex(entry);
            // Neither store held 9, so a 3 afterwards can only come from the restore, for each
            // entry in turn.
            world()->gravityConstant = 9;
            window->s_restore();
            QCOMPARE(world()->gravityConstant, 3.0);
        }
    }

    void restoreWithAnEmptyListGivesAnEmptyWorld()
    {
        world()->createBody("Sun");
        world()->gravityConstant = 4;
        // Set so that a question would be due if restoring asked one; the flag must also still be
        // set afterwards.
        window->modified = true;
        window->restoreAction->trigger();
        QVERIFY(window->questions.isEmpty());
        QCOMPARE(worldText(*world()), worldText(World()));
        QVERIFY(window->modified);
    }

    void restoreStopsTheClock()
    {
        Body* moon = world()->createBody("Moon");
        // A moving body makes a tick show up in the world's text, as its position would change.
        moon->velocity = Vector(1, 0, 0);
        window->s_store();
        const std::string stored = worldText(*world());
        window->s_start();

        // The slot itself does not look at the running state.
        window->s_restore();
        QVERIFY(!window->running);
        // The flag and the timer are checked separately, since one could stay on without the
        // other.
        QVERIFY(!window->simTimer->isActive());
        QCOMPARE(worldText(*world()), stored);
        QCOMPARE(window->startStopButton->text(), QString("Start"));
    }

    void choosingAnEntryRestoresNothing()
    {
        world()->gravityConstant = 2;
        window->s_store();
        // Waits longer than a second so that the labels differ; with equal ones the second store
        // would replace the first.
        QTest::qWait(1100);
        world()->gravityConstant = 3;
        window->s_store();
        QCOMPARE(window->storeCombo->currentIndex(), 1);
        window->storeCombo->setCurrentIndex(0);
        // Qt emits activated only when the user picks an entry, not for setCurrentIndex, so the
        // signal is sent by hand.
        emit window->storeCombo->activated(0);
        // The world still has the later value although the earlier entry is selected; the restore
        // below then gives 2.
        QCOMPARE(world()->gravityConstant, 3.0);
        window->s_restore();
        QCOMPARE(world()->gravityConstant, 2.0);
    }

    void theListShowsWholeLabels()
    {
        // Laid out as the user first sees it: the docks built with an empty list.
        window->resize(1280, 800);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QComboBox* list = window->storeCombo;
        // The labels go straight into the list, without a store, so the result does not depend on
        // the time of day.
        for (const QString label : {"08:39:01 PM", "12:00:00 AM", "10:58:48 PM"}) {
            list->addItem(label);
            list->setCurrentIndex(list->count() - 1);
            QStyleOptionComboBox option;
            // Copies the list's size, font and state, from which the style works out its parts.
            option.initFrom(list);
            option.currentText = label;
            // The room left for the text once the style has taken off the frame and the arrow.
            const QRect text = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                             QStyle::SC_ComboBoxEditField, list);
            QVERIFY2(text.width() >= list->fontMetrics().horizontalAdvance(label),
                qPrintable(QString("%1 px for %2 px of %3").arg(text.width())
                               .arg(list->fontMetrics().horizontalAdvance(label)).arg(label)));
        }
    }
};

QTEST_MAIN(SnapshotsTest)
#include "SnapshotsTest.moc"
