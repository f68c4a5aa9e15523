// The Graphs dock: its table and picture saved from its context menu, its
// repaints, and the curves on screen. What the series records and when it
// starts afresh is the document's, tested without a window (tests/document).

#include "AnsweredWindow.h"
#include "ConservationGraph.h"
#include "ConservationSeries.h"
#include "GLFormat.h"
#include "GraphsDock.h"
#include "WindowTest.h"
#include "World.h"
#include "WorldDocument.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

/// Answers the graph's file question with a name the test sets.
class GraphWindow : public AnsweredWindow {
public:
    QString graphName;
    QStringList graphQuestions;

protected:
    QString chooseGraphFileName(const QString& title, const QString&, const QString&) override
    {
        graphQuestions << title;
        return graphName;
    }
};

/// Two stars circling each other and a light planet further out.
void fillBinary(World& world)
{
    const struct {
        double x, y, vx, vy, mass, radius;
    } bodies[] = {{-1, 0, 0, -0.7, 1, 0.05}, {1, 0, 0, 0.7, 1, 0.05}, {0, 6, 0.5, 0.1, 1e-3, 0.01}};
    for (const auto& b : bodies) {
        Body* body = world.createBody();
        body->position = body->lastPosition = Vector(b.x, b.y, 0);
        body->velocity = Vector(b.vx, b.vy, 0);
        body->mass = b.mass;
        body->radius = b.radius;
    }
    world.viewSize = 20;
}

/// Pixels inside `area` within a small distance of `color`.
int pixelsNear(const QImage& image, const QRectF& area, const QColor& color)
{
    int count = 0;
    const QRect box = area.toAlignedRect() & image.rect();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                    std::abs(c.blue() - color.blue()) < 60)
                ++count;
        }
    return count;
}

/// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class GraphsTest : public WindowTest<GraphWindow> {
    Q_OBJECT

private:
    const ConservationSeries& series() const { return window->document->series(); }

    void tick(int times)
    {
        for (int i = 0; i < times; ++i)
            window->s_updateworld();
    }

private slots:
    void init()
    {
        window = std::make_unique<GraphWindow>();
        fillBinary(*world());
    }
    void cleanup() { window.reset(); }

    void hiddenAtFirstAndListedUnderDocks()
    {
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QDockWidget* dock = window->graphsDock;
        QCOMPARE(dock->windowTitle(), QString("Graphs"));
        QVERIFY(dock->isHidden());
        QCOMPARE(window->docksMenu->actions().last(), dock->toggleViewAction());
        QCOMPARE(dock->toggleViewAction()->text(), QString("Graphs"));
        dock->toggleViewAction()->trigger();
        QVERIFY(dock->isVisible());
        QCOMPARE(window->graphsDock->graph->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(window->graphsDock->graph->actions(),
            QList<QAction*>({window->graphsDock->saveDataAction, window->graphsDock->savePictureAction}));
    }

    void savesTheTableAndThePictureFromItsContextMenu()
    {
        tick(10);
        window->graphName = dir.filePath("graph.csv");
        window->graphsDock->saveDataAction->trigger();
        QFile csv(window->graphName);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        QCOMPARE(lines.size(), 1 + 1 + 10 + 1); // header, start, ten ticks, and the last line end
        QCOMPARE(QString(lines[0]), QString::fromStdString(csvHeader()));
        QCOMPARE(lines[11].split(',').size(), 10);
        QVERIFY(lines[11].startsWith("10,"));

        window->graphName = dir.filePath("graph.png");
        window->graphsDock->savePictureAction->trigger();
        const QImage picture(window->graphName);
        QVERIFY(!picture.isNull());
        QVERIFY(picture.width() >= 800 && picture.height() >= 600);
        QCOMPARE(window->graphQuestions, QStringList({"Save Graph Data", "Save Graph Picture"}));
        QVERIFY(window->warnings.isEmpty());

        // Cancelled: nothing written, nothing said.
        window->graphName.clear();
        window->graphsDock->saveDataAction->trigger();
        QVERIFY(window->warnings.isEmpty());
    }

    void aFailedSaveWarnsAndLeavesTheOldFile()
    {
        tick(3);
        // A folder in the way, and a folder that is not there.
        const QString folder = dir.filePath("taken");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(!window->graphsDock->saveData(folder));
        QVERIFY(!window->graphsDock->savePicture(dir.filePath("missing/graph.png")));
        QCOMPARE(window->warnings.size(), 2);
        QVERIFY2(window->warnings[0].startsWith("Save Graph Data: Cannot save " + QDir::toNativeSeparators(folder)),
            qPrintable(window->warnings[0]));
        QVERIFY2(window->warnings[1].startsWith("Save Graph Picture: Cannot save "), qPrintable(window->warnings[1]));
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(!QFile::exists(dir.filePath("missing/graph.png")));
    }

    void repaintsOnlyWhenShownAndAFewTimesASecond()
    {
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        PaintCounter counter;
        window->graphsDock->graph->installEventFilter(&counter);
        auto runTicks = [this](int ticks) {
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < ticks; ++i) {
                window->s_updateworld();
                QCoreApplication::processEvents();
            }
            return clock.elapsed();
        };
        runTicks(30);
        QCOMPARE(counter.paints, 0);

        window->graphsDock->show();
        QTRY_VERIFY(counter.paints > 0);
        counter.paints = 0;
        // At most one picture per quarter second, and one more for the start.
        const qint64 ms = runTicks(60);
        QVERIFY2(counter.paints <= 2 + ms / 250, qPrintable(QString("%1 paints in %2 ms").arg(counter.paints).arg(ms)));
        QVERIFY(counter.paints >= 1);
    }

    void aLoneSpikeAmongThousandsOfSamplesIsDrawn()
    {
        // Far more samples than pixels: the drawing thins them per column of
        // pixels, and must keep the one that stands out.
        ConservationSeries data;
        data.start(World(), -1.0);
        const int samples = 20000;
        const int spike = 12345;
        for (int i = 1; i <= samples; ++i) {
            Measurements m;
            m.update = i;
            m.time = i;
            // Errors that are exact in binary: 2^-30 (floor decade 1e-10) and 2^-10.
            m.energy = i == spike ? -1.0 + std::ldexp(1.0, -10) : -1.0 + std::ldexp(1.0, -30);
            m.bodies = 3;
            data.record(m);
        }
        // Narrow, so that a column of pixels holds a dozen points.
        const QSize size(300, 300);
        ConservationGraph graphOfData(&data);
        ConservationGraph* graph = &graphOfData;
        const QImage image = graph->picture(size);
        const QRectF plot = graph->plotArea(int(GraphChannel::EnergyError), size);
        const QRect pixels = plot.toAlignedRect().adjusted(2, 2, -2, -2);
        // The highest reddish pixel in the strip: a one-pixel line between two
        // columns is drawn half as strong in each.
        auto reddish = [&image](int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return c.red() - std::max(c.green(), c.blue()) > 40;
        };
        QPoint top(-1, pixels.bottom() + 1);
        for (int y = pixels.top(); y <= pixels.bottom() && top.x() < 0; ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                if (reddish(x, y)) {
                    top = QPoint(x, y);
                    break;
                }
        QVERIFY2(top.x() >= 0, "no curve drawn");
        // Decades 1e-10 (floor) to 1e-2 (top).
        const double up = (std::log10(std::ldexp(1.0, -10)) + 10.0) / 8.0;
        const double expectedY = plot.bottom() - up * plot.height();
        const double expectedX = plot.left() + double(spike - 1) / (samples - 1) * plot.width();
        QVERIFY2(std::abs(top.y() - expectedY) <= 3, qPrintable(QString("top %1, expected %2").arg(top.y()).arg(expectedY)));
        QVERIFY2(std::abs(top.x() - expectedX) <= 3, qPrintable(QString("at %1, expected %2").arg(top.x()).arg(expectedX)));
    }

    void oddTimesAreDrawnWithoutHanging_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("spacing");
        // At 1e16 a double counts in twos: a tick step of 1 cannot advance.
        QTest::newRow("a late start, ticks below its precision") << 1e16 << 0.05;
        QTest::newRow("a later start, samples below its precision") << 1e17 << 0.1;
        QTest::newRow("time standing still") << 5.0 << 0.0;
        QTest::newRow("time running backwards") << 0.0 << -1.0;
        QTest::newRow("time not finite") << qQNaN() << 1.0;
        QTest::newRow("huge span") << -1e308 << 1e307;
    }

    void oddTimesAreDrawnWithoutHanging()
    {
        QFETCH(double, start);
        QFETCH(double, spacing);
        ConservationSeries data;
        World from;
        from.elapsedTime = start;
        data.start(from, -1.0);
        for (int i = 1; i <= 50; ++i) {
            Measurements m;
            m.update = i;
            m.time = start + i * spacing;
            m.energy = -1.0 + 1e-9 * i;
            m.bodies = 3;
            data.record(m);
        }
        const QImage image = ConservationGraph(&data).picture(QSize(400, 300));
        QCOMPARE(image.size(), QSize(400, 300));
    }

    void theCurvesShowInTheDock()
    {
        window->graphsDock->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        ConservationGraph* graph = window->graphsDock->graph;
        const QImage before = graph->grab().toImage();
        tick(60);
        // Two stars put in touch merge: the body count steps down.
        Body* a = bodyOf(world()->bodies->getHead());
        Body* b = bodyOf(world()->bodies->getHead()->next);
        b->position = b->lastPosition = a->position + Vector(0.08, 0, 0);
        tick(10);
        QCOMPARE(series().buckets().back().last.bodies, 2);
        const QImage after = graph->grab().toImage();
        const qreal ratio = after.devicePixelRatio();
        for (int c = 0; c < kGraphChannels; ++c) {
            const QRectF plot = graph->plotArea(c);
            const QRectF pixels(plot.topLeft() * ratio, plot.size() * ratio);
            QCOMPARE(pixelsNear(before, pixels, ConservationGraph::curveColor(c)), 0);
            QVERIFY2(pixelsNear(after, pixels, ConservationGraph::curveColor(c)) > 30, qPrintable(QString::number(c)));
        }
    }
};

QTEST_MAIN(GraphsTest)
#include "GraphsTest.moc"
