// The document's timeline: moving along it is a step of the history, runs
// join and go on from any moment, edits begin it afresh, and the series
// follows the world to the moment brought back.

#include "DocumentFixture.h"

#include "Timeline.h"

#include <vector>

namespace {

/// A run of `ticks` ticks from Start to Stop, and the world after each tick.
std::vector<Seen> recordRun(WorldDocument& doc, int ticks)
{
    std::vector<Seen> seen{Seen(doc.world())};
    doc.startRun();
    for (int i = 0; i < ticks; ++i) {
        doc.tick();
        seen.emplace_back(doc.world());
    }
    doc.stopRun();
    return seen;
}

std::string goToText(const World& world)
{
    return "Go to time " + QString::number(world.elapsedTime, 'g', 6).toStdString();
}

} // namespace

TEST_F(DocumentTest, EveryMoveAlongTheTimelineIsOneStepAndUndoComesBack)
{
    select("Moon");
    const std::vector<Seen> seen = recordRun(doc, 40);
    ASSERT_EQ(doc.timeline().last(), 40);
    const int before = steps();

    ASSERT_TRUE(doc.goTo(12));
    EXPECT_EQ(Seen(world()), seen[12]);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(doc.history()->undoText().toStdString(), goToText(world()));

    // A drag is one step, wherever it passes.
    doc.beginMove();
    for (long long moment : {20, 25, 5, 30})
        ASSERT_TRUE(doc.goTo(moment));
    doc.endMove();
    EXPECT_EQ(steps(), before + 2);
    EXPECT_EQ(Seen(world()), seen[30]);

    ASSERT_TRUE(doc.stepBack());
    EXPECT_EQ(Seen(world()), seen[29]);
    ASSERT_TRUE(doc.stepForward());
    EXPECT_EQ(Seen(world()), seen[30]);
    EXPECT_EQ(steps(), before + 4);

    for (int moment : {29, 30, 12, 40}) {
        ASSERT_TRUE(doc.undo());
        EXPECT_EQ(Seen(world()), seen[static_cast<std::size_t>(moment)]) << "undone to " << moment;
        EXPECT_EQ(doc.timeline().moment(), moment);
    }
    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(Seen(world()), seen[12]);
    EXPECT_EQ(world().selectedId, world().getBody("Moon")->id);

    // Nothing moves under a running clock.
    doc.startRun();
    EXPECT_FALSE(doc.goTo(3));
    EXPECT_FALSE(doc.stepBack());
    EXPECT_FALSE(doc.stepForward());
    doc.stopRun();
}

TEST_F(DocumentTest, AtTheLastMomentStepForwardMakesANewUpdate)
{
    recordRun(doc, 10);
    ASSERT_TRUE(doc.stepForward());
    EXPECT_EQ(doc.timeline().last(), 11);
    EXPECT_EQ(doc.history()->undoText().toStdString(), goToText(world()));
    const Seen after(world());

    WorldDocument straight;
    QString message;
    ASSERT_TRUE(straight.open(fixturePath(), nullptr, &message));
    for (int i = 0; i < 11; ++i)
        straight.tick();
    EXPECT_EQ(Seen(straight.world()), after);

    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.timeline().moment(), 10);
    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(Seen(world()), after);
}

TEST_F(DocumentTest, ARunFromAPastMomentGoesOnAsTheFirstDidAndIsUndoneToIt)
{
    const std::vector<Seen> seen = recordRun(doc, 40);
    ASSERT_TRUE(doc.goTo(15));
    doc.startRun();
    for (std::size_t moment = 16; moment <= 40; ++moment) {
        doc.tick();
        ASSERT_EQ(Seen(world()), seen[moment]) << moment;
    }
    doc.stopRun();
    ASSERT_EQ(doc.history()->undoText().toStdString(), "Run");

    // The run's undo brings back its first moment; the timeline stays whole.
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(Seen(world()), seen[15]);
    EXPECT_EQ(doc.timeline().moment(), 15);
    EXPECT_EQ(doc.timeline().last(), 40);
    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(Seen(world()), seen[40]);
}

TEST_F(DocumentTest, AnEditBeginsTheTimelineAfreshAndOnlyAnEdit)
{
    const std::vector<Seen> seen = recordRun(doc, 40);

    // The speed is no change of the world the timeline cannot follow.
    ASSERT_TRUE(doc.goTo(10));
    doc.edit("Speed factor", true, [&] { world().simSpeed = 3; });
    EXPECT_EQ(doc.timeline().last(), 40);
    // Nor is a colour the panel rounds as it shows a body: the moments stay
    // until a run goes on from this one.
    world().getBody("Moon")->colorR = 26.0f / 255.0f;
    doc.settle();
    EXPECT_EQ(doc.timeline().last(), 40);
    ASSERT_TRUE(doc.goTo(5));
    EXPECT_EQ(world().elapsedTime, seen[5].elapsedTime);

    // An edit at a past moment: the timeline begins there, the future gone.
    ASSERT_TRUE(doc.goTo(10));
    select("Moon");
    doc.edit("Mass of Moon", true, [&] { world().getBody("Moon")->mass = 2; });
    EXPECT_EQ(doc.timeline().first(), 0);
    EXPECT_EQ(doc.timeline().last(), 0);
    EXPECT_FALSE(doc.goTo(5));

    // Undone, the edit leaves the world as it was at moment 10, where the
    // timeline begins again; the moves before it come back as the worlds
    // they kept.
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(world().getBody("Moon")->mass, 1.0);
    EXPECT_EQ(doc.timeline().last(), 0);
    while (doc.history()->undoText().toStdString() != "Run")
        ASSERT_TRUE(doc.undo());
    EXPECT_EQ(world().elapsedTime, seen[40].elapsedTime);

    // An edit while running: the timeline begins at it.
    doc.startRun();
    for (int i = 0; i < 5; ++i)
        doc.tick();
    doc.edit("Mass of Moon", true, [&] { world().getBody("Moon")->mass = 3; });
    for (int i = 0; i < 5; ++i)
        doc.tick();
    doc.stopRun();
    EXPECT_EQ(doc.timeline().last(), 5);
}

TEST_F(DocumentTest, TheSeriesFollowsTheWorldToTheMomentBroughtBack)
{
    std::vector<Measurements> rows{};
    doc.startRun();
    for (int i = 0; i < 40; ++i) {
        doc.tick();
        rows.push_back(doc.series().buckets().back().last);
    }
    doc.stopRun();
    const Measurements start = doc.series().startRow();

    ASSERT_TRUE(doc.goTo(12));
    const Measurements& at12 = doc.series().buckets().back().last;
    EXPECT_EQ(at12.update, 12);
    EXPECT_EQ(at12.energy, rows[11].energy);
    EXPECT_EQ(at12.time, rows[11].time);

    ASSERT_TRUE(doc.goTo(40));
    EXPECT_EQ(doc.series().buckets().back().last.update, 40);
    EXPECT_EQ(doc.series().buckets().size(), std::size_t(40));

    // A run from moment 12 goes on from the series as it was then.
    ASSERT_TRUE(doc.goTo(12));
    doc.startRun();
    for (int i = 0; i < 3; ++i)
        doc.tick();
    doc.stopRun();
    EXPECT_EQ(doc.series().buckets().back().last.update, 15);
    EXPECT_EQ(doc.series().buckets().size(), std::size_t(15));
    EXPECT_EQ(doc.series().buckets().back().last.energy, rows[14].energy);

    // Undoing that run goes back to moment 12, and the series with it.
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.timeline().moment(), 12);
    EXPECT_EQ(doc.series().buckets().back().last.update, 12);
    EXPECT_EQ(doc.series().buckets().size(), std::size_t(12));
    EXPECT_EQ(doc.series().buckets().back().last.energy, rows[11].energy);
    EXPECT_EQ(doc.series().startRow().energy, start.energy);
    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(doc.series().buckets().size(), std::size_t(15));
}
