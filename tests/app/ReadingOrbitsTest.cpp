// Reading an orbit in the main window: the world's units in the panel and the
// status bar, the selected body's orbit rows, the orbit asked for by its
// numbers from the view's menu, and a lesson's file opening with its notes,
// its selection and its orbit shown. The view is 800 x 400 widget pixels
// showing x from -10 to 10 and y from -5 to 5, the origin at (400, 200).

#include "AnsweredWindow.h"
#include "ContextMenu.h"
#include "GLWidget.h"
#include "NotesBox.h"
#include "OrbitDialog.h"
#include "OrbitElements.h"
#include "OrbitEntries.h"
#include "OrbitReadout.h"
#include "OrbitWatch.h"
#include "PanelNumber.h"
#include "Settings.h"
#include "StatusClock.h"
#include "TestSupport.h"
#include "Units.h"
#include "UnitsDisplay.h"
#include "WindowTest.h"
#include "World.h"
#include "WorldDocument.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QUndoStack>

#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The sum of mass times velocity over all bodies. It stays the same when an orbit is set with the
// centre of mass kept, which is what the test by numbers checks.
Vector momentumOf(const World& world)
{
    Vector sum;
    for (const ListNode* node = world.bodies->getHead(); node; node = node->next) {
        const Body* b = bodyOf(node);
        sum = sum + b->velocity * b->mass;
    }
    return sum;
}

} // namespace

// Most steps set up the world directly, select a body and call s_updatecontrols so that the panel
// catches up; the user's actions then go through the widgets, and the checks compare panel, world
// and undo history. Each test begins without saved settings, in a new window at a fixed scale.
class ReadingOrbitsTest : public WindowTest<AnsweredWindow> {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void choosingUnitsSetsGAndShowsThem();
    void orbitRows_data();
    void orbitRows();
    void orbitByNumbers_data();
    void orbitByNumbers();
    void lessonOpensWithNotesSelectionAndOrbit();
    void notesReadAsParagraphs_data();
    void notesReadAsParagraphs();
    void notesStayInSight_data();
    void notesStayInSight();
    void movesAlongTheTimelineRestartTheWatch_data();
    void movesAlongTheTimelineRestartTheWatch();
    void orbitChoicesAreKept();

private:
    // Changes the world behind the panel's back, so a test that reads the panel afterwards has to
    // select a body and call s_updatecontrols itself.
    Body* addBody(const char* name, double x, double y, double mass, Vector velocity = Vector());
};

void ReadingOrbitsTest::initTestCase()
{
    // Comes before the first window, since init deletes the settings file at this place ahead of
    // every test.
    keepSettingsInFolder();
}

void ReadingOrbitsTest::init()
{
    // Has to come before the window opens: a window takes up the orbit choices saved by an earlier
    // one, as the last test shows, and would carry them into the next test.
    QFile::remove(settingsPath());
    openWindow();
    showTwentyUnitsAcross();
}

void ReadingOrbitsTest::cleanup()
{
    window.reset();
}

Body* ReadingOrbitsTest::addBody(const char* name, double x, double y, double mass, Vector velocity)
{
    Body* body = world()->createBody(name);
    body->position = Vector(x, y, 0);
    body->velocity = velocity;
    body->mass = mass;
    body->radius = 0.2;
    return body;
}

void ReadingOrbitsTest::choosingUnitsSetsGAndShowsThem()
{
    world()->selectedId = addBody("Earth", 1, 0, 3e-6)->id;
    window->s_updatecontrols();
    UnitsDisplay* units = window->unitsDisplay;
    QLabel* positionUnit = units->unitLabelOf(window->posXEdit);
    QVERIFY(positionUnit);
    QVERIFY(!positionUnit->isVisibleTo(window.get()));
    const int stepsBefore = window->document->history()->count();

    // The combo box lists the units in the order of the enumeration, so the value serves as the
    // index.
    choose(window->unitsCombo, static_cast<int>(Units::AuYearSolarMass));
    // With lengths in AU, times in years and the Sun's mass as 1, Kepler's third law for a period
    // of one year at 1 AU gives G as 4π², about 39.48.
    QCOMPARE(world()->gravityConstant, 4 * kPi * kPi);
    QCOMPARE(world()->units, Units::AuYearSolarMass);
    // G and the units change together in a single step, so that one undo takes both back.
    QCOMPARE(window->document->history()->count(), stepsBefore + 1);
    QVERIFY(window->modified);
    // The field stays a plain number; its unit stands beside it.
    QCOMPARE(window->posXEdit->text(), panelNumberText(1));
    QCOMPARE(positionUnit->text(), QStringLiteral("AU"));
    QVERIFY(positionUnit->isVisibleTo(window.get()));
    const QString year = QString::fromStdString(unitText(Units::AuYearSolarMass, Quantity::Time));
    // With an empty name the check of the clock's ending below would ask for no more than a blank.
    QVERIFY(!year.isEmpty());
    QVERIFY2(window->statusClock->timeLabel->text().endsWith(" " + year), qPrintable(window->statusClock->timeLabel->text()));
    QCOMPARE(units->unitLabelOf(window->orbitReadout->period)->text(), year);
    QVERIFY(!units->mismatchLabel()->isVisibleTo(window.get()));

    // G typed by hand keeps the names, and the status bar says they no longer hold.
    typeInto(window->gravityEdit, "2");
    QCOMPARE(world()->gravityConstant, 2.0);
    QCOMPARE(world()->units, Units::AuYearSolarMass);
    QVERIFY(units->mismatchLabel()->isVisibleTo(window.get()));

    // Undone twice: no units, today's G, nothing beside the fields.
    QVERIFY(window->document->undo());
    QVERIFY(window->document->undo());
    window->s_updatecontrols();
    QCOMPARE(world()->units, Units::None);
    QCOMPARE(world()->gravityConstant, 1.0);
    QCOMPARE(window->unitsCombo->currentIndex(), 0);
    QVERIFY(!positionUnit->isVisibleTo(window.get()));
    QVERIFY(!units->mismatchLabel()->isVisibleTo(window.get()));
    QVERIFY(!window->statusClock->timeLabel->text().endsWith(year));
}

void ReadingOrbitsTest::orbitRows_data()
{
    QTest::addColumn<bool>("star");
    QTest::addColumn<double>("eccentricity");
    QTest::addColumn<bool>("bound");

    QTest::newRow("circular") << true << 0.0 << true;
    QTest::newRow("eccentric") << true << 0.5 << true;
    QTest::newRow("hyperbolic: no period, no apoapsis") << true << 1.5 << false;
    // The planet keeps its speed but has nothing to orbit, so every row has to be empty, not zero.
    QTest::newRow("alone: no primary, all empty") << false << 0.5 << true;
}

void ReadingOrbitsTest::orbitRows()
{
    QFETCH(bool, star);
    QFETCH(double, eccentricity);
    QFETCH(bool, bound);

    // At periapsis r from a star at rest: v² = μ(1 + e)/r.
    const double starMass = 100, planetMass = 1, r = 4;
    // Both masses count, because the orbit is that of the planet relative to the star. G is 1 in a
    // new world, so it does not appear.
    const double mu = starMass + planetMass;
    if (star)
        addBody("Sun", 0, 0, starMass);
    // For an eccentricity of 0.5 this is sqrt(101 x 1.5 / 4), about 6.15. The velocity is at right
    // angles to the line between the bodies, as it must be at periapsis.
    const double speed = std::sqrt(mu * (1 + eccentricity) / r);
    world()->selectedId = addBody("Planet", r, 0, planetMass, Vector(0, speed, 0))->id;
    window->s_updatecontrols();

    const OrbitReadout* rows = window->orbitReadout;
    if (!star) {
        for (const QLineEdit* field : {rows->primary, rows->semiMajorAxis, rows->eccentricity, rows->period,
                                       rows->periapsis, rows->apoapsis, rows->turns, rows->measuredPeriod})
            QCOMPARE(field->text(), QString());
        return;
    }
    // An eccentricity of 0.5 gives 8, and with it an apoapsis of 12 and a period of about 14.15.
    // For 1.5 the axis is -8: a hyperbola's is negative, and the square root for the period is
    // then not taken.
    const double a = r / (1 - eccentricity);
    QCOMPARE(rows->primary->text(), QStringLiteral("Sun"));
    QCOMPARE(rows->semiMajorAxis->text(), panelNumberText(a));
    QCOMPARE(rows->eccentricity->text(), panelNumberText(eccentricity));
    QCOMPARE(rows->periapsis->text(), panelNumberText(r));
    QCOMPARE(rows->period->text(), bound ? panelNumberText(2 * kPi * std::sqrt(a * a * a / mu)) : QString());
    QCOMPARE(rows->apoapsis->text(), bound ? panelNumberText(a * (1 + eccentricity)) : QString());
    // No run yet: nothing measured.
    QCOMPARE(rows->measuredPeriod->text(), QString());
}

void ReadingOrbitsTest::orbitByNumbers_data()
{
    QTest::addColumn<double>("eccentricity");
    QTest::addColumn<int>("place"); // 0 periapsis, 1 apoapsis
    QTest::addColumn<bool>("keepCentreOfMass");

    QTest::newRow("circular") << 0.0 << 0 << true;
    QTest::newRow("0.5 at periapsis") << 0.5 << 0 << true;
    QTest::newRow("0.9 at apoapsis") << 0.9 << 1 << true;
    QTest::newRow("0.5, the primary left alone") << 0.5 << 0 << false;
}

void ReadingOrbitsTest::orbitByNumbers()
{
    QFETCH(double, eccentricity);
    QFETCH(int, place);
    QFETCH(bool, keepCentreOfMass);

    // The star moves too, so the orbit has to be set relative to its velocity. It stands 5 units
    // to the left of the planet, and the planet lies at the origin, where the menu is opened.
    Body* sun = addBody("Sun", -5, 0, 100, Vector(0.25, -0.5, 0));
    Body* planet = addBody("Planet", 0, 0, 2, Vector(1, 1, 0));
    const Vector sunVelocity = sun->velocity;
    const Vector momentum = momentumOf(*world());
    const Vector planetVelocity = planet->velocity;
    world()->selectedId = planet->id;
    window->s_updatecontrols();
    window->modified = false;
    view()->repaint();
    const int stepsBefore = window->document->history()->count();

    bool asked = false;
    // Set before the menu opens, because the dialog runs inside the call that chooses the entry.
    answerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<OrbitDialog*>(modal);
        // Any other dialog is closed so that the test goes on. It then fails because nothing was
        // asked.
        if (!dialog) {
            modal->close();
            return;
        }
        asked = true;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Orbit around Sun"));
        QVERIFY(dialog->keepCentreOfMass->isChecked());
        dialog->eccentricity->setValue(eccentricity);
        dialog->place->setCurrentIndex(place);
        dialog->keepCentreOfMass->setChecked(keepCentreOfMass);
        dialog->buttons->button(QDialogButtonBox::Ok)->click();
    });
    // Four steps down reach the fourth entry, index 3 in the texts seen, and Return chooses it.
    const MenuSeen seen =
        contextMenuAt(view(), QPoint(400, 200), {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    QVERIFY(seen.shown);
    QCOMPARE(seen.texts.value(3), QStringLiteral("Orbit around Sun..."));
    QVERIFY(asked);

    // Worked out afresh from positions and velocities, so it tells what the world now holds and
    // not what the dialog was given.
    const BodyOrbit orbit = bodyOrbit(*world(), *planet);
    QCOMPARE(orbit.primary, sun);
    QVERIFY(std::abs(orbit.elements.eccentricity - eccentricity) <= 1e-12);
    const double distance = 5;
    // The planet stays where it is and only velocities change, so its distance of 5 becomes the
    // apsis that was chosen. At apoapsis with 0.9 the semi-major axis is 5/1.9, about 2.63.
    const double apsis = place == 0 ? orbit.elements.periapsis : orbit.elements.apoapsis;
    QVERIFY(std::abs(apsis - distance) <= 1e-12 * distance);
    if (keepCentreOfMass) {
        const Vector after = momentumOf(*world());
        // To keep the centre of mass on its course, the star has to take up the opposite of the
        // planet's change in momentum.
        QVERIFY(std::abs(after.x - momentum.x) <= 1e-12 && std::abs(after.y - momentum.y) <= 1e-12);
    } else {
        QCOMPARE(sun->velocity.x, sunVelocity.x);
        QCOMPARE(sun->velocity.y, sunVelocity.y);
    }
    QVERIFY(window->modified);
    // Even when the star's velocity changes along with the planet's, the history gains a single
    // step.
    QCOMPARE(window->document->history()->count(), stepsBefore + 1);
    QCOMPARE(window->document->history()->undoText(), QStringLiteral("Orbit of Planet"));

    QVERIFY(window->document->undo());
    // The bodies are looked up again by name, not reached through the pointers from before the
    // undo.
    const Body* undone = world()->getBody("Planet");
    QCOMPARE(undone->velocity.x, planetVelocity.x);
    QCOMPARE(undone->velocity.y, planetVelocity.y);
    QCOMPARE(world()->getBody("Sun")->velocity.x, sunVelocity.x);
}

void ReadingOrbitsTest::lessonOpensWithNotesSelectionAndOrbit()
{
    // Nothing is shown at the start, so the ticks found after opening come from the lesson's file.
    QVERIFY(!window->orbitEntries->showOrbit->isChecked());
    QVERIFY(window->openWorldFile(ORBITELLE_LESSON));
    const NotesBox* notes = window->notesBox;
    QVERIFY(notes->box->isVisibleTo(window.get()));
    QVERIFY(notes->text->isReadOnly());
    QVERIFY(notes->text->toPlainText().startsWith(QStringLiteral("Kepler's laws\n")));
    QCOMPARE(window->nameEdit->text(), QStringLiteral("Stretched"));
    QVERIFY(window->orbitEntries->showOrbit->isChecked());
    QVERIFY(window->orbitEntries->showSweptAreas->isChecked());
    QVERIFY(view()->orbits.isOrbitShown());
    QCOMPARE(window->orbitReadout->primary->text(), QStringLiteral("Star"));
    // An empty or unreadable row counts as 0 and fails. The tolerance is wide because the panel
    // shows a rounded number.
    QVERIFY(std::abs(panelNumber(window->orbitReadout->eccentricity->text()).value_or(0) - 0.6) < 1e-3);

    // Save As keeps the notes; a world without them hides the box.
    const QString saved = path("lesson.txt");
    // With a name already set, saving has a file to write to without asking for one.
    window->saveName = saved;
    window->s_save();
    QVERIFY(contentOf(saved).startsWith("# Kepler's laws\n"));
    // Put in place beforehand, for the question about unsaved changes that starting a new world
    // may ask.
    window->answers = {QMessageBox::Discard};
    window->s_new();
    QVERIFY(!notes->box->isVisibleTo(window.get()));
    window->openWorldFile(saved);
    QVERIFY(notes->box->isVisibleTo(window.get()));
}

void ReadingOrbitsTest::notesReadAsParagraphs_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("shown");
    QTest::newRow("title and wrapped lines") << QStringList{"Title", "one line", "and the next."}
                                              << QStringLiteral("Title\none line and the next.");
    // Lines run together until an empty one, and that one stays as a gap between paragraphs. The
    // first line is the title and is never joined with what follows.
    QTest::newRow("an empty line ends a paragraph")
        << QStringList{"Title", "First law:", "an ellipse.", "", "Second law:", "areas."}
        << QStringLiteral("Title\nFirst law: an ellipse.\n\nSecond law: areas.");
    // A dash or a number with a bracket starts a line of its own. The line after it carries no
    // mark, so it is trimmed and joined to the item above.
    QTest::newRow("list items keep their lines")
        << QStringList{"Steps", "- press Start", "  and wait,", "2) select a planet"}
        << QStringLiteral("Steps\n- press Start and wait,\n2) select a planet");
    QTest::newRow("a title alone, leading gaps dropped") << QStringList{"", "  Title  "} << QStringLiteral("Title");
    QTest::newRow("none") << QStringList{} << QString();
}

void ReadingOrbitsTest::notesReadAsParagraphs()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, shown);
    std::vector<std::string> notes;
    for (const QString& line : lines)
        notes.push_back(line.toStdString());
    QCOMPARE(notesText(notes), shown);
}

void ReadingOrbitsTest::notesStayInSight_data()
{
    QTest::addColumn<QSize>("size");

    QTest::newRow("1600 x 1000") << QSize(1600, 1000);
    QTest::newRow("1600 x 1080") << QSize(1600, 1080);
    // 1920 x 1080 at a scale factor of 2.
    QTest::newRow("960 x 540") << QSize(960, 540);
}

void ReadingOrbitsTest::notesStayInSight()
{
    QFETCH(QSize, size);

    // Replaces the window that init opened and set to a fixed scale, so the size under test is the
    // first one this window is given.
    window = std::make_unique<AnsweredWindow>();
    window->showNormal();
    window->resize(size);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(window->openWorldFile(ORBITELLE_LESSON));
    // The window keeps its height rather than growing past the screen, and
    // the notes and the status bar stand within it, the notes a few lines high.
    auto inSight = [this](const QWidget* widget) {
        // The widget's corner is mapped into the window, and its whole rectangle has to lie
        // inside; a widget that is partly cut off does not count.
        return window->rect().contains(QRect(widget->mapTo(window.get(), QPoint()), widget->size()));
    };
    const QPlainTextEdit* notes = window->notesBox->text;
    // Layout and the window system answer a resize later, through events, so the size is waited
    // for. A window that had grown to fit the notes would never come back to it.
    QTRY_COMPARE(window->size(), size);
    QTRY_VERIFY(inSight(notes));
    QVERIFY(notes->viewport()->height() >= 3 * notes->fontMetrics().lineSpacing());
    QVERIFY(inSight(window->statusBar()));
    QVERIFY(inSight(window->startStopButton));
}

void ReadingOrbitsTest::movesAlongTheTimelineRestartTheWatch_data()
{
    QTest::addColumn<QString>("move");

    QTest::newRow("Step Back") << "back";
    // Forwards from the run's end: a new update, the time never going back.
    QTest::newRow("Step Forward") << "forward";
    QTest::newRow("the run undone") << "undo";
}

void ReadingOrbitsTest::movesAlongTheTimelineRestartTheWatch()
{
    QFETCH(QString, move);

    // A circular orbit of period 2π·sqrt(4³ / 101), about 5.
    addBody("Sun", 0, 0, 100);
    // The speed of a circle: the square root of 101/4, about 5.02, from the masses of both bodies
    // and the distance of 4.
    world()->selectedId = addBody("Planet", 4, 0, 1, Vector(0, std::sqrt(101.0 / 4), 0))->id;
    window->orbitEntries->showSweptAreas->setChecked(true);
    // A reference to the view's own watch, so the checks after the move see its new state without
    // fetching it again.
    const OrbitWatch& watch = view()->orbits.watch();
    window->startAction->trigger();
    // The limit ends the loop if no turn is ever counted, and the comparison below then fails
    // instead of the test hanging.
    for (int tick = 0; tick < 100000 && watch.completedTurns() < 1; ++tick) {
        // The updates are called by hand, without waiting for the timer, and the watch is told of
        // each one so that it misses no part of the turn.
        window->s_updateworld();
        view()->orbits.follow(*world(), true);
    }
    window->stopAction->trigger();
    window->s_updatecontrols();
    QCOMPARE(watch.completedTurns(), 1);
    QCOMPARE(window->orbitReadout->turns->text(), QStringLiteral("1"));
    // There have to be areas before the move, or finding none afterwards would prove nothing.
    QVERIFY(!watch.sweptAreas().wedges().empty());

    if (move == "back")
        window->stepBackAction->trigger();
    else if (move == "forward")
        window->stepForwardAction->trigger();
    else
        QVERIFY(window->document->undo());
    // The watch is checked without another call to follow, so the move itself has to have
    // restarted it.
    QCOMPARE(watch.completedTurns(), 0);
    QVERIFY(watch.sweptAreas().wedges().empty());
    QCOMPARE(window->orbitReadout->turns->text(), QStringLiteral("0"));
    QCOMPARE(window->orbitReadout->measuredPeriod->text(), QString());
}

void ReadingOrbitsTest::orbitChoicesAreKept()
{
    window->orbitEntries->showSweptAreas->trigger();
    QVERIFY(view()->orbits.areSweptAreasShown());
    QVERIFY(!view()->orbits.isOrbitShown());
    // The first window is gone before the second opens, so the choice can only have come through
    // the saved settings. The orbit's own entry stays off, which shows that the two are kept
    // apart.
    window.reset();
    openWindow();
    QVERIFY(window->orbitEntries->showSweptAreas->isChecked());
    QVERIFY(!window->orbitEntries->showOrbit->isChecked());
    QVERIFY(view()->orbits.areSweptAreasShown());
}

QTEST_MAIN(ReadingOrbitsTest)
#include "ReadingOrbitsTest.moc"
