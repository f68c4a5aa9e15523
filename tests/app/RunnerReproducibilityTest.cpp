// The headless runner and the window advance a world alike: N updates of
// orbitelle-run give, bit for bit, the world that N ticks of the window's
// clock at speed factor 1 give from the same file, merges included: on a
// world made here and on the shipped collapsing cloud.
//
// The window's view writes into the World at every frame: it raises the grid
// width to its floor, and a tracking camera (TRACK 1, or 2 with a selection)
// sets the view size, which bounds the next time step. The runner makes the
// same frame between its updates. With a fixed camera and a grid at or above
// its floor the frames change nothing, so the real clock, whose frames fall
// wherever they fall, must agree to the bit; with a tracking camera the
// window is driven frame, tick, frame, ..., as its timers run when the machine
// keeps up.
#include "GLFormat.h"
#include "GLWidget.h"
#include "GuiTest.h"
#include "MainWindow.h"
#include "World.h"
#include "WorldText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstring>

namespace {

// Enough updates for some twenty bodies to merge in either world.
constexpr int kTicks = 60;

} // namespace

class RunnerReproducibilityTest : public GuiTest {
    Q_OBJECT

private:
    QTemporaryDir dir;

    // A world whose bodies merge, with SIMSPEED 1 (one update per tick) and
    // the given TRACK: `source` is the text of a world file.
    QString worldFile(QString text, const QString& name, int track)
    {
        text.replace(QRegularExpression("(?m)^SIMSPEED .*$"), "SIMSPEED 1");
        text.replace(QRegularExpression("(?m)^TRACK .*$"), QString("TRACK %1").arg(track));
        const QByteArray bytes = text.toUtf8();
        const QString path = dir.filePath(QString("%1-track%2.orbitelle").arg(name).arg(track));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return {};
        return path;
    }

    // Forty bodies on a turning grid that fall together and merge within a few dozen updates.
    static QString mergingGrid()
    {
        QString text = "G 1\nSIMSPEED 1\nVIEW_SIZE 20\nVIEW_X 0\nVIEW_Y 0\nGRID_WIDTH 1\nTRACK 0\n\n";
        for (int i = 0; i < 40; ++i) {
            const double x = (i % 8 - 3.5) * 1.2, y = (i / 8 - 2) * 1.2;
            const QString n = QString("B%1").arg(i);
            text += QString("NAME %1\nPOSITION_X %1 %2\nPOSITION_Y %1 %3\nVELOCITY_X %1 %4\nVELOCITY_Y %1 %5\n"
                            "RADIUS %1 0.3\n\n")
                        .arg(n)
                        .arg(x)
                        .arg(y)
                        .arg(-0.1 * y)
                        .arg(0.1 * x);
        }
        return text;
    }

    // Writes the current row's world with TRACK `track` to `file` and opens it
    // in `window`, shown; false when any of it fails.
    bool showRowWorld(MainWindow& window, int track, QString& file)
    {
        QFETCH(QString, text);
        file = worldFile(text, QString(QTest::currentDataTag()).replace(' ', '-'), track);
        window.show();
        return !file.isEmpty() && QTest::qWaitForWindowExposed(&window) && window.openWorldFile(file);
    }

    static void addWorlds()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("merging grid") << mergingGrid();
        // The shipped cloud, once the program carries its examples.
        for (const QString& name : QDir(":/examples").entryList({"*collapsing-cloud*"}, QDir::Files)) {
            QFile example(":/examples/" + name);
            if (example.open(QIODevice::ReadOnly))
                QTest::newRow(qPrintable("example " + name)) << QString::fromUtf8(example.readAll());
        }
    }

    // Runs orbitelle-run; its world text and the time of its table's last row.
    static bool runRunner(const QString& world, int updates, QByteArray& text, QByteArray& lastTime,
        const QString& outDir)
    {
        const QString out = outDir + "/end.orbitelle", csv = outDir + "/end.csv";
        QProcess runner;
        runner.start(ORBITELLE_RUN,
            {world, "--updates", QString::number(updates), "--out", out, "--csv", csv, "--every", "25"});
        if (!runner.waitForFinished(120000) || runner.exitCode() != 0)
            return false;
        QFile result(out), table(csv);
        if (!result.open(QIODevice::ReadOnly) || !table.open(QIODevice::ReadOnly))
            return false;
        text = result.readAll();
        lastTime = table.readAll().trimmed().split('\n').last().split(',').value(1);
        return true;
    }

    static void compareWithRunner(const MainWindow& window, const QString& file, int bodiesAtStart,
        const QString& outDir)
    {
        QByteArray runnerText, runnerTime;
        QVERIFY(runRunner(file, kTicks, runnerText, runnerTime, outDir));
        const QByteArray windowText = QByteArray::fromStdString(worldText(*window.world));
        QVERIFY2(window.world->bodies->getElements() < bodiesAtStart - 10, "the world should merge");
        QCOMPARE(windowText, runnerText);
        const double runnerElapsed = runnerTime.toDouble();
        QVERIFY(std::memcmp(&runnerElapsed, &window.world->elapsedTime, sizeof runnerElapsed) == 0);
    }

private slots:
    void realClockWithMerges_data() { addWorlds(); }
    void realClockWithMerges()
    {
        MainWindow window;
        QString file;
        QVERIFY(showRowWorld(window, 0, file));
        const int bodiesAtStart = window.world->bodies->getElements();

        // Stops the clock right after its kTicks-th tick has updated the world.
        int ticks = 0;
        connect(window.simTimer, &QTimer::timeout, &window, [&] {
            if (++ticks == kTicks)
                window.s_stop();
        });
        window.s_start();
        QTRY_VERIFY_WITH_TIMEOUT(!window.running, 300000);
        QCOMPARE(ticks, kTicks);
        compareWithRunner(window, file, bodiesAtStart, dir.path());
    }

    void trackingCameraWithMerges_data() { addWorlds(); }
    void trackingCameraWithMerges()
    {
        MainWindow window;
        QString file;
        QVERIFY(showRowWorld(window, 1, file));
        const int bodiesAtStart = window.world->bodies->getElements();

        // The view's own animation step, then a tick, as the two timers take turns.
        auto frame = [&] { QVERIFY(QMetaObject::invokeMethod(window.glWidget, "animate")); };
        frame();
        for (int i = 0; i < kTicks; ++i) {
            window.s_updateworld();
            frame();
        }
        compareWithRunner(window, file, bodiesAtStart, dir.path());
    }
};

QTEST_MAIN(RunnerReproducibilityTest)
#include "RunnerReproducibilityTest.moc"
