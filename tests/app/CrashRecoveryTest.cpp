// The recovery file: kept while the world has unsaved changes and gone when
// it has none or the program ends; left by a program killed with unsaved
// changes, offered at the next start; refused like any file Open refuses.

#include "AnsweredWindow.h"
#include "CrashRecovery.h"
#include "HostileFiles.h"
#include "RecentFiles.h"
#include "TestSupport.h"
#include "WindowTest.h"
#include "World.h"
#include "WorldDocument.h"
#include "WorldFiles.h"
#include "WorldText.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Steps = std::function<void(AnsweredWindow&, std::unique_ptr<CrashRecovery>&)>;

} // namespace

// QTest keeps each cell of a data row in a QVariant, so QFETCH can hand out a Steps only once the
// type is declared here. The macro specialises a Qt template and has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Steps)

class CrashRecoveryTest : public WindowTest<AnsweredWindow> {
    Q_OBJECT

private:
    // Made once in initTestCase(), before the rows that list files.all are built. The links made
    // by hostileRecoveryFileIsRefused() point at these files, so they must outlast each row.
    HostileFiles files;
    // Built on the document of `window`, so it goes before the window does. It is null between a
    // reset() and the next start().
    std::unique_ptr<CrashRecovery> recovery;

    QString recoveryPath() const { return path("data/recovery.orbitelle"); }
    /// Starts afresh as the program does: the window, then its recovery.
    void start()
    {
        // Frees the path first. Otherwise make_unique would build the new recovery while the old
        // one still held the file, and the new one would keep none, as `second` does in
        // crashedProgram().
        recovery.reset();
        window = std::make_unique<AnsweredWindow>();
        recovery = std::make_unique<CrashRecovery>(*window->document, recoveryPath());
    }
    /// Runs a program that is killed with unsaved changes; what it left.
    QByteArray crashedProgram()
    {
        // An early return below leaves no stray program: QProcess kills a child that still runs
        // when it is destroyed.
        QProcess child;
        child.start(ORBITELLE_RECOVERY_CHILD, {recoveryPath()});
        // The child has to report "written" before it is killed. Each failure here returns an
        // empty array, which the caller notices because it looks for "NAME " in the result.
        if (!child.waitForReadyRead(30000) || child.readLine().trimmed() != "written")
            return QByteArray();
        {
            // A second program meanwhile keeps no file and finds none left behind.
            WorldDocument other;
            const CrashRecovery second(other, recoveryPath());
            if (second.keepsFile() || second.foundLeftBehind())
                return QByteArray();
        }
        // kill() gives the child no chance to tidy up, unlike a normal exit, which removes the
        // file. Waiting for its end makes sure it no longer holds the path when the next start()
        // claims it.
        child.kill();
        child.waitForFinished();
        return contentOf(recoveryPath());
    }

private slots:
    void initTestCase() { QVERIFY2(files.make(), qPrintable(files.problem)); }
    void init() { start(); }
    void cleanup()
    {
        recovery.reset();
        window.reset();
        // A test may leave a file or a link here, which the next start() would take for a crash.
        // Removing a link leaves its target alone.
        QFile::remove(recoveryPath());
    }

    void cannotKeepCopyIsSaidOnce_data();
    void cannotKeepCopyIsSaidOnce();
    void keptWhileModified_data();
    void keptWhileModified();
    void killedProgramIsOfferedAtTheNextStart_data();
    void killedProgramIsOfferedAtTheNextStart();
    void hostileRecoveryFileIsRefused_data();
    void hostileRecoveryFileIsRefused();
};

void CrashRecoveryTest::cannotKeepCopyIsSaidOnce_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("said");

    // As a full disk or a folder that cannot be written: no lock can be made.
    QTest::newRow("its folder is a file") << "file/recovery.orbitelle" << true;
    // The lock is made, every write fails.
    QTest::newRow("its place is a folder") << "folder" << true;
    // The other program is played by the fixture's own recovery, which init() has already started
    // on this path. Somebody keeps a copy, so the user is told nothing.
    QTest::newRow("another program keeps it") << "data/recovery.orbitelle" << false;
}

void CrashRecoveryTest::cannotKeepCopyIsSaidOnce()
{
    QFETCH(QString, where);
    QFETCH(bool, said);
    QVERIFY(writeFile(path("file"), "a file"));
    QVERIFY(QDir().mkpath(path("folder")));

    WorldDocument document;
    CrashRecovery second(document, path(where));
    QSignalSpy told(&second, &CrashRecovery::cannotKeepCopy);
    // Three edits, each with a forced write, give three failures but at most one message. The
    // short wait lets signals still queued in the event loop reach the spy before they are
    // counted.
    for (int edit = 0; edit < 3; ++edit) {
        document.createBody();
        second.writeNow();
        second.waitForWrites();
        QTest::qWait(20);
    }
    QCOMPARE(told.count(), said ? 1 : 0);
    // Only the start is compared, since the reason after the last colon comes from the system and
    // varies.
    if (said)
        QVERIFY(told.first().first().toString().startsWith(
            "Cannot keep a recovery copy of the world at " + QDir::toNativeSeparators(path(where)) + ": "));
    // Failing to keep a copy must not disturb the edits themselves: three calls of createBody()
    // leave three bodies.
    QCOMPARE(document.world().bodies->getElements(), 3);
}

void CrashRecoveryTest::keptWhileModified_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<bool>("kept");
    // `never` is the class's own interval. The row that expects no file relies on it being longer
    // than the 200 ms the test waits.
    const int soon = 20, never = CrashRecovery::kIntervalMs;
    // Edits and asks for a write at once, so that the rows using it have a copy to lose or keep,
    // whatever the interval.
    auto created = [](AnsweredWindow& w, std::unique_ptr<CrashRecovery>& r) {
        w.document->createBody();
        r->writeNow();
    };
    QTest::newRow("unmodified: none") << soon << Steps([](auto&, auto&) {}) << false;
    QTest::newRow("a body created: within the interval")
        << soon << Steps([](AnsweredWindow& w, auto&) { w.document->createBody(); }) << true;
    QTest::newRow("an edit without the interval: none yet")
        << never << Steps([](AnsweredWindow& w, auto&) { w.document->createBody(); }) << false;
    // With the long interval, the file has to come from stopRun() and not from the timer. Its
    // content is compared later with the world as the three ticks left it.
    QTest::newRow("a run stopped: at once") << never << Steps([](AnsweredWindow& w, auto&) {
        w.document->createBody();
        w.document->startRun();
        for (int tick = 0; tick < 3; ++tick)
            w.document->tick();
        w.document->stopRun();
    }) << true;
    QTest::newRow("New: removed") << soon << Steps([created](AnsweredWindow& w, auto& r) {
        created(w, r);
        w.answers << QMessageBox::Discard;
        w.s_maybenew();
    }) << false;
    QTest::newRow("Open: removed") << soon << Steps([this, created](AnsweredWindow& w, auto& r) {
        created(w, r);
        w.answers << QMessageBox::Discard;
        QFile file(path("world.orbitelle"));
        // A QVERIFY that fails in here returns from the lambda only: the failure is recorded, but
        // keptWhileModified() goes on to its own checks.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("G 1\nNAME Rock\n") > 0);
        file.close();
        w.openExample(file.fileName());
    }) << false;
    QTest::newRow("a failed Open: kept") << soon << Steps([this, created](AnsweredWindow& w, auto& r) {
        created(w, r);
        w.openWorldFile(path("missing.orbitelle"));
    }) << true;
    // `r` refers to the fixture's pointer, so this destroys the real recovery and leaves
    // `recovery` null for the rest of the test.
    QTest::newRow("a normal exit: removed") << soon << Steps([created](AnsweredWindow& w, auto& r) {
        created(w, r);
        r.reset();
    }) << false;
}

void CrashRecoveryTest::keptWhileModified()
{
    QFETCH(int, interval);
    QFETCH(Steps, steps);
    QFETCH(bool, kept);
    recovery->setInterval(interval);
    steps(*window, recovery);
    // The window's first events can take longer than a write's interval.
    if (kept)
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(recoveryPath()), 20000);
    else
        QTest::qWait(200);
    // Null after the row for a normal exit. Otherwise a write still under way has to end before
    // the file is looked at.
    if (recovery)
        recovery->waitForWrites();
    QCOMPARE(QFileInfo::exists(recoveryPath()), kept);
    // Existing is not enough: the copy must be complete and hold the latest state, byte for byte.
    if (kept)
        QCOMPARE(contentOf(recoveryPath()), worldFileText(*window->world));
}

void CrashRecoveryTest::killedProgramIsOfferedAtTheNextStart_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("Restore") << true;
    QTest::newRow("Discard") << false;
}

void CrashRecoveryTest::killedProgramIsOfferedAtTheNextStart()
{
    QFETCH(bool, restore);
    recovery.reset(); // the program that crashes holds the file
    const QByteArray left = crashedProgram();
    QVERIFY(left.contains("NAME "));

    start();
    QVERIFY(recovery->foundLeftBehind());
    window->restoreAnswer = restore;
    // The return value tells whether the world was restored. Either answer settles the file:
    // Restore writes it again, Discard removes it.
    const bool restored = window->offerRecovery(*recovery);
    recovery->waitForWrites();
    QCOMPARE(window->questions,
        QStringList("Orbitelle did not close properly. Restore the world from " + recoveryPath() + "?"));
    QVERIFY(window->warnings.isEmpty());
    QCOMPARE(restored, restore);
    if (restored) {
        QCOMPARE(worldFileText(*window->world), left);
        // The restored changes are in no file the user saved, so the world counts as modified and
        // closing it will ask.
        QVERIFY(window->modified);
        QVERIFY(!window->recentFiles->paths().contains(recoveryPath()));
        // Kept again at once: a second crash loses nothing.
        QCOMPARE(contentOf(recoveryPath()), left);
    } else {
        QCOMPARE(window->world->bodies->getElements(), 0);
        QVERIFY(!window->modified);
        QVERIFY(!QFileInfo::exists(recoveryPath()));
    }
}

void CrashRecoveryTest::hostileRecoveryFileIsRefused_data()
{
    QTest::addColumn<HostileFile>("file");
    for (const HostileFile& file : files.all)
        QTest::newRow(file.name.toUtf8().constData()) << file;
}

void CrashRecoveryTest::hostileRecoveryFileIsRefused()
{
    QFETCH(HostileFile, file);
    // init() has already started a recovery on this path. It has to let go before the link is
    // placed, so that the next start() finds the link as something left behind.
    recovery.reset();
    // A link instead of a copy lets the end of the test tell removing the recovery file from
    // removing what it points to.
    QVERIFY(QFile::link(file.path, recoveryPath()));
    start();
    window->restoreAnswer = true;
    bool restored;
    {
        // The inner scope ends the watchdog when offerRecovery() returns, so the checks below are
        // not timed.
        Watchdog watchdog("restoring from a hostile file", 5);
        restored = window->offerRecovery(*recovery);
    }
    recovery->waitForWrites();

    QCOMPARE(restored, file.opens);
    // The expected message names the file's own path, but the window opened it through the link.
    // An empty message means that no warning is expected.
    QString message = file.message;
    message.replace(file.path, recoveryPath());
    QCOMPARE(window->warnings, message.isEmpty() ? QStringList() : QStringList("Open Datafile: " + message));
    QCOMPARE(window->modified, file.opens);
    if (file.opens) {
        QCOMPARE(QString::fromStdString(worldText(*window->world)), file.world);
    } else {
        QCOMPARE(window->world->bodies->getElements(), 0);
        // Told and let go; what the link pointed to stays.
        QVERIFY(!QFileInfo(recoveryPath()).isSymLink());
        QVERIFY(QFileInfo::exists(file.path));
    }
}

QTEST_MAIN(CrashRecoveryTest)
#include "CrashRecoveryTest.moc"
