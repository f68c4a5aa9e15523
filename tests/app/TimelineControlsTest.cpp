// The timeline in the window: the Controls dock's "Timeline" slider follows a
// run and, dragged while stopped, brings back each moment it passes, the
// view drawing it as the run drew it; the drag is one step of the Edit menu;
// Alt+Left and Alt+Right step one update while a field keeps its own keys.
// The timeline's own rules are tested against the document (tests/document)
// and the core.

#include "GLWidget.h"
#include "Settings.h"
#include "SunMoonAndPebbles.h"
#include "TestSupport.h"
#include "Timeline.h"
#include "TimelineControls.h"
#include "WindowTest.h"
#include "World.h"
#include "WorldDocument.h"
#include "WorldText.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QFormLayout>
#include <QSettings>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QUndoStack>

#include <string>
#include <vector>

namespace {

/// The world as the file and the trace lines show it.
struct Moment {
    std::string text;
    int tracePieces;
    double elapsedTime;

    explicit Moment(const World& world)
        : text(worldText(world)), tracePieces(world.traces->getElements()), elapsedTime(world.elapsedTime)
    {
    }
    bool operator==(const Moment& o) const
    {
        return text == o.text && tracePieces == o.tracePieces && elapsedTime == o.elapsedTime;
    }
};

/// Where a slider's handle is for `value`, in the slider's own pixels.
QPoint handleAt(QSlider* slider, int value)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = value;
    option.sliderValue = value;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}

} // namespace

class TimelineControlsTest : public WindowTest<> {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        openWindow();
        const QString fixture = path("fixture.orbitelle");
        QVERIFY(writeFile(fixture, QByteArray::fromStdString(sunMoonAndPebblesText())));
        QVERIFY(window->openWorldFile(fixture));
        slider = window->timelineControls->slider();
    }

    void cleanup() { window.reset(); }

    void theSliderSitsUnderTheElapsedTime()
    {
        const auto* form = qobject_cast<QFormLayout*>(window->elapsedTimeEdit->parentWidget()->layout());
        QVERIFY(form);
        const auto* label = qobject_cast<QLabel*>(form->itemAt(1, QFormLayout::LabelRole)->widget());
        QVERIFY(label);
        QCOMPARE(label->text(), QString("Timeline"));
        QVERIFY(form->itemAt(1, QFormLayout::FieldRole)->widget()->isAncestorOf(slider));
        QCOMPARE(slider->accessibleName(), QString("Timeline"));
        // Nothing recorded yet: nothing to move along.
        QVERIFY(!slider->isEnabled());
        QVERIFY(!window->stepBackAction->isEnabled());
        QVERIFY(window->stepForwardAction->isEnabled());
    }

    void aDragBringsBackWhatTheRunShowedAndIsOneStep()
    {
        std::vector<Moment> seen{Moment(*world())};
        std::vector<QImage> frames{view()->grabFramebuffer()};
        const QRect sliderPlace = slider->geometry();
        window->startAction->trigger();
        for (int i = 0; i < 40; ++i) {
            window->s_updateworld();
            seen.emplace_back(*world());
            frames.push_back(view()->grabFramebuffer());
            // While running the slider follows the run and takes no moves.
            QCOMPARE(slider->value(), i + 1);
            QCOMPARE(slider->maximum(), i + 1);
            QVERIFY(!slider->isEnabled());
            QVERIFY(!window->stepBackAction->isEnabled());
        }
        window->stopAction->trigger();
        QVERIFY(slider->isEnabled());
        const int steps = window->document->history()->count();

        // Dragged with the mouse from the end to about a third of the way.
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, handleAt(slider, 40));
        for (int value : {35, 30, 20, 13})
            QTest::mouseMove(slider, handleAt(slider, value));
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, handleAt(slider, 13));
        const long long moment = window->document->timeline().moment();
        QVERIFY2(moment > 5 && moment < 20, qPrintable(QString::number(moment)));
        QCOMPARE(slider->value(), int(moment));
        QVERIFY(Moment(*world()) == seen[std::size_t(moment)]);
        QCOMPARE(frames[std::size_t(moment)], view()->grabFramebuffer());
        const QString time = QString::number(world()->elapsedTime, 'g', 6);
        QCOMPARE(window->timelineControls->timeLabel()->text(), time);
        QCOMPARE(window->elapsedTimeEdit->text(), time);
        // A longer time beside it would move the slider's groove under the mouse.
        QCoreApplication::processEvents();
        QCOMPARE(slider->geometry(), sliderPlace);

        QCOMPARE(window->document->history()->count(), steps + 1);
        QCOMPARE(window->undoAction->text(), "&Undo Go to time " + time);
        window->undoAction->trigger();
        QVERIFY(Moment(*world()) == seen[40]);
        QCOMPARE(slider->value(), 40);
        QCOMPARE(frames[40], view()->grabFramebuffer());
    }

    void altArrowsStepWhileAFieldKeepsItsKeys()
    {
        window->startAction->trigger();
        for (int i = 0; i < 10; ++i)
            window->s_updateworld();
        window->stopAction->trigger();
        const Moment atEnd(*world());

        QLineEdit* field = window->gravityEdit;
        field->setFocus();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(QApplication::focusWidget(), field);
        const QString text = field->text();

        for (int i = 0; i < 3; ++i)
            QTest::keyClick(field, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(window->document->timeline().moment(), 7LL);
        QCOMPARE(slider->value(), 7);
        QTest::keyClick(field, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(window->document->timeline().moment(), 8LL);
        QCOMPARE(field->text(), text);
        QCOMPARE(QApplication::focusWidget(), field);

        // At the last moment a step forward makes a new one.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(field, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(window->document->timeline().last(), 11LL);
        QCOMPARE(slider->maximum(), 11);
        QVERIFY(!(Moment(*world()) == atEnd));
        QCOMPARE(window->undoAction->text(),
                 "&Undo Go to time " + QString::number(world()->elapsedTime, 'g', 6));

        // Back at the first moment there is nothing to step back to.
        QVERIFY(window->document->goTo(0));
        QVERIFY(!window->stepBackAction->isEnabled());
    }

    void theBudgetIsASetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<long long>("megabytes");
        QTest::newRow("none") << QString() << 256LL;
        QTest::newRow("64") << "64" << 64LL;
        QTest::newRow("too small") << "0" << 16LL;
        QTest::newRow("negative") << "-3" << 16LL;
        QTest::newRow("too large") << "99999999999999999" << 65536LL;
        QTest::newRow("not a number") << "lots" << 256LL;
    }

    void theBudgetIsASetting()
    {
        QFETCH(QString, stored);
        QFETCH(long long, megabytes);
        const QString file = path("settings.ini");
        QFile::remove(file);
        keepSettingsIn(file);
        if (!stored.isNull())
            openSettings()->setValue("timeline/budgetMegabytes", stored);
        window = std::make_unique<MainWindow>();
        QCOMPARE(window->document->timeline().budget(), std::size_t(megabytes) << 20);
    }

private:
    QSlider* slider = nullptr;
};

QTEST_MAIN(TimelineControlsTest)
#include "TimelineControlsTest.moc"
