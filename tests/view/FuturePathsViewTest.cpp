// The future paths in the scene view: drawn only along the paths, hidden while
// the clock runs, the newest world's alone after a burst of edits, and no
// computation outlives the view.

#include "CircularOrbit.h"
#include "FuturePaths.h"
#include "GLFormat.h"
#include "GLWidget.h"
#include "ViewFixture.h"
#include "World.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// A path is one pixel wide, antialiased: it touches pixels up to this far
// from its centre line.
constexpr double kLineReach = 2.0;
// The ring at a merge: 4 pixels in radius, drawn 1 pixel wide and antialiased.
constexpr double kRingReach = 6.5;
// Long enough that a test which asks for it cannot see it finish.
constexpr long long kEndlessSteps = 100000;

} // namespace

class FuturePathsViewTest : public ViewTest {
    Q_OBJECT

public:
    FuturePathsViewTest() : ViewTest(QSize(600, 600)) {}

private slots:
    void init();

    void pathsChangeOnlyThePixelsAlongThem();
    void runningClockHidesThem();
    void burstOfEditsShowsTheNewestWorldOnly();
    void noComputationOutlivesTheView();

private:
    /// The image pixel centre of world point (x, y) in the last frame.
    QPointF pixelAt(const QImage& image, double x, double y);
    int planetId = 0;
    int cometId = 0;
};

// A star that traces nothing, a planet on a circular orbit around it and a
// comet that falls into it within the 300 updates ahead.
void FuturePathsViewTest::init()
{
    view()->futurePaths.setShown(false);
    view()->futurePaths.setSteps(300);
    tick();
    resetScene(world(), 20);
    Body* star = addBody(world(), 0, 0, 1, 1, 0.8f, 0);
    star->mass = 1000;
    star->drawTrace = false;
    Body* planet = addBody(world(), 6, 0, 0.3, 0, 0, 1);
    planet->mass = 1;
    QVERIFY(putOnCircularOrbit(*world(), *planet));
    planetId = planet->id;
    Body* comet = addBody(world(), -6, 6, 0.2, 0, 0.6f, 0);
    comet->mass = 0.01;
    comet->velocity = Vector(2, -2, 0);
    cometId = comet->id;
}

QPointF FuturePathsViewTest::pixelAt(const QImage& image, double x, double y)
{
    const GLWidget* v = view();
    return QPointF((x - v->visibleLeft) / (v->visibleRight - v->visibleLeft) * image.width(),
                   (v->visibleTop - y) / (v->visibleTop - v->visibleBottom) * image.height());
}

void FuturePathsViewTest::pathsChangeOnlyThePixelsAlongThem()
{
    const QImage off = view()->grabFramebuffer();
    view()->futurePaths.setShown(true);
    const QImage on = frameWithNewestPaths();
    const std::shared_ptr<const FuturePaths> paths = view()->futurePaths.published().paths;
    QVERIFY(paths && paths->complete);
    QCOMPARE(paths->paths.size(), size_t(2));
    QCOMPARE(paths->paths[0].bodyId, planetId);
    QVERIFY(!paths->paths[0].merged);
    QCOMPARE(paths->paths[1].bodyId, cometId);
    QVERIFY2(paths->paths[1].merged, "the comet was meant to fall into the star");
    QCOMPARE(on.size(), off.size());

    // Every path in image pixels; the merge ring around the comet's end.
    const double scale = on.width() / double(view()->width());
    std::vector<std::vector<QPointF>> lines;
    for (const FuturePath& path : paths->paths) {
        lines.emplace_back();
        for (const PathPoint& p : path.points)
            lines.back().push_back(pixelAt(on, p.x, p.y));
    }
    const QPointF ringCentre = lines[1].back();

    int changed = 0;
    int changedOnRing = 0;
    int bluish = 0;
    for (int y = 0; y < on.height(); ++y) {
        for (int x = 0; x < on.width(); ++x) {
            const QRgb a = off.pixel(x, y);
            const QRgb b = on.pixel(x, y);
            if (a == b)
                continue;
            ++changed;
            const QPointF centre(x + 0.5, y + 0.5);
            double nearest = std::hypot(centre.x() - ringCentre.x(), centre.y() - ringCentre.y());
            const double fromRing = nearest;
            for (const auto& line : lines) {
                for (size_t i = 0; i + 1 < line.size(); ++i)
                    nearest = std::min(nearest, distanceToSegment(centre, line[i], line[i + 1]));
            }
            if (fromRing > kRingReach * scale)
                QVERIFY2(nearest <= kLineReach * scale,
                         qPrintable(QString("pixel (%1, %2) changed %3 px away from every path").arg(x).arg(y).arg(nearest)));
            else if (fromRing > 2.5 * scale)
                ++changedOnRing;
            if (qBlue(b) > qRed(b) && qBlue(b) > qGreen(b))
                ++bluish;
        }
    }
    // A circle of 180 pixels in radius, half of it dashes; a ring of 4.
    QVERIFY2(changed > 300, qPrintable(QString("only %1 pixels changed").arg(changed)));
    QVERIFY2(bluish > 100, "the planet's path is drawn in its colour");
    QVERIFY2(changedOnRing >= 12, qPrintable(QString("%1 pixels of the ring").arg(changedOnRing)));
}

void FuturePathsViewTest::runningClockHidesThem()
{
    const QImage off = view()->grabFramebuffer();
    view()->futurePaths.setShown(true);
    const QImage on = frameWithNewestPaths();
    QVERIFY(on != off);

    window->running = true;
    tick();
    QVERIFY(view()->futurePaths.published().paths == nullptr);
    QCOMPARE(view()->grabFramebuffer(), off);

    // Stopping the clock computes afresh, although the world stood still.
    window->running = false;
    QCOMPARE(frameWithNewestPaths(), on);
}

void FuturePathsViewTest::burstOfEditsShowsTheNewestWorldOnly()
{
    view()->futurePaths.setShown(true);
    Body* planet = world()->getBody(planetId);
    for (int i = 0; i < 50; ++i) {
        planet->velocity.y += 0.05;
        tick();
        QCoreApplication::processEvents();
    }
    const QImage afterBurst = frameWithNewestPaths();
    const std::shared_ptr<const FuturePaths> shown = view()->futurePaths.published().paths;
    QVERIFY(shown);

    std::unique_ptr<World> copy = copyForFuture(*world());
    const std::atomic<bool> cancel{false};
    const FuturePaths expected = computeFuturePaths(*copy, 300, cancel);
    QCOMPARE(shown->paths.size(), expected.paths.size());
    for (size_t i = 0; i < expected.paths.size(); ++i) {
        QCOMPARE(shown->paths[i].points.size(), expected.paths[i].points.size());
        QVERIFY(std::memcmp(shown->paths[i].points.data(), expected.paths[i].points.data(),
                            expected.paths[i].points.size() * sizeof(PathPoint)) == 0);
    }
    // The same picture as paths computed once, from scratch, for this world.
    view()->futurePaths.setShown(false);
    tick();
    view()->futurePaths.setShown(true);
    QCOMPARE(frameWithNewestPaths(), afterBurst);
}

void FuturePathsViewTest::noComputationOutlivesTheView()
{
    auto host = std::make_unique<ViewHost>();
    host->resize(300, 300);
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    // Light enough that they never gather into one body, whose updates are quick.
    for (int i = 0; i < 200; ++i) {
        Body* body = addBody(host->world.get(), i % 20, i / 20, 0.1);
        body->mass = 1e-6;
        body->velocity = Vector(0, 1, 0);
    }
    host->view->futurePaths.setSteps(kEndlessSteps);
    host->view->futurePaths.setShown(true);
    QVERIFY(QMetaObject::invokeMethod(host->view, "animate"));
    QTest::qWait(20);
    QVERIFY(!host->view->futurePaths.idle());
    QElapsedTimer teardown;
    teardown.start();
    host.reset();
    // A hundred thousand updates of 200 bodies take minutes; one takes a moment.
    QVERIFY2(teardown.elapsed() < 10000, qPrintable(QString("%1 ms").arg(teardown.elapsed())));
}

QTEST_MAIN(FuturePathsViewTest)
#include "FuturePathsViewTest.moc"
