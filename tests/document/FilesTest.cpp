// New, Open, Save and the snapshots as the document does them: Open reads a
// file as the runner does and resets once; a file that fails changes nothing;
// saving writes the moment and leaves the rest; snapshot labels, two stores
// in one second, and what a restore resets.

#include "DocumentFixture.h"

#include "WorldFiles.h"

#include <QDir>
#include <QTime>

#include <string>
#include <vector>

namespace {

/// Every signal the document sends, in order, by name.
void listen(WorldDocument& doc, std::vector<std::string>& heard)
{
    // The connections name no receiver object, so they last as long as the document, and heard is
    // held by reference. The caller's vector must therefore outlive the last signal it is to
    // record. A replacement that is neither New nor Open is heard as Restore.
    QObject::connect(&doc, &WorldDocument::worldReplaced, [&heard](WorldDocument::Replacement how) {
        heard.push_back(how == WorldDocument::Replacement::New    ? "replaced by New"
                        : how == WorldDocument::Replacement::Open ? "replaced by Open"
                                                                  : "replaced by Restore");
    });
    QObject::connect(&doc, &WorldDocument::worldEdited, [&heard] { heard.push_back("edited"); });
    QObject::connect(&doc, &WorldDocument::ticked, [&heard] { heard.push_back("ticked"); });
    QObject::connect(&doc, &WorldDocument::runStarted, [&heard] { heard.push_back("run started"); });
    QObject::connect(&doc, &WorldDocument::runStopped, [&heard] { heard.push_back("run stopped"); });
    QObject::connect(&doc, &WorldDocument::modifiedChanged, [&heard](bool on) {
        heard.push_back(on ? "modified" : "unmodified");
    });
    QObject::connect(&doc, &WorldDocument::seriesRestarted, [&heard] { heard.push_back("series restarted"); });
    QObject::connect(&doc, &WorldDocument::snapshotStored, [&heard] { heard.push_back("stored"); });
    QObject::connect(&doc, &WorldDocument::snapshotsCleared, [&heard] { heard.push_back("snapshots cleared"); });
    QObject::connect(&doc, &WorldDocument::fileOpened, [&heard] { heard.push_back("file opened"); });
    QObject::connect(&doc, &WorldDocument::fileSaved, [&heard] { heard.push_back("file saved"); });
}

std::string textOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(unreadable)");
}

} // namespace

TEST_F(DocumentTest, OpenReadsTheFileAsTheRunnerDoesAndResetsOnce)
{
    // Gives each later check something to reset: a second snapshot, an undo step and a run in
    // progress. The listener is connected only afterwards, so heard holds the signals of Open
    // alone.
    doc.store(QTime(10, 0, 0));
    doc.createBody();
    doc.startRun();
    doc.tick();
    std::vector<std::string> heard;
    listen(doc, heard);

    openFixture();

    World read;
    WorldTextReport report;
    QString message;
    ASSERT_TRUE(readWorldFile(fixturePath(), read, &report, &message));
    EXPECT_EQ(worldText(world()), worldText(read));
    // Ids start again at 100 in the order of the file, although the document had already made
    // bodies before.
    EXPECT_EQ(world().getBody("Sun")->id, 100);
    EXPECT_EQ(world().getBody("Stone")->id, 103);
    // The order matters to listeners. The run ends before anything is replaced, and the snapshot
    // of the opened world is already stored when worldReplaced is sent. Comparing the whole list
    // also shows that each signal came just once.
    EXPECT_EQ(heard, (std::vector<std::string>{"run stopped", "snapshots cleared", "series restarted", "unmodified",
                                               "stored", "replaced by Open", "file opened"}));
    EXPECT_FALSE(doc.isRunning());
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(doc.series().started());
    // The world as opened is the one snapshot, restored at once to the same world.
    ASSERT_EQ(doc.snapshots().size(), 1);
    const std::string opened = worldText(world());
    // Set directly in the world, past the undo history, so that the restore has a difference to
    // take back.
    world().gravityConstant = 3;
    doc.restore(doc.snapshots().firstKey());
    EXPECT_EQ(worldText(world()), opened);
}

TEST_F(DocumentTest, AnOpenedWorldRunsAtASpeedTheSliderShows)
{
    // Whatever the file says, the speed ends up as a whole number from 1 to 10: 25 and 1e300
    // become 10, 2.5 becomes 2, and -4 and NaN become 1. Other values, such as G 5, stay as read.
    const struct {
        const char* text;
        double speed;
        double gravity;
    } cases[] = {
        {"G 5\n", 1, 5},
        {"SIMSPEED 25\n", 10, 1},
        {"SIMSPEED 2.5\n", 2, 1},
        {"SIMSPEED -4\n", 1, 1},
        {"SIMSPEED nan\n", 1, 1},
        {"SIMSPEED 1e300\n", 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(writeBytes(path("speed.orbitelle"), c.text));
        QString message;
        ASSERT_TRUE(doc.open(path("speed.orbitelle"), nullptr, &message));
        EXPECT_EQ(world().simSpeed, c.speed);
        EXPECT_EQ(world().gravityConstant, c.gravity);
        // A file with a single line still replaces the whole world. The fixture's bodies are gone,
        // and fields the file does not mention have their defaults.
        EXPECT_EQ(world().bodies->getElements(), 0);
        EXPECT_EQ(world().viewSize, 20.0);
    }
}

TEST_F(DocumentTest, AFileThatCannotBeOpenedChangesNothing)
{
    ASSERT_TRUE(writeBytes(path("numbers.txt"), "1 2 3\n4 5 6\n"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"missing.orbitelle", "Cannot open "},
        {"folder", "it is a folder"},
        {"numbers.txt", "is not a world file"},
    };
    // Puts the document in the middle of a run, with a second snapshot and an undo step, so that a
    // failed Open has all of these to lose.
    doc.store(QTime(9, 0, 0));
    doc.createBody();
    doc.startRun();
    doc.tick();
    const Seen before(world());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> heard;
        // Both connections end when guard is destroyed at the end of the round. Without it, later
        // signals would write into a heard that no longer exists.
        QObject guard;
        QObject::connect(&doc, &WorldDocument::worldReplaced, &guard, [&heard] { heard.push_back("replaced"); });
        QObject::connect(&doc, &WorldDocument::runStopped, &guard, [&heard] { heard.push_back("stopped"); });
        QString message;
        EXPECT_FALSE(doc.open(path(c.name), nullptr, &message));
        EXPECT_NE(message.indexOf(c.says), -1) << message.toStdString();
        EXPECT_NE(message.indexOf(QDir::toNativeSeparators(path(c.name))), -1) << message.toStdString();
        EXPECT_EQ(Seen(world()), before);
        EXPECT_TRUE(doc.isRunning());
        EXPECT_TRUE(doc.isModified());
        EXPECT_EQ(doc.snapshots().size(), 2);
        EXPECT_TRUE(heard.empty());
    }
    // A run becomes an undo step only when it stops. The two steps are the new body and this run,
    // so the failed opens neither cleared the history nor cut the run short.
    doc.stopRun();
    EXPECT_EQ(steps(), 2);
}

TEST_F(DocumentTest, SavingWritesTheMomentAndLeavesTheRest)
{
    doc.startRun();
    for (int i = 0; i < 5; ++i)
        doc.tick();
    std::vector<std::string> heard;
    listen(doc, heard);
    QString error;
    ASSERT_TRUE(doc.save(path("saved.orbitelle"), &error)) << error.toStdString();
    EXPECT_EQ(heard, std::vector<std::string>{"file saved"});
    EXPECT_EQ(textOf(path("saved.orbitelle")), worldText(world()));
    EXPECT_TRUE(doc.isRunning());
    // The run has modified the document, and saving does not take that mark away.
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(doc.snapshots().size(), 1);
    EXPECT_EQ(steps(), 0);

    // A save that fails says why and leaves the old file whole.
    const std::string old = textOf(path("saved.orbitelle"));
    // Moves the world on from what was saved, so a stray write to the old file would change its
    // text. The two saves below must fail, one because its path is a folder, the other because its
    // folder does not exist.
    doc.tick();
    ASSERT_TRUE(QDir(dir.path()).mkdir("saved.orbitelle.d"));
    EXPECT_FALSE(doc.save(path("saved.orbitelle.d"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(doc.save(path("no such folder/saved.orbitelle"), &error));
    EXPECT_EQ(textOf(path("saved.orbitelle")), old);
    EXPECT_EQ(heard, (std::vector<std::string>{"file saved", "ticked"}));
}

TEST_F(DocumentTest, NewGivesAnEmptyStoppedDocument)
{
    doc.createBody();
    doc.store(QTime(11, 0, 0));
    doc.startRun();
    doc.tick();
    std::vector<std::string> heard;
    listen(doc, heard);

    doc.newDocument();

    EXPECT_EQ(worldText(world()), worldText(World()));
    EXPECT_EQ(world().selectedId, 0);
    EXPECT_EQ(world().elapsedTime, 0.0);
    EXPECT_FALSE(doc.isRunning());
    EXPECT_FALSE(doc.isModified());
    EXPECT_TRUE(doc.snapshots().isEmpty());
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(doc.series().started());
    // Unlike Open, New stores no snapshot of the new world, so nothing is heard between unmodified
    // and the replacement.
    EXPECT_EQ(heard, (std::vector<std::string>{"run stopped", "snapshots cleared", "series restarted", "unmodified",
                                               "replaced by New"}));
}

TEST_F(DocumentTest, ASnapshotIsLabelledByTheTimeOfDay)
{
    // The labels use the twelve-hour clock, in which hour 0 is 12 AM and hour 12 is 12 PM; hour 15
    // becomes 03.
    const struct {
        QTime time;
        const char* label;
    } cases[] = {
        {QTime(15, 7, 9), "03:07:09 PM"},
        {QTime(0, 0, 1), "12:00:01 AM"},
        {QTime(12, 30, 0), "12:30:00 PM"},
    };
    doc.setModified(false);
    for (const auto& c : cases) {
        std::vector<std::string> heard;
        QObject guard;
        QObject::connect(&doc, &WorldDocument::snapshotStored, &guard,
                         [&heard](const QString& label) { heard.push_back(label.toStdString()); });
        EXPECT_EQ(doc.store(c.time).toStdString(), c.label);
        EXPECT_EQ(heard, std::vector<std::string>{c.label});
        // value gives an empty string for a missing key, so this fails as well if the snapshot was
        // kept under another label.
        EXPECT_EQ(doc.snapshots().value(c.label).toStdString(), worldText(world()));
    }
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(steps(), 0);
}

TEST_F(DocumentTest, TwoStoresUnderOneLabelRestoreTheLaterWorld)
{
    world().gravityConstant = 2;
    const QString label = doc.store(QTime(15, 7, 9));
    world().gravityConstant = 3;
    // A label goes only down to the second, so a second store within it replaces the first instead
    // of adding an entry.
    EXPECT_EQ(doc.store(QTime(15, 7, 9)), label);
    EXPECT_EQ(doc.snapshots().size(), 2); // with the one Open took
    // A value that neither snapshot holds, so the 3 found after the restore can only come from the
    // later one.
    world().gravityConstant = 9;
    doc.restore(label);
    EXPECT_EQ(world().gravityConstant, 3.0);
}

TEST_F(DocumentTest, RestoreEndsTheRunAndResetsTimeTracesSelectionAndIds)
{
    select("Moon");
    const QString label = doc.store(QTime(8, 0, 0));
    const std::string stored = worldText(world());
    doc.startRun();
    for (int i = 0; i < 5; ++i)
        doc.tick();
    // Without trace pieces at this point, finding none after the restore would prove nothing.
    ASSERT_GT(world().traces->getElements(), 0);
    // The run has marked the document as modified. Clearing the mark here shows below that a
    // restore does not set it again.
    doc.setModified(false);

    doc.restore(label);
    EXPECT_FALSE(doc.isRunning());
    EXPECT_EQ(world().elapsedTime, 0.0);
    EXPECT_EQ(world().traces->getElements(), 0);
    EXPECT_EQ(world().selectedId, 0);
    // The bodies are made anew from the stored text and numbered from 100, which gives Rock, the
    // third one, 102 again.
    EXPECT_EQ(world().getBody("Rock")->id, 102);
    EXPECT_EQ(worldText(world()), stored);
    EXPECT_FALSE(doc.isModified());
    EXPECT_FALSE(doc.series().started());
    // The run is a step, and the restore one after it.
    ASSERT_EQ(steps(), 2);
    EXPECT_EQ(doc.history()->undoText().toStdString(), "Restore 08:00:00 AM");
    EXPECT_EQ(doc.history()->text(0).toStdString(), "Run");

    // A snapshot restores any number of times; a label without one gives an
    // empty default world.
    world().gravityConstant = 8;
    doc.restore(label);
    EXPECT_EQ(worldText(world()), stored);
    // A null label matches no snapshot. The restore still goes ahead and leaves an empty default
    // world, without marking the document as modified.
    doc.restore(QString());
    EXPECT_EQ(worldText(world()), worldText(World()));
    EXPECT_FALSE(doc.isModified());
}
