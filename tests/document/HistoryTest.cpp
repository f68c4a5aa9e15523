// The Edit menu's history as the document keeps it: every kind of step taken
// back and done again bit for bit, in a world just opened, after a run in
// which two bodies merged and after a restore; a run as one step; merged
// steps; edits that are no steps; the modified flag after undo and redo; and
// the history's bounds.

#include "DocumentFixture.h"
#include "OrbitByNumbers.h"

#include "World.h"
#include "WorldDocument.h"

#include <functional>
#include <string>

namespace {

struct Kind {
    const char* name;
    /// The step's text, as the Edit menu's entries show it after "Undo ".
    std::string text;
    std::function<void(WorldDocument&)> edit;
    /// What makes the edit change something, as a step of its own.
    std::function<void(WorldDocument&)> prepare = nullptr;
};

} // namespace

TEST_F(DocumentTest, EveryKindOfStepIsUndoneAndRedoneBitForBit)
{
    const auto bodyNamed = [](WorldDocument& d, const char* name) { return d.world().getBody(name); };
    const auto selectIn = [](WorldDocument& d, const char* name) { d.world().selectedId = d.world().getBody(name)->id; };
    const std::vector<Kind> kinds = {
        {"panel edit", "Mass of Moon",
         [&](WorldDocument& d) { d.edit("Mass of Moon", true, [&] { bodyNamed(d, "Moon")->mass = 2.5; }); }},
        {"rename", "Name of Moon",
         [&](WorldDocument& d) { d.edit("Name of Moon", true, [&] { d.world().setName(bodyNamed(d, "Moon"), "Luna"); }); }},
        {"create", "Create New_Object", [](WorldDocument& d) { d.createBody(); }},
        {"create and place", "Create New_Object",
         [](WorldDocument& d) {
             d.createBody();
             d.world().getBody(d.world().selectedId)->position = Vector(5, 2, 0);
             d.placedNewBody();
         }},
        {"delete", "Delete Moon",
         [&](WorldDocument& d) {
             selectIn(d, "Moon");
             d.deleteSelectedBody();
         }},
        {"circular orbit", "Circular orbit of Moon",
         [&](WorldDocument& d) {
             selectIn(d, "Moon");
             EXPECT_TRUE(d.circularOrbitOfSelected());
         }},
        {"orbit by its numbers", "Orbit of Moon",
         [&](WorldDocument& d) {
             selectIn(d, "Moon");
             OrbitRequest request;
             request.eccentricity = 0.5;
             request.place = OrbitRequest::Place::Apoapsis;
             EXPECT_TRUE(d.orbitOfSelected(request));
         }},
        {"dragged velocity", "Velocity of Sun",
         [&](WorldDocument& d) {
             selectIn(d, "Sun");
             bodyNamed(d, "Sun")->velocity = Vector(1, 1, 0);
             d.draggedVelocity();
         }},
        {"clear trace lines", "Clear trace lines", [](WorldDocument& d) { d.clearTraces(); },
         [this](WorldDocument&) { run(3); }},
        {"restore", "Restore ",
         [](WorldDocument& d) { d.restore(d.snapshots().firstKey()); },
         [this](WorldDocument& d) {
             run(2);
             d.edit("G", true, [&] { d.world().gravityConstant = 2.5; });
         }},
        {"run", "Run", [this](WorldDocument&) { run(5); }},
    };

    for (const char* context : {"just opened", "after a run with a merge", "after a restore"}) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + ", " + context);
            // Each kind from the same start.
            openFixture();
            if (std::string(context) == "after a run with a merge") {
                run(30);
                ASSERT_EQ(world().bodies->getElements(), 3);
                ASSERT_GT(world().traces->getElements(), 0);
            } else if (std::string(context) == "after a restore") {
                doc.edit("G", true, [&] { world().gravityConstant = 1.5; });
                run(3);
                doc.restore(doc.snapshots().firstKey());
                ASSERT_EQ(world().gravityConstant, 1.0);
                ASSERT_EQ(world().elapsedTime, 0.0);
            }
            if (kind.prepare)
                kind.prepare(doc);
            const int before = steps();
            const Seen start(world());
            kind.edit(doc);
            const Seen done(world());
            ASSERT_NE(done, start) << "the edit changed nothing";
            ASSERT_EQ(steps(), before + 1);
            EXPECT_EQ(doc.history()->undoText().left(int(kind.text.size())).toStdString(), kind.text);

            ASSERT_TRUE(doc.undo());
            EXPECT_EQ(Seen(world()), start);
            ASSERT_TRUE(doc.redo());
            EXPECT_EQ(Seen(world()), done);
            ASSERT_TRUE(doc.undo());
            EXPECT_EQ(Seen(world()), start);
        }
    }
}

TEST_F(DocumentTest, ARunIsOneStep)
{
    select("Moon");
    const Seen atStart(world());
    std::vector<std::string> heard;
    QObject::connect(&doc, &WorldDocument::runStarted, [&] { heard.push_back("started"); });
    QObject::connect(&doc, &WorldDocument::runStopped,
                     [&] { heard.push_back("stopped after " + std::to_string(steps()) + " step"); });

    doc.startRun();
    EXPECT_TRUE(doc.isRunning());
    doc.tick();
    EXPECT_TRUE(doc.series().started());
    for (int i = 0; i < 30; ++i)
        doc.tick();
    // Edits while running belong to the run; nothing is undone under it.
    doc.edit("Speed factor", true, [&] { world().simSpeed = 2; });
    doc.tick();
    doc.clearTraces();
    doc.tick();
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(doc.undo());
    doc.stopRun();
    EXPECT_FALSE(doc.isRunning());
    EXPECT_EQ(heard, (std::vector<std::string>{"started", "stopped after 1 step"}));

    ASSERT_EQ(steps(), 1);
    EXPECT_EQ(doc.history()->undoText().toStdString(), "Run");
    EXPECT_EQ(world().bodies->getElements(), 3);
    const Seen atStop(world());
    world().viewX = 2.5; // the camera, not the world

    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(world().viewX, 2.5);
    world().viewX = 0;
    EXPECT_EQ(Seen(world()), atStart);
    EXPECT_EQ(world().traces->getElements(), 0);
    EXPECT_EQ(world().simSpeed, 1.0);
    EXPECT_EQ(world().selectedId, world().getBody("Moon")->id);
    // The series starts again from the world before the run.
    EXPECT_FALSE(doc.series().started());

    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(Seen(world()), atStop);

    // A run that changed nothing is no step.
    world().simSpeed = 0;
    doc.settle();
    run(3);
    EXPECT_EQ(steps(), 1);
}

TEST_F(DocumentTest, StepsWithOneMergeKeyInARowAreOne)
{
    select("Sun");
    const float green = world().getBody("Sun")->colorG;
    const auto drag = [&](int press, std::initializer_list<int> values) {
        for (int value : values)
            doc.edit("Green of Sun", true, [&] { world().getBody("Sun")->colorG = float(value / 255.0); },
                     QStringLiteral("green %1").arg(press));
    };
    drag(1, {100, 140, 180, 230});
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(world().getBody("Sun")->colorG, float(230 / 255.0));
    // A second drag is a second step; one that ends where it began none.
    drag(2, {20});
    drag(3, {90, 20});
    EXPECT_EQ(steps(), 2);
    // Steps without a key never merge.
    doc.edit("Green of Sun", true, [&] { world().getBody("Sun")->colorG = 0.5f; });
    doc.edit("Green of Sun", true, [&] { world().getBody("Sun")->colorG = 0.75f; });
    EXPECT_EQ(steps(), 4);

    while (doc.undo()) {
    }
    EXPECT_EQ(world().getBody("Sun")->colorG, green);
}

TEST_F(DocumentTest, EditsThatChangeNothingAreNoSteps)
{
    select("Moon");
    // The camera and the selection are the user's view, not the world.
    doc.edit("Size", false, [&] { world().viewSize = 7; });
    doc.edit("Center (X)", false, [&] { world().viewX = 1; });
    doc.edit("Track", false, [&] { world().trackMode = World::kTrackCenterOfMass; });
    doc.edit("Grid width", false, [&] { world().gridWidth = 3; });
    doc.edit("Select", false, [&] { world().selectedId = 0; });
    // Entries that store what is there already.
    select("Moon");
    doc.edit("Mass of Moon", true, [&] { world().getBody("Moon")->mass = 1; });
    doc.edit("G", true, [&] { world().gravityConstant = 1; });
    world().selectedId = 0;
    doc.deleteSelectedBody();
    EXPECT_FALSE(doc.circularOrbitOfSelected());
    EXPECT_EQ(steps(), 0);
    // Deleting without a selection still marks the document, as it always did.
    EXPECT_TRUE(doc.isModified());

    // Undo leaves the camera where the user put it.
    select("Moon");
    doc.edit("Mass of Moon", true, [&] { world().getBody("Moon")->mass = 3; });
    world().viewX = 4;
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(world().getBody("Moon")->mass, 1.0);
    EXPECT_EQ(world().viewX, 4.0);
    EXPECT_EQ(world().gridWidth, 3.0);
}

TEST_F(DocumentTest, AnEditWithinAnEditAndAChangeSettledAreNoStepsOfTheirOwn)
{
    select("Moon");
    doc.beginEdit();
    world().getBody("Moon")->mass = 2;
    doc.edit("Colour", true, [&] { world().getBody("Moon")->colorR = 0.5f; });
    doc.endEdit("Mass of Moon", true);
    ASSERT_EQ(steps(), 1);
    EXPECT_EQ(doc.history()->undoText().toStdString(), "Mass of Moon");

    // A change outside any edit, settled: the next step starts from it.
    world().getBody("Moon")->colorG = float(76 / 255.0);
    doc.settle();
    doc.edit("Radius of Moon", true, [&] { world().getBody("Moon")->radius = 0.7; });
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(world().getBody("Moon")->colorG, float(76 / 255.0));
    EXPECT_EQ(world().getBody("Moon")->radius, 0.3);
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(world().getBody("Moon")->mass, 1.0);
    EXPECT_EQ(world().getBody("Moon")->colorR, 1.0f);
}

TEST_F(DocumentTest, UndoAndRedoMarkTheDocumentAsTheirEditDid)
{
    struct Case {
        const char* edit;
        std::function<void()> apply;
        bool marks;
    };
    const std::vector<Case> cases = {
        {"mass", [&] { doc.edit("Mass", true, [&] { world().getBody("Moon")->mass = 2; }); }, true},
        {"options", [&] { doc.edit("Options", false, [&] { world().getBody("Moon")->drawTrace = false; }); }, false},
        {"create", [&] { doc.createBody(); }, true},
        {"clear trace lines", [&] { doc.clearTraces(); }, false},
        {"restore", [&] { doc.restore(doc.snapshots().firstKey()); }, false},
        {"run", [&] { run(3); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        openFixture();
        if (std::string(c.edit) == "clear trace lines" || std::string(c.edit) == "restore") {
            run(2);
            doc.history()->clear();
        }
        doc.setModified(false);
        c.apply();
        ASSERT_EQ(steps(), 1);
        for (auto step : {&WorldDocument::undo, &WorldDocument::redo}) {
            doc.setModified(false);
            ASSERT_TRUE((doc.*step)());
            EXPECT_EQ(doc.isModified(), c.marks);
        }
    }
}

TEST_F(DocumentTest, NewAndOpenStartTheHistoryAfresh)
{
    const std::vector<std::pair<const char*, std::function<void()>>> forgetters = {
        {"New", [&] { doc.newDocument(); }},
        {"Open", [&] { openFixture(); }},
    };
    for (const auto& [what, forget] : forgetters) {
        SCOPED_TRACE(what);
        openFixture();
        select("Moon");
        doc.edit("Mass", true, [&] { world().getBody("Moon")->mass = 2; });
        doc.undo();
        doc.edit("Mass", true, [&] { world().getBody("Moon")->mass = 4; });
        forget();
        EXPECT_EQ(steps(), 0);
        EXPECT_FALSE(doc.undo());
        EXPECT_FALSE(doc.redo());
        // And the history starts again from the new document.
        const int bodies = world().bodies->getElements();
        doc.createBody();
        ASSERT_TRUE(doc.undo());
        EXPECT_EQ(world().bodies->getElements(), bodies);
    }
}

// A run's step keeps a copy of every body: a world of many keeps fewer steps.
TEST_F(DocumentTest, ALargeWorldKeepsFewerSteps)
{
    EXPECT_EQ(WorldDocument::undoLimitFor(0), WorldDocument::kUndoLimit);
    EXPECT_EQ(WorldDocument::undoLimitFor(10000), WorldDocument::kUndoLimit);
    EXPECT_EQ(WorldDocument::undoLimitFor(100000000), 1);
    const int limit = WorldDocument::undoLimitFor(150000);
    EXPECT_LT(limit, WorldDocument::kUndoLimit / 2);
    EXPECT_GE(static_cast<double>(limit) * 150000 * sizeof(Body), 0.5 * WorldDocument::kHistoryBodyBytes);

    const int bodies = 12000;
    ASSERT_LT(WorldDocument::undoLimitFor(bodies), WorldDocument::kUndoLimit);
    doc.newDocument([&](World& w) {
        for (int i = 0; i < bodies; ++i)
            w.createBody(("Star" + std::to_string(i)).c_str())->position = Vector(i, 0, 0);
    });
    EXPECT_EQ(doc.history()->undoLimit(), WorldDocument::undoLimitFor(bodies));

    // The next small world keeps the usual number again.
    openFixture();
    EXPECT_EQ(doc.history()->undoLimit(), WorldDocument::kUndoLimit);
}

TEST_F(DocumentTest, TheHistoryIsBounded)
{
    select("Moon");
    for (int i = 1; i <= 150; ++i)
        doc.edit("Mass of Moon", true, [&] { world().getBody("Moon")->mass = i; });
    EXPECT_EQ(steps(), WorldDocument::kUndoLimit);
    while (doc.undo()) {
    }
    EXPECT_EQ(world().getBody("Moon")->mass, 150.0 - WorldDocument::kUndoLimit);
    // A few kilobytes a step in this small world.
    EXPECT_LT(doc.historyBytes(), std::size_t(WorldDocument::kUndoLimit) * 8 * 1024);

    // Trace lines that only the history keeps (here: cleared ones) beyond
    // its budget: the oldest steps let go of theirs first.
    openFixture();
    doc.setHistoryTracePieces(50);
    const Seen atOpen(world());
    std::vector<Seen> stops;
    for (int i = 0; i < 3; ++i) {
        run(10); // 30 to 40 pieces a run
        ASSERT_GE(world().traces->getElements(), 30);
        stops.emplace_back(world());
        doc.clearTraces();
    }
    ASSERT_EQ(steps(), 6);
    // The last run and its clearing keep theirs; the steps before let go.
    doc.undo();
    EXPECT_EQ(Seen(world()), stops[2]);
    for (int i : {1, 1, 0, 0}) {
        doc.undo();
        EXPECT_EQ(world().traces->getElements(), 0);
        EXPECT_EQ(Seen(world()).text, stops[i].text);
    }
    doc.undo();
    EXPECT_EQ(Seen(world()), atOpen);
}
