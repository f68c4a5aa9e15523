// The file commands: New, Open and Save As with the save confirmation, the
// `modified` flag that decides whether they ask, closing and quitting with
// unsaved changes, and saves and opens that fail.

#include "AnsweredWindow.h"
#include "TestSupport.h"
#include "GLFormat.h"
#include "NewFromTemplate.h"
#include "WindowTest.h"
#include "World.h"
#include "WorldTemplates.h"
#include "WorldText.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include <unistd.h>

using Command = std::function<void(AnsweredWindow*)>;
// Makes Command known to Qt's meta-type system, so that a test table can hold one in a column and
// QFETCH can take it out again. It has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(Command)

namespace {

// The tests compare the whole question with these two texts, so a change of wording in the window
// has to be made here too. The question on closing is checked only for the words "before closing".
const QString kBeforeNew =
    "The document may have changed. Would you like to save it before creating a new document?";
const QString kBeforeOpen =
    "The document may have changed. Would you like to save it before opening an existing document?";

} // namespace

// Each test, and each row of a test's table, gets its own AnsweredWindow, set up with answers and
// file names beforehand and asked afterwards for the questions, warnings and dialogs it counted.
// The folder behind path() is shared by them all, so a file written by one row is still there for
// the next.
class FileCommandsTest : public WindowTest<AnsweredWindow> {
    Q_OBJECT

private:
    int bodyCount() const { return world()->bodies->getElements(); }

    /// A document of `n` bodies with one snapshot, as if edited: modified.
    void makeDocument(int n)
    {
        // The bodies go straight into the world, past the window's own commands, and the flag is
        // then set by hand. The snapshot gives storeCombo one entry, by which a test can tell
        // whether the old document was kept.
        for (int i = 0; i < n; ++i)
            world()->createBody("Doc");
        window->s_store();
        window->modified = true;
    }

private slots:
    void initTestCase()
    {
        // A failure here stops the whole run, since Qt Test runs no test function once
        // initTestCase has failed.
        QVERIFY(dir.isValid());
        // Closing the window must not end the test program.
        QApplication::setQuitOnLastWindowClosed(false);
        // Two bodies, where the tests that open this file start from three: a count of 2
        // afterwards can come only from the file.
        World other;
        other.createBody("Opened");
        other.createBody("Opened");
        QVERIFY(writeFile(path("other.txt"), QByteArray::fromStdString(worldText(other))));
    }
    // Qt Test calls init and cleanup around every table row, so no flag, recorded question or
    // snapshot passes from one row to the next.
    void init() { window = std::make_unique<AnsweredWindow>(); }
    void cleanup() { window.reset(); }

    void modifiedDecidesWhetherNewAsks_data();
    void modifiedDecidesWhetherNewAsks();
    void newAndOpenFollowTheAnswer_data();
    void newAndOpenFollowTheAnswer();
    void newFromTemplateBuildsTheChosenWorld();
    void savingLeavesModifiedSoNewAsksAgain();
    void openingASavedFile();
    void savingWhileRunningWritesTheMomentAndRunsOn();
    void unreadableFileChangesNothing_data();
    void unreadableFileChangesNothing();
    void failedSaveWarnsAndKeepsTheOldFile_data();
    void failedSaveWarnsAndKeepsTheOldFile();
    void fullFileSystemKeepsTheOldFile_data();
    void fullFileSystemKeepsTheOldFile();
    void closingAsksLikeNew_data();
    void closingAsksLikeNew();
    void realConfirmationBox();
    void realOpenDialogAndWarning();
    void realTemplateDialog();
};

// Each row holds one command and whether it is expected to set `modified`. The test starts every
// command with the flag off and one selected body, which the edits of name, position, mass and
// colour act on.
void FileCommandsTest::modifiedDecidesWhetherNewAsks_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("sets");

    // Sets `modified`.
    QTest::newRow("tick") << Command([](AnsweredWindow* w) { w->s_updateworld(); }) << true;
    // The button is expected to set the flag, while the start and stop actions further down are
    // expected to leave it alone, so the two ways of starting are not interchangeable here.
    QTest::newRow("start/stop button") << Command([](AnsweredWindow* w) { w->startStopButton->click(); }) << true;
    QTest::newRow("new body") << Command([](AnsweredWindow* w) { w->newBodyAction->trigger(); }) << true;
    QTest::newRow("delete body") << Command([](AnsweredWindow* w) { w->deleteBodyAction->trigger(); }) << true;
    QTest::newRow("name") << Command([](AnsweredWindow* w) { typeInto(w->nameEdit, "Renamed"); }) << true;
    QTest::newRow("position x") << Command([](AnsweredWindow* w) { typeInto(w->posXEdit, "3"); }) << true;
    QTest::newRow("position y") << Command([](AnsweredWindow* w) { typeInto(w->posYEdit, "3"); }) << true;
    QTest::newRow("velocity x") << Command([](AnsweredWindow* w) { typeInto(w->velXEdit, "3"); }) << true;
    QTest::newRow("velocity y") << Command([](AnsweredWindow* w) { typeInto(w->velYEdit, "3"); }) << true;
    QTest::newRow("mass") << Command([](AnsweredWindow* w) { typeInto(w->massEdit, "3"); }) << true;
    QTest::newRow("radius") << Command([](AnsweredWindow* w) { typeInto(w->radiusEdit, "3"); }) << true;
    QTest::newRow("red") << Command([](AnsweredWindow* w) { w->redSlider->setValue(9); }) << true;
    QTest::newRow("green") << Command([](AnsweredWindow* w) { w->greenSlider->setValue(9); }) << true;
    QTest::newRow("blue") << Command([](AnsweredWindow* w) { w->blueSlider->setValue(9); }) << true;
    QTest::newRow("G") << Command([](AnsweredWindow* w) { typeInto(w->gravityEdit, "3"); }) << true;
    QTest::newRow("opening angle") << Command([](AnsweredWindow* w) { typeInto(w->gravityThetaEdit, "0.5"); })
                                   << true;
    QTest::newRow("speed") << Command([](AnsweredWindow* w) { w->speedSlider->setValue(4); }) << true;

    // Leaves it alone.
    QTest::newRow("save") << Command([this](AnsweredWindow* w) {
        w->saveName = path("row.txt");
        w->saveAction->trigger();
    }) << false;
    QTest::newRow("clear") << Command([](AnsweredWindow* w) { w->s_clear(); }) << false;
    QTest::newRow("store") << Command([](AnsweredWindow* w) { w->storeAction->trigger(); }) << false;
    // Restoring needs a snapshot to go back to, so one is stored first. The row therefore also
    // covers s_store, which must not set the flag either.
    QTest::newRow("restore") << Command([](AnsweredWindow* w) {
        w->s_store();
        w->restoreAction->trigger();
    }) << false;
    QTest::newRow("choose snapshot") << Command([](AnsweredWindow* w) {
        w->s_store();
        choose(w->storeCombo, 0);
    }) << false;
    QTest::newRow("print image") << Command([](AnsweredWindow* w) {
        w->printAccepted = false;
        w->printImageAction->trigger();
    }) << false;
    QTest::newRow("print text") << Command([](AnsweredWindow* w) {
        w->printAccepted = false;
        w->printTextAction->trigger();
    }) << false;
    QTest::newRow("start") << Command([](AnsweredWindow* w) { w->startAction->trigger(); }) << false;
    QTest::newRow("stop") << Command([](AnsweredWindow* w) { w->stopAction->trigger(); }) << false;
    // Eight actions share this row and the flag is read once after the last, so a failure says
    // that one of them set it but not which.
    QTest::newRow("camera") << Command([](AnsweredWindow* w) {
        for (QAction* a : {w->zoomInAction, w->zoomOutAction, w->panLeftAction, w->panRightAction,
                 w->panUpAction, w->panDownAction, w->findCenterAction, w->findSelectedAction})
            a->trigger();
    }) << false;
    QTest::newRow("view edits") << Command([](AnsweredWindow* w) {
        typeInto(w->viewSizeEdit, "30");
        typeInto(w->viewXEdit, "1");
        typeInto(w->viewYEdit, "1");
        typeInto(w->gridWidthEdit, "2");
    }) << false;
    QTest::newRow("track") << Command([](AnsweredWindow* w) { choose(w->trackCombo, 1); }) << false;
    QTest::newRow("draw options") << Command([](AnsweredWindow* w) { choose(w->drawOptionsCombo, 0); }) << false;
    QTest::newRow("body list") << Command([](AnsweredWindow* w) { choose(w->bodyCombo, 0); }) << false;
}

// Runs one command on a prepared document and checks the flag, then triggers New to see that the
// flag alone decides whether the question comes.
void FileCommandsTest::modifiedDecidesWhetherNewAsks()
{
    QFETCH(Command, command);
    QFETCH(bool, sets);
    // Black, so that sliders going to 0 when the selection goes away move
    // nothing: a slider that moves marks the document itself.
    Body* probe = world()->createBody("Probe");
    probe->colorR = 0;
    world()->selectedId = probe->id;
    // Brings the controls in line with the probe before the command runs. The flag is cleared
    // after this, so that nothing done in the set-up is taken for an effect of the command.
    window->s_updatecontrols();
    window->modified = false;

    command(window.get());
    QCOMPARE(window->modified, sets);

    // New asks exactly when something may be unsaved; Cancel keeps the document.
    const int bodies = bodyCount();
    window->newAction->trigger();
    QCOMPARE(window->questions, sets ? QStringList{kBeforeNew} : QStringList{});
    // The count to keep is taken after the command, because some commands change it: "new body"
    // adds to the probe. Where no question is expected, New goes straight through and leaves 0
    // bodies.
    QCOMPARE(bodyCount(), sets ? bodies : 0);
}

// Five answers for each of New and Open, ten rows in all. `replaced` says whether the old document
// must be gone afterwards, `warned` whether a failed save must have been reported.
void FileCommandsTest::newAndOpenFollowTheAnswer_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("saveName"); // "" cancels the save dialog
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("warned");

    const QString good = "saved.txt";
    // The folder in this name is never made, so the save fails after the dialog has given a name.
    // The command must then stop, or the unsaved document would be lost.
    const QString bad = "no such folder/saved.txt";
    for (bool open : {false, true}) {
        const char* what = open ? "open, " : "new, ";
        QTest::addRow("%scancel", what) << open << QMessageBox::Cancel << good << false << false;
        QTest::addRow("%sdiscard", what) << open << QMessageBox::Discard << good << true << false;
        QTest::addRow("%ssave, dialog cancelled", what) << open << QMessageBox::Save << "" << false << false;
        QTest::addRow("%ssave fails", what) << open << QMessageBox::Save << bad << false << true;
        QTest::addRow("%ssave", what) << open << QMessageBox::Save << good << true << false;
    }
}

// Starts from a running, modified document with three bodies and one snapshot, so that every part
// of it can be seen to survive a refused command or to be reset by one that goes through.
void FileCommandsTest::newAndOpenFollowTheAnswer()
{
    QFETCH(bool, open);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, saveName);
    QFETCH(bool, replaced);
    QFETCH(bool, warned);

    makeDocument(3);
    // Started before the text is taken, so that `running` tells the outcomes apart. The test
    // itself does not return to the event loop afterwards, and the later comparison with `before`
    // relies on no tick moving the bodies.
    window->s_start();
    const std::string before = worldText(*world());
    // An earlier row may have left this file, and its content must not pass for a save made by
    // this one.
    QFile::remove(path("saved.txt"));
    // The empty name in the table becomes a null QString, which stands for a cancelled save
    // dialog; other names are put into the test folder.
    window->saveName = saveName.isEmpty() ? QString() : path(saveName);
    window->openName = path("other.txt");
    window->answers = {answer};

    (open ? window->openAction : window->newAction)->trigger();

    QCOMPARE(window->questions, QStringList{open ? kBeforeOpen : kBeforeNew});
    // The save dialog belongs to the answer Save alone; Cancel and Discard must not bring it up.
    QCOMPARE(window->saveDialogs, answer == QMessageBox::Save ? 1 : 0);
    QCOMPARE(window->warnings.size(), warned ? 1 : 0);
    if (warned)
        QVERIFY2(window->warnings[0].contains(window->saveName), qPrintable(window->warnings[0]));
    // What was saved must be the old world, written before the new one took its place.
    if (answer == QMessageBox::Save && !warned && !saveName.isEmpty())
        QCOMPARE(contentOf(path("saved.txt")).toStdString(), before);
    if (replaced) {
        QVERIFY(!window->running);
        QVERIFY(!window->modified);
        // Open brings the two bodies of other.txt and one snapshot of them; New leaves neither
        // bodies nor snapshots.
        QCOMPARE(bodyCount(), open ? 2 : 0);
        QCOMPARE(window->storeCombo->count(), open ? 1 : 0);
    } else {
        QCOMPARE(worldText(*world()), before);
        QVERIFY(window->running);
        QVERIFY(window->modified);
        QCOMPARE(window->storeCombo->count(), 1);
        // A refused Open must stop before it asks for a file, so the question comes first and the
        // open dialog second.
        QCOMPARE(window->openDialogs, 0);
    }
}

// Each template's entry asks what New asks, then for the bodies and the seed,
// and makes the world they build a new document; cancelling keeps the old one.
void FileCommandsTest::newFromTemplateBuildsTheChosenWorld()
{
    // The menu entries are taken to be in the order of worldTemplates(), which is why entries[1]
    // can be checked against worldTemplates()[1] below.
    const QList<QAction*> entries = window->templatesMenu->actions();
    QCOMPARE(entries.size(), static_cast<int>(worldTemplates().size()));

    makeDocument(3);
    const std::string before = worldText(*world());
    // One answer for each of the two triggers, as the first, cancelled one leaves the document
    // modified and New's question comes again.
    window->answers = {QMessageBox::Discard, QMessageBox::Discard};
    // No templateChoice has been set yet, which makes this the cancelled dialog: it is counted,
    // but the world and the flag stay as they were even though the answer was Discard.
    entries[0]->trigger();
    QCOMPARE(window->templateDialogs, 1);
    QCOMPARE(worldText(*world()), before);
    QVERIFY(window->modified);

    // 500 bodies from seed 7. The same two numbers build a separate world below, and equal text
    // shows that the choice reached the template unchanged.
    window->templateChoice = TemplateChoice{500, 7};
    entries[1]->trigger();
    QCOMPARE(window->questions, QStringList({kBeforeNew, kBeforeNew}));
    World built;
    buildFromTemplate(worldTemplates()[1], built, 500, 7);
    QCOMPARE(worldText(*world()), worldText(built));
    QVERIFY(world()->gravityTheta > 0);
    // The edit has to show the new world's opening angle and not the one left from the old
    // document.
    QCOMPARE(window->gravityThetaEdit->text().toDouble(), world()->gravityTheta);
    QVERIFY(!window->modified);
    // The snapshot from makeDocument has gone with the old document, and there is nothing to undo
    // back into it.
    QCOMPARE(window->storeCombo->count(), 0);
    QVERIFY(!window->undoAction->isEnabled());
}

// A successful save does not clear the flag, so the question comes again even straight after
// saving. Only the number of questions matters here, so no answer is set.
void FileCommandsTest::savingLeavesModifiedSoNewAsksAgain()
{
    makeDocument(1);
    window->saveName = path("again.txt");
    window->saveAction->trigger();
    QVERIFY(QFile::exists(path("again.txt")));
    QVERIFY(window->modified);
    window->newAction->trigger();
    QCOMPARE(window->questions.size(), 1);
}

void FileCommandsTest::openingASavedFile()
{
    for (const char* name : {"Sun", "Earth", "Moon"})
        world()->createBody(name)->mass = 7;
    // 1234567.0 has seven digits and 0.1 has no exact binary form, so neither is a trivial number
    // to carry through text.
    world()->getBody("Earth")->position = Vector(1234567.0, 0.1, 0);
    const std::string saved = worldText(*world());
    window->saveName = path("three.txt");
    window->saveAction->trigger();

    // Empties the document without a question, so that the three bodies found later must have come
    // from the file.
    window->s_new();
    window->openName = path("three.txt");
    window->openAction->trigger();
    QVERIFY(window->questions.isEmpty());
    QCOMPARE(worldText(*world()), saved);
    // Ids count up from 100 in the order of creation: Sun 100, Earth 101, Moon 102. Reading the
    // file has to give the same ones again.
    QCOMPARE(world()->getBody("Sun")->id, 100);
    QCOMPARE(world()->getBody("Moon")->id, 102);
    QVERIFY(!window->running);
    QVERIFY(!window->modified);
    // Opening takes a snapshot of its own. Earth is then removed from the world by hand, and
    // Restore must bring it back from that snapshot.
    QCOMPARE(window->storeCombo->count(), 1);

    world()->getBody("Earth")->alive = false;
    world()->deleteBodies();
    window->restoreAction->trigger();
    QCOMPARE(worldText(*world()), saved);
}

void FileCommandsTest::savingWhileRunningWritesTheMomentAndRunsOn()
{
    world()->createBody("Runner")->velocity = Vector(1, 0, 0);
    window->s_start();
    // Lets the event loop run so that ticks can move the body and the save catches it on its way,
    // not at its starting place.
    QTest::qWait(150);
    window->saveName = path("running.txt");
    window->saveAction->trigger();
    // No tick can come between the save and this line.
    QCOMPARE(contentOf(path("running.txt")).toStdString(), worldText(*world()));
    QVERIFY(window->running);
    const double x = world()->getBody("Runner")->position.x;
    // Polls while handling events, so ticks go on. The runner is alone and moves along +x, so a
    // larger x shows that saving did not stop the simulation.
    QTRY_VERIFY(world()->getBody("Runner")->position.x > x);
}

// Three ways for a file to be unreadable; the last depends on file permissions and so means
// nothing to root.
void FileCommandsTest::unreadableFileChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("needsUser"); // root reads every file
    QTest::newRow("missing") << "missing.txt" << false;
    QTest::newRow("a folder") << "folder" << false;
    QTest::newRow("no permission") << "locked.txt" << true;
}

void FileCommandsTest::unreadableFileChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(bool, needsUser);
    if (needsUser && geteuid() == 0)
        QSKIP("root may read any file");
    QDir(dir.path()).mkdir("folder");
    QVERIFY(writeFile(path("locked.txt"), "G 7\n"));
    // An empty permission set takes away every right, the owner's read right included.
    QFile::setPermissions(path("locked.txt"), QFileDevice::Permissions());

    makeDocument(2);
    window->s_start();
    const std::string before = worldText(*world());
    window->openName = path(name);
    // The document is given up by the answer, yet it must survive: it may be replaced only once
    // the file has been read.
    window->answers = {QMessageBox::Discard};
    window->openAction->trigger();

    QCOMPARE(window->warnings.size(), 1);
    QVERIFY2(window->warnings[0].contains(path(name)), qPrintable(window->warnings[0]));
    QCOMPARE(worldText(*world()), before);
    QVERIFY(window->running);
    QVERIFY(window->modified);
    // The list and the snapshots behind it are checked separately, since either could be cleared
    // without the other.
    QCOMPARE(window->storeCombo->count(), 1);
    QCOMPARE(window->snapshots.size(), 1);
}

void FileCommandsTest::failedSaveWarnsAndKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("needsUser");
    QTest::newRow("missing folder") << dir.filePath("missing/world.txt") << false;
    // The target is the test folder itself, which exists but cannot be written as a file.
    QTest::newRow("a folder") << dir.path() << false;
    // Linux lets no one create a file directly under /proc, not even root, so this row needs no
    // skip.
    QTest::newRow("read-only file system") << "/proc/orbitelle-world.txt" << false;
    QTest::newRow("read-only folder") << dir.filePath("readonly/world.txt") << true;
}

void FileCommandsTest::failedSaveWarnsAndKeepsTheOldFile()
{
    QFETCH(QString, target);
    QFETCH(bool, needsUser);
    if (needsUser && geteuid() == 0)
        QSKIP("root may write into any folder");
    QDir(dir.path()).mkdir("readonly");
    QVERIFY(writeFile(dir.filePath("readonly/world.txt"), "OLD\n"));
    // Read and execute let the owner enter the folder and read the old file, but not create,
    // rename or remove anything in it.
    QFile::setPermissions(dir.filePath("readonly"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    makeDocument(1);
    // Called directly with the target, so neither the question nor the save dialog comes into it;
    // the result and the warning are what is tested.
    QVERIFY(!window->saveWorldFile(target));
    QCOMPARE(window->warnings.size(), 1);
    const QString warning = window->warnings[0];
    QVERIFY2(warning.contains(target), qPrintable(warning));
    // A reason follows the name.
    QVERIFY2(warning.section(target + ": ", 1).size() > 2, qPrintable(warning));
    QVERIFY(window->modified);
    // Only the read-only folder holds an older file at the target; in the other rows there is
    // nothing to compare.
    if (needsUser)
        QCOMPARE(contentOf(target), QByteArray("OLD\n"));
    // Gives the write right back, because the next row writes world.txt there again and the
    // temporary folder must be removable at the end.
    QFile::setPermissions(dir.filePath("readonly"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void FileCommandsTest::fullFileSystemKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("world text") << "text";
    QTest::newRow("graph picture") << "png";
}

void FileCommandsTest::fullFileSystemKeepsTheOldFile()
{
    QFETCH(QString, kind);
    // A child process whose files may not grow past 4 KiB saves a world or a
    // picture of many kilobytes over an older file.
    const QString target = path("full.txt");
    QVERIFY(writeFile(target, "OLD WORLD\n"));
    QProcess child;
    // The second argument is the limit in bytes, and 0 in the later run means none. The work is
    // done in a child so that the limit does not touch the test program.
    child.start(ORBITELLE_SAVE_UNDER_LIMIT, {target, "4096", "2000", kind});
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    // Rules out a crash, so that the exit code 1 checked next is the child's own report of a
    // failed save.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 1, qPrintable(output));
    // "failed: " is 8 characters long, so a size above 10 asks for at least three characters of
    // reason after it.
    QVERIFY2(output.startsWith("failed: ") && output.size() > 10, qPrintable(output));
    QCOMPARE(contentOf(target), QByteArray("OLD WORLD\n"));
    // No half-written file is left beside it.
    const QStringList left = QDir(dir.path()).entryList({"full.txt*"}, QDir::Files | QDir::Hidden);
    QCOMPARE(left, QStringList{"full.txt"});

    // Without the limit the same child saves.
    child.start(ORBITELLE_SAVE_UNDER_LIMIT, {target, "0", "2000", kind});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    // More than 4096 bytes shows that the first run really had to meet the limit and did not fail
    // for another cause.
    QVERIFY(contentOf(target).size() > 4096);
}

// Six cases for each way out, closing the window and the quit action, twelve rows in all.
void FileCommandsTest::closingAsksLikeNew_data()
{
    QTest::addColumn<bool>("quit");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("saveName");
    QTest::addColumn<bool>("closes");

    for (bool quit : {false, true}) {
        const char* how = quit ? "quit, " : "close, ";
        // No question is expected here. The answer is Cancel all the same, so a question asked by
        // mistake would keep the window open and fail the row.
        QTest::addRow("%snothing to save", how) << quit << false << QMessageBox::Cancel << "" << true;
        QTest::addRow("%scancel", how) << quit << true << QMessageBox::Cancel << "" << false;
        QTest::addRow("%sdiscard", how) << quit << true << QMessageBox::Discard << "" << true;
        QTest::addRow("%ssave, dialog cancelled", how) << quit << true << QMessageBox::Save << "" << false;
        QTest::addRow("%ssave fails", how) << quit << true << QMessageBox::Save << "missing/x.txt" << false;
        QTest::addRow("%ssave", how) << quit << true << QMessageBox::Save << "closing.txt" << true;
    }
}

void FileCommandsTest::closingAsksLikeNew()
{
    QFETCH(bool, quit);
    QFETCH(bool, modified);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, saveName);
    QFETCH(bool, closes);

    // Closing is judged by visibility at the end, which says something only if the window was
    // visible to begin with.
    QVERIFY(window->isVisible());
    makeDocument(1);
    window->modified = modified;
    window->answers = {answer};
    window->saveName = saveName.isEmpty() ? QString() : path(saveName);
    // Removes what an earlier row saved, so that the file found at the end was written by this
    // one.
    QFile::remove(path("closing.txt"));

    if (quit)
        window->quitAction->trigger();
    else
        window->close();

    QCOMPARE(window->questions.size(), modified ? 1 : 0);
    if (modified)
        QVERIFY(window->questions[0].contains("before closing"));
    QCOMPARE(window->isVisible(), !closes);
    if (saveName == "closing.txt")
        QVERIFY(QFile::exists(path("closing.txt")));
}

// Uses a plain MainWindow in place of the answering one, to check the box that the user really
// sees: title, text and buttons.
void FileCommandsTest::realConfirmationBox()
{
    MainWindow real;
    real.modified = true;
    QString title, text;
    QMessageBox::StandardButtons buttons;
    // Has to be set up before the command is triggered, since the command does not return until
    // the modal box is closed. The lambda fills the locals by reference, and they are read once
    // trigger() is back.
    answerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        box->button(QMessageBox::Cancel)->click();
    });
    // One body, so that Cancel can be seen to keep it.
    real.world->createBody();
    real.newAction->trigger();
    QCOMPARE(title, QString("Save Confirmation"));
    QCOMPARE(text, kBeforeNew);
    QCOMPARE(buttons, QMessageBox::Cancel | QMessageBox::Discard | QMessageBox::Save);
    QCOMPARE(real.world->bodies->getElements(), 1);

    // The same box on closing; Discard lets the window go.
    answerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        text = box->text();
        box->button(QMessageBox::Discard)->click();
    });
    // close() returns true only if the window accepted it, which Discard must bring about.
    QVERIFY(real.close());
    QVERIFY(text.contains("before closing"));
}

void FileCommandsTest::realOpenDialogAndWarning()
{
    MainWindow real;
    QString caption;
    QStringList filters;
    answerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        filters = dialog->nameFilters();
        dialog->reject();
    });
    // The new window is unmodified, so no question comes first and the next modal widget is the
    // file dialog.
    real.openAction->trigger();
    QCOMPARE(caption, QString("Open Datafile"));
    QCOMPARE(filters, QStringList{"*.orbitelle *.txt"});

    QString warning;
    answerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        warning = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // Skips the dialog and opens the path directly, so the only modal widget is the warning, which
    // must name the file.
    QVERIFY(!real.openWorldFile(path("missing.txt")));
    QVERIFY2(warning.contains(path("missing.txt")), qPrintable(warning));
}

QTEST_MAIN(FileCommandsTest)
// The real dialog, typed into: OK makes the world of that many bodies and
// that seed the document, with the opening angle set and no traces; the same
// seed builds the same world again; Cancel leaves the world as it is.
void FileCommandsTest::realTemplateDialog()
{
    MainWindow real;
    // Hides the helper of the same name for combo boxes within this test. It arms the answer first
    // and then triggers the first template, returning when the dialog has closed.
    const auto choose = [&real](const char* bodies, const char* seed, bool accept) {
        answerNextModal([=](QWidget* modal) {
            auto* dialog = dynamic_cast<TemplateDialog*>(modal);
            QVERIFY(dialog);
            for (const auto& [box, text] : {std::pair{dialog->bodiesBox, bodies}, std::pair{dialog->seedBox, seed}}) {
                // Selecting all makes the typed number replace the one in the box; otherwise the
                // digits would be added to it.
                box->selectAll();
                QTest::keyClicks(box, text);
            }
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        real.templatesMenu->actions()[0]->trigger();
    };

    choose("2500", "5", true);
    QCOMPARE(real.world->bodies->getElements(), 2500);
    QVERIFY(real.world->gravityTheta > 0);
    for (const ListNode* node = real.world->bodies->getHead(); node; node = node->next)
        QVERIFY(!bodyOf(node)->drawTrace);
    // Matters for the calls that follow as well: with the flag set, the save question would come
    // up first and be taken for the template dialog.
    QVERIFY(!real.modified);
    const std::string first = worldText(*real.world);

    choose("2500", "5", true);
    QCOMPARE(worldText(*real.world), first);
    choose("2500", "6", true);
    QVERIFY(worldText(*real.world) != first);
    const std::string kept = worldText(*real.world);
    // Asks for another count than the world has, so that a Cancel that built a world anyway would
    // show in the text.
    choose("3000", "5", false);
    QCOMPARE(worldText(*real.world), kept);
}

#include "FileCommandsTest.moc"
