// The View dock's labels switch: every name, the selected body's, or none, in
// the picture the view draws, and remembered across runs in the test's own
// settings file.

#include "GLFormat.h"
#include "GLWidget.h"
#include "MainWindow.h"
#include "Settings.h"
#include "TestSupport.h"
#include "WindowTest.h"
#include "World.h"

#include <QComboBox>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class LabelsSwitchTest : public WindowTest<> {
    Q_OBJECT

private:
    int first = 0, second = 0;

    void open()
    {
        window = std::make_unique<MainWindow>();
        window->resize(1000, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    /// Two bodies of radius 0 side by side, each with a long name.
    void makeScene()
    {
        World* w = window->world;
        w->viewX = 0;
        w->viewY = 0;
        w->viewSize = 10;
        w->gridWidth = 100;
        for (double x : {-3.0, 2.0}) {
            Body* body = w->createBody(x < 0 ? "WWWWWWWWWW" : "MMMMMMMMMM");
            body->position = Vector(x, 0, 0);
            body->radius = 0;
            (x < 0 ? first : second) = body->id;
        }
    }

    /// Dark pixels where the body at world x writes its name: right of and
    /// above its centre.
    int darkPixelsOfLabelAt(const QImage& image, double x)
    {
        const GLWidget* view = window->glWidget;
        const double perUnit = image.height() / window->world->viewSize;
        const int cx = static_cast<int>(image.width() / 2.0 + x * perUnit);
        const int cy = image.height() / 2;
        const int ratio = qRound(view->devicePixelRatioF());
        int dark = 0;
        for (int py = cy - 14 * ratio; py < cy - 2 * ratio; ++py)
            for (int px = cx + 4 * ratio; px < cx + 60 * ratio; ++px)
                if (qGray(image.pixel(px, py)) < 100)
                    ++dark;
        return dark;
    }

    /// The box of dark pixels right of and above the body at world x: its label.
    QRect labelBoxAt(const QImage& image, double x)
    {
        const double perUnit = image.height() / window->world->viewSize;
        const int cx = static_cast<int>(image.width() / 2.0 + x * perUnit);
        const int cy = image.height() / 2;
        const int ratio = qRound(window->glWidget->devicePixelRatioF());
        QRect box;
        for (int py = cy - 40 * ratio; py < cy; ++py)
            for (int px = cx + 4 * ratio; px < std::min(cx + 170 * ratio, image.width()); ++px)
                if (qGray(image.pixel(px, py)) < 100)
                    box |= QRect(px, py, 1, 1);
        return box;
    }

private slots:
    void initTestCase() { keepSettingsInFolder(); }
    void cleanup() { window.reset(); }

    void eachChoiceShowsItsLabels_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("firstShown"); // the first body is the selected one
        QTest::addColumn<bool>("secondShown");
        QTest::newRow("all bodies") << 0 << true << true;
        QTest::newRow("selected body only") << 1 << true << false;
        QTest::newRow("none") << 2 << false << false;
    }
    void eachChoiceShowsItsLabels()
    {
        QFETCH(int, choice);
        QFETCH(bool, firstShown);
        QFETCH(bool, secondShown);
        open();
        makeScene();
        window->world->selectedId = first;
        QCOMPARE(window->labelsCombo->count(), 3);
        window->labelsCombo->setCurrentIndex(choice);
        emit window->labelsCombo->activated(choice);
        const QImage image = window->glWidget->grabFramebuffer();
        QCOMPARE(darkPixelsOfLabelAt(image, -3) > 20, firstShown);
        QCOMPARE(darkPixelsOfLabelAt(image, 2) > 20, secondShown);
    }

    void labelsKeepTheirSizeOnAScaledScreen()
    {
        // Ten capitals of the 12-pixel face: about 9 by 100 pixels of the
        // screen at any scale, so twice as many device pixels at scale 2.
        open();
        makeScene();
        window->labelsCombo->setCurrentIndex(0);
        emit window->labelsCombo->activated(0);
        const QRect box = labelBoxAt(window->glWidget->grabFramebuffer(), 2);
        const double ratio = window->glWidget->devicePixelRatioF();
        QVERIFY2(box.height() >= 7 * ratio && box.height() <= 14 * ratio, qPrintable(QString::number(box.height())));
        QVERIFY2(box.width() >= 70 * ratio && box.width() <= 150 * ratio, qPrintable(QString::number(box.width())));
    }

    void rememberedAcrossRuns()
    {
        QFile::remove(settingsPath());
        open();
        QCOMPARE(window->labelsCombo->currentIndex(), 0);
        window->labelsCombo->setCurrentIndex(2);
        emit window->labelsCombo->activated(2);
        open();
        QCOMPARE(window->labelsCombo->currentIndex(), 2);
        QCOMPARE(window->glWidget->labels, BodyStyle::Labels::None);
    }

    void garbageMeansAllLabels_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("out of range") << QByteArray("[General]\nlabels=7\n");
        QTest::newRow("negative") << QByteArray("[General]\nlabels=-1\n");
        QTest::newRow("not a number") << QByteArray("[General]\nlabels=lots\n");
        QTest::newRow("binary junk") << QByteArray("\xff\xfe\x00\x01[labels\n=", 12);
    }
    void garbageMeansAllLabels()
    {
        QFETCH(QByteArray, content);
        QVERIFY(writeFile(settingsPath(), content));
        open();
        QCOMPARE(window->labelsCombo->currentIndex(), 0);
        QCOMPARE(window->glWidget->labels, BodyStyle::Labels::All);
    }
};

QTEST_MAIN(LabelsSwitchTest)
#include "LabelsSwitchTest.moc"
