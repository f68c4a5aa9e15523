// The example worlds that ship inside the program: each is opened from the
// File menu's Examples submenu, the way a user opens it, run with the window's
// own tick, and checked for what it is there to show.

#include "AnsweredWindow.h"
#include "ExampleWorlds.h"
#include "GLFormat.h"
#include "GLWidget.h"
#include "WindowTest.h"
#include "World.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Period of the figure-eight orbit with G = 1 and unit masses (Simo).
constexpr double kFigureEightPeriod = 6.32591398;

double distance(const Body* a, const Body* b)
{
    return (a->position - b->position).magnitude();
}

double totalMass(const World& world)
{
    double mass = 0.0;
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next)
        mass += bodyOf(node)->mass;
    return mass;
}

// The two heaviest bodies, heaviest first.
std::pair<const Body*, const Body*> twoHeaviest(const World& world)
{
    const Body* first = nullptr;
    const Body* second = nullptr;
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next) {
        const Body* b = bodyOf(node);
        if (first == nullptr || b->mass > first->mass) {
            second = first;
            first = b;
        } else if (second == nullptr || b->mass > second->mass) {
            second = b;
        }
    }
    return {first, second};
}

// Energy per unit mass of `body` on its orbit about `centre`: below zero it is bound.
double orbitalEnergy(const World& world, const Body* body, const Body* centre)
{
    const double speed = (body->velocity - centre->velocity).magnitude();
    return 0.5 * speed * speed - world.gravityConstant * centre->mass / distance(body, centre);
}

// Keeps the least and the greatest distance of a pair of bodies over a run.
struct DistanceBand {
    const char* body;
    const char* centre;
    double least;
    double greatest;
    double seenLeast = 1e300;
    double seenGreatest = 0.0;

    void look(const World& world)
    {
        const Body* b = world.getBody(body);
        const Body* c = world.getBody(centre);
        // A body merged away ends the band: its name is gone.
        const double d = b != nullptr && c != nullptr ? distance(b, c) : -1.0;
        seenLeast = std::min(seenLeast, d);
        seenGreatest = std::max(seenGreatest, d);
    }

    void verify() const
    {
        QVERIFY2(seenLeast >= least && seenGreatest <= greatest,
            qPrintable(QString("%1 from %2: %3 .. %4, expected within %5 .. %6")
                           .arg(body, centre)
                           .arg(seenLeast)
                           .arg(seenGreatest)
                           .arg(least)
                           .arg(greatest)));
    }
};

} // namespace

class ExampleWorldsTest : public WindowTest<AnsweredWindow> {
    Q_OBJECT

private:

    // Opens the example of that file name through its entry in File > Examples.
    void open(const QString& file)
    {
        QAction* entry = nullptr;
        for (QAction* action : window->examplesMenu->actions()) {
            if (action->data().toString().endsWith("/" + file))
                entry = action;
        }
        QVERIFY2(entry != nullptr, qPrintable(file));
        entry->trigger();
        QVERIFY(world()->bodies->getElements() > 0);
        QVERIFY(!window->modified);
        QVERIFY(!window->running);
    }

    // Runs `ticks` simulation ticks, each `simSpeed` updates as the saved speed says.
    template <typename Look>
    void run(int ticks, Look look)
    {
        for (int i = 0; i < ticks; ++i) {
            window->s_updateworld();
            look();
        }
    }

    void verifyDrift(double e0, double tolerance)
    {
        const double drift = std::fabs((world()->getEnergy() - e0) / e0);
        QVERIFY2(drift < tolerance, qPrintable(QString("energy drift %1").arg(drift)));
    }

    // Runs the world and checks that every pair keeps within its band, that no
    // body was lost to a merge and that the energy drifts less than `tolerance`.
    void verifyBound(int ticks, std::vector<DistanceBand> bands, double tolerance)
    {
        const int bodies = world()->bodies->getElements();
        const double e0 = world()->getEnergy();
        run(ticks, [&] {
            for (DistanceBand& band : bands)
                band.look(*world());
        });
        for (const DistanceBand& band : bands)
            band.verify();
        QCOMPARE(world()->bodies->getElements(), bodies);
        verifyDrift(e0, tolerance);
    }

private slots:
    void init()
    {
        window = std::make_unique<AnsweredWindow>();
        window->resize(1200, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    void menuListsEveryExampleByItsTitle()
    {
        const QList<ExampleWorld> examples = exampleWorlds();
        QCOMPARE(examples.size(), 9);
        const QList<QAction*> entries = window->examplesMenu->actions();
        QCOMPARE(entries.size(), examples.size());
        for (int i = 0; i < examples.size(); ++i) {
            QCOMPARE(entries[i]->text(), examples[i].title);
            QCOMPARE(entries[i]->data().toString(), examples[i].path);
            QVERIFY(!examples[i].title.endsWith(".txt"));
        }
        QVERIFY(window->fileMenu->actions().contains(window->examplesMenu->menuAction()));
    }

    void titleIsTheFirstCommentOrTheFileName()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const auto write = [&](const char* name, const char* text) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        write("a.txt", "#  Zwei Sterne, ein Planet \nG 1\n");
        write("b.txt", "G 1\n# not a title\n");
        write("c.txt", "#\nG 1\n");
        write("d.dat", "# not a world file\n");
        const QList<ExampleWorld> examples = exampleWorlds(folder.path());
        QCOMPARE(examples.size(), 3);
        QCOMPARE(examples[0].title, QString("Zwei Sterne, ein Planet"));
        QCOMPARE(examples[1].title, QString("b.txt"));
        QCOMPARE(examples[2].title, QString("c.txt"));
    }

    // Every example opens with all its bodies inside the view it saved.
    void everyExampleStartsInsideItsView()
    {
        for (const ExampleWorld& example : exampleWorlds()) {
            open(QFileInfo(example.path).fileName());
            window->glWidget->repaint();
            const GLWidget* view = window->glWidget;
            for (ListNode* node = world()->bodies->getHead(); node != nullptr; node = node->next) {
                const Body* b = bodyOf(node);
                QVERIFY2(b->position.x > view->visibleLeft && b->position.x < view->visibleRight
                        && b->position.y > view->visibleBottom && b->position.y < view->visibleTop,
                    qPrintable(example.title + ": " + b->name));
            }
            QVERIFY2(world()->simSpeed >= 1 && world()->simSpeed <= 10, qPrintable(example.title));
        }
    }

    void openingAnExampleAsksToSaveFirst()
    {
        window->newBodyAction->trigger();
        QVERIFY(window->modified);
        QAction* entry = window->examplesMenu->actions().first();
        window->answers = {QMessageBox::Cancel};
        entry->trigger();
        QCOMPARE(window->questions.size(), 1);
        QVERIFY(window->questions[0].contains("before opening an existing document"));
        QCOMPARE(world()->bodies->getElements(), 1);
        QVERIFY(window->modified);

        window->answers = {QMessageBox::Discard};
        entry->trigger();
        QCOMPARE(window->questions.size(), 2);
        QVERIFY(world()->bodies->getElements() > 1);
        QVERIFY(!window->modified);
        QCOMPARE(window->storeCombo->count(), 1);
    }

    // The open dialog cannot browse the resource tree, but a name typed into
    // it reaches the same files.
    void openCommandReadsAnExampleByItsResourcePath()
    {
        window->openName = ":/examples/03-figure-eight.txt";
        window->openAction->trigger();
        QCOMPARE(window->openDialogs, 1);
        QVERIFY(window->warnings.isEmpty());
        QCOMPARE(world()->bodies->getElements(), 3);
        QCOMPARE(world()->getBody("A")->position.x, 0.97000436);
    }

    void starPlanetsAndMoonKeepTheirOrbits()
    {
        open("01-star-planets-moon.txt");
        // About one year of Terra. Measured: drift 8e-8, the moon 2.02 .. 2.35
        // from Terra; a moon drawn off by the star would leave its band.
        verifyBound(120,
            {{"Cinder", "Star", 14.5, 15.5}, {"Ochre", "Star", 23.0, 29.0}, {"Terra", "Star", 44.0, 46.5},
                {"Moon", "Terra", 1.8, 2.6}},
            1e-6);
    }

    void circumbinaryPlanetKeepsItsOrbit()
    {
        open("02-binary-star.txt");
        const int bodies = world()->bodies->getElements();
        const double e0 = world()->getEnergy();
        double least = 1e300;
        double greatest = 0.0;
        // Two years of the planet: measured 38.6 .. 40.0 from the stars' centre.
        run(250, [&] {
            const Body* a = world()->getBody("Alpha");
            const Body* b = world()->getBody("Beta");
            const Body* planet = world()->getBody("Planet");
            const Vector centre = (a->position * a->mass + b->position * b->mass) * (1.0 / (a->mass + b->mass));
            const double r = (planet->position - centre).magnitude();
            least = std::min(least, r);
            greatest = std::max(greatest, r);
        });
        QVERIFY2(least > 37.0 && greatest < 41.5, qPrintable(QString("%1 .. %2").arg(least).arg(greatest)));
        QCOMPARE(world()->bodies->getElements(), bodies);
        // Measured 2.3e-5 over these 1000 updates.
        verifyDrift(e0, 1e-3);
    }

    void figureEightReturnsAfterOnePeriod()
    {
        open("03-figure-eight.txt");
        std::vector<Vector> start;
        for (ListNode* node = world()->bodies->getHead(); node != nullptr; node = node->next)
            start.push_back(bodyOf(node)->position);
        const double e0 = world()->getEnergy();
        double nearest = 1e300;
        double when = 0.0;
        while (world()->elapsedTime < 1.1 * kFigureEightPeriod) {
            window->s_updateworld();
            if (world()->elapsedTime < 0.9 * kFigureEightPeriod)
                continue;
            double farthest = 0.0;
            int i = 0;
            for (ListNode* node = world()->bodies->getHead(); node != nullptr; node = node->next, ++i)
                farthest = std::max(farthest, (bodyOf(node)->position - start[i]).magnitude());
            if (farthest < nearest) {
                nearest = farthest;
                when = world()->elapsedTime;
            }
        }
        // Measured 0.015 at 6.314: an update moves a body about 0.03, so the
        // nearest sampled return lies within half of that of the true one.
        QVERIFY2(nearest < 0.04, qPrintable(QString("nearest return %1").arg(nearest)));
        QVERIFY2(std::fabs(when - kFigureEightPeriod) < 0.01 * kFigureEightPeriod, qPrintable(QString::number(when)));
        verifyDrift(e0, 1e-5);
    }

    void trojansStayAtTheirTrianglePoints()
    {
        open("04-trojans.txt");
        struct Swing {
            const char* name;
            double point;  // degrees ahead of the giant
            double least = 1e300, greatest = -1e300;
        };
        std::vector<Swing> swings = {{"Achilles", 60}, {"Hector", 60}, {"Nestor", 60}, {"Patroclus", -60},
            {"Priamus", -60}, {"Aeneas", -60}};
        const double e0 = world()->getEnergy();
        // About nine orbits of the giant and two swings of the widest Trojans
        // (measured 41 .. 85 degrees for Nestor).
        run(600, [&] {
            const Body* sun = world()->getBody("Sun");
            const Body* giant = world()->getBody("Giant");
            const Vector g = giant->position - sun->position;
            for (Swing& s : swings) {
                const Vector p = world()->getBody(s.name)->position - sun->position;
                const double ahead = std::atan2(g.x * p.y - g.y * p.x, g.x * p.x + g.y * p.y) * 180.0 / kPi;
                s.least = std::min(s.least, ahead - s.point);
                s.greatest = std::max(s.greatest, ahead - s.point);
            }
        });
        for (const Swing& s : swings) {
            QVERIFY2(s.least > -30 && s.greatest < 30,
                qPrintable(QString("%1: %2 .. %3 degrees off its point").arg(s.name).arg(s.least).arg(s.greatest)));
        }
        QCOMPARE(world()->bodies->getElements(), 8);
        verifyDrift(e0, 1e-3);
    }

    void slingshotTurnsABoundProbeIntoAnEscapingOne()
    {
        open("05-slingshot.txt");
        const Body* probe = world()->getBody("Probe");
        const Body* sun = world()->getBody("Sun");
        // Measured -13.5: an ellipse reaching from 13 to 63 around the star.
        QVERIFY(orbitalEnergy(*world(), probe, sun) < -10);
        double closest = 1e300;
        run(130, [&] { closest = std::min(closest, distance(world()->getBody("Probe"), world()->getBody("Giant"))); });
        probe = world()->getBody("Probe");
        sun = world()->getBody("Sun");
        // Designed to pass 4 behind the giant; measured 4.0002, and +2.0 after.
        QVERIFY2(closest > 3.5 && closest < 4.5, qPrintable(QString::number(closest)));
        QVERIFY(orbitalEnergy(*world(), probe, sun) > 1);
        QVERIFY(distance(probe, sun) > 300);
        QCOMPARE(world()->bodies->getElements(), 3);
    }

    void cloudCollapsesAndMerges()
    {
        open("07-collapsing-cloud.txt");
        QCOMPARE(world()->bodies->getElements(), 200);
        const double mass = totalMass(*world());
        run(75, [] {});
        // Measured 110 bodies left after these 150 updates.
        QVERIFY2(world()->bodies->getElements() < 150, qPrintable(QString::number(world()->bodies->getElements())));
        QCOMPARE(totalMass(*world()), mass);
        const Vector p = world()->getMomentum();
        QVERIFY(std::fabs(p.x) < 1e-9 && std::fabs(p.y) < 1e-9);
    }

    void clustersMeet()
    {
        open("08-colliding-clusters.txt");
        QCOMPARE(world()->bodies->getElements(), 1000);
        const double mass = totalMass(*world());
        auto [a, b] = twoHeaviest(*world());
        QVERIFY(distance(a, b) > 90);
        run(200, [] {});
        // The cores are closer than the sum of the clusters' radii (25 each):
        // measured 51.9 after these 400 updates, and 22 stars merged.
        std::tie(a, b) = twoHeaviest(*world());
        QVERIFY2(distance(a, b) < 55, qPrintable(QString::number(distance(a, b))));
        QVERIFY(world()->bodies->getElements() < 1000);
        QVERIFY(std::fabs(totalMass(*world()) - mass) < 1e-9 * mass);
    }

    void solarSystemKeepsRealOrbits()
    {
        open("06-solar-system.txt");
        // A year and a half: 460 ticks of ten updates of 0.12 days. Perihelion
        // and aphelion distances in AU.
        verifyBound(460,
            {{"Mercury", "Sun", 0.3055, 0.4693}, {"Venus", "Sun", 0.7153, 0.7320}, {"Earth", "Sun", 0.9793, 1.0214},
                {"Mars", "Sun", 1.3737, 1.6745}, {"Jupiter", "Sun", 4.9265, 5.4814}},
            1e-6);
    }
};

QTEST_MAIN(ExampleWorldsTest)
#include "ExampleWorldsTest.moc"
