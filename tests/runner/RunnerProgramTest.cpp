// orbitelle-run as a user meets it: exit codes, messages, the files it leaves,
// Ctrl+C, and the progress bar on a terminal.
#include "HostileFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

// A star and a planet on a near-circular orbit: cheap updates, no merge.
const char* kOrbit = "G 1\nSIMSPEED 1\nVIEW_SIZE 20\nVIEW_X 0\nVIEW_Y 0\nGRID_WIDTH 1\nTRACK 0\n\n"
                     "NAME Sun\nMASS Sun 100\nRADIUS Sun 1\n\n"
                     "NAME Earth\nPOSITION_X Earth 5\nVELOCITY_Y Earth 4.47213595\nMASS Earth 0.1\n"
                     "RADIUS Earth 0.2\n\n";

// The defaults describe a run that never ended properly. run() returns them untouched after a
// timeout, so a check for a real exit code or for NormalExit then fails.
struct Outcome {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;
};

// Each test gets its own fixture object, and so its own temporary folder with a fresh
// orbit.orbitelle; QTemporaryDir removes the folder again when the fixture goes.
class RunnerProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        world = path("orbit.orbitelle");
        write(world, kOrbit);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Replaces whatever the file held. The assertion needs a void function and leaves just this
    // helper, not the calling test; the text is flushed when `f` is destroyed.
    static void write(const QString& file, const QByteArray& text)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // A file that cannot be opened reads as "(missing)", so a comparison fails with a telling text
    // and an absent file is not mistaken for an empty one.
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

    // Runs the program to its end and collects its output. A caller passes its own `process` when
    // the child must be set up before the start; otherwise a local one serves.
    static Outcome run(const QStringList& args, QProcess* process = nullptr, int timeoutMs = 120000)
    {
        QProcess local;
        QProcess& p = process ? *process : local;
        p.start(ORBITELLE_RUN, args);
        Outcome o;
        // False on a timeout and also when the program could not be started. The wait after kill()
        // lets the child end before its QProcess is destroyed.
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished();
            return o;
        }
        o.exitCode = p.exitCode();
        o.status = p.exitStatus();
        o.out = p.readAllStandardOutput();
        o.err = p.readAllStandardError();
        return o;
    }

    // Files other than `keep` in the folder: what a failed run must not leave.
    QStringList strayFiles(const QStringList& keep) const
    {
        // Hidden files are listed too, so a temporary file with a leading dot counts as a stray.
        // Folders are not listed.
        QStringList all = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& k : keep)
            all.removeAll(k);
        return all;
    }

    QTemporaryDir dir;
    QString world;
};

TEST_F(RunnerProgram, WritesTheWorldAndTheTable)
{
    const Outcome o = run({world, "--updates", "30", "--out", path("end.orbitelle"), "--csv", path("s.csv"),
        "--every", "10"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    // Not a terminal: no progress bar, no chatter.
    EXPECT_TRUE(o.err.isEmpty()) << o.err.toStdString();
    EXPECT_TRUE(o.out.isEmpty());
    const QByteArray end = read(path("end.orbitelle"));
    EXPECT_TRUE(end.startsWith("G 1\nSIMSPEED 1\n")) << end.toStdString();
    EXPECT_TRUE(end.contains("NAME Earth\n"));
    // Trimming drops the final newline, which would otherwise add an empty element. The five lines
    // are the header and the rows for updates 0, 10, 20 and 30.
    const QList<QByteArray> lines = read(path("s.csv")).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith("update,time,energy,relative_energy_error,"));
    EXPECT_TRUE(lines[1].startsWith("0,0,"));
    EXPECT_TRUE(lines[4].startsWith("30,"));
    // The last two columns are bodies and merges: both bodies are still there and none merged.
    EXPECT_TRUE(lines[4].endsWith(",2,0")) << lines[4].toStdString();

    // Every example that --help lists runs by its resource name.
    QStringList examples;
    // The names come from the help text itself, so an example listed there without a matching
    // resource fails here.
    for (const QByteArray& line : run({"--help"}).out.split('\n')) {
        if (line.trimmed().startsWith(":/examples/"))
            examples << QString::fromUtf8(line.trimmed());
    }
    for (const QString& example : examples) {
        const Outcome o = run({example, "--updates", "1", "--out", path("example.orbitelle")});
        EXPECT_EQ(o.exitCode, 0) << example.toStdString() << o.err.toStdString();
        EXPECT_TRUE(read(path("example.orbitelle")).contains("\nNAME ")) << example.toStdString();
    }

    // Without --out the world goes to standard output.
    const Outcome toStdout = run({world, "--updates", "30"});
    ASSERT_EQ(toStdout.exitCode, 0);
    // The same bytes as the file from the first run, although this is a separate process: the
    // result has to be repeatable.
    EXPECT_EQ(toStdout.out, end);
}

// A world with the tree's opening angle runs with the tree and keeps the angle.
TEST_F(RunnerProgram, RunsAWorldWithTheGravityTree)
{
    write(path("tree.orbitelle"), QByteArray(kOrbit).replace("TRACK 0\n", "TRACK 0\nGRAVITY_THETA 0.5\n"));
    // The same orbit without the angle, for comparison. The angle's line is added to this output
    // before the two are compared, so that a difference must lie in the bodies and not in the
    // header.
    const Outcome exact = run({world, "--updates", "30"});
    const Outcome tree = run({path("tree.orbitelle"), "--updates", "30"});
    ASSERT_EQ(tree.exitCode, 0) << tree.err.toStdString();
    EXPECT_TRUE(tree.out.contains("\nTRACK 0\nGRAVITY_THETA 0.5\n\nNAME Sun\n")) << tree.out.toStdString();
    // One leapfrog step an update instead of the adaptive Runge-Kutta steps.
    EXPECT_NE(tree.out, QByteArray(exact.out).replace("TRACK 0\n", "TRACK 0\nGRAVITY_THETA 0.5\n"));
}

TEST_F(RunnerProgram, UnreadableWorldsEndWithCodeOneAndNoFiles)
{
    QDir(dir.path()).mkdir("folder");
    // Three ways to be unreadable: no such file, a folder in place of a file, and a resource name
    // that does not exist.
    for (const QString& input : {path("missing.orbitelle"), path("folder"), QString(":/examples/none")}) {
        const Outcome o = run({input, "--updates", "3", "--out", path("end.orbitelle"), "--csv", path("s.csv")});
        EXPECT_EQ(o.exitCode, 1) << input.toStdString();
        EXPECT_TRUE(o.err.contains("Cannot open")) << o.err.toStdString();
        // Both outputs were asked for, yet neither they nor a temporary file may exist. The folder
        // is not emptied between inputs, so a leftover would fail the later rounds as well.
        EXPECT_EQ(strayFiles({"orbit.orbitelle"}), QStringList()) << input.toStdString();
    }
}

TEST_F(RunnerProgram, HostileWorldsAreRefusedAtOnceOrTold)
{
    HostileFiles files;
    ASSERT_TRUE(files.make()) << files.problem.toStdString();
    for (const HostileFile& file : files.all) {
        SCOPED_TRACE(file.name.toStdString());
        // A read that blocks or never ends is killed and fails here.
        const Outcome o = run({file.path, "--updates", "0", "--out", path("end.orbitelle")}, nullptr, 5000);
        // A run killed after the 5 seconds comes back with the default CrashExit, which ends the
        // test here.
        ASSERT_EQ(o.status, QProcess::NormalExit);
        EXPECT_EQ(o.exitCode, file.opens ? 0 : 1) << o.err.toStdString();
        // Whether a file opens and whether it draws a message are separate: one that opens with
        // code 0 may still have something to tell. With no message expected, standard error must
        // be empty.
        const QString expected = file.message.isEmpty() ? QString() : "orbitelle-run: " + file.message + "\n";
        EXPECT_EQ(QString::fromUtf8(o.err), expected);
        // With zero updates the output is the world as it was read, so it can be compared with a
        // fixed text.
        if (file.opens)
            EXPECT_EQ(QString::fromUtf8(read(path("end.orbitelle"))), file.world);
        else
            EXPECT_EQ(strayFiles({"orbit.orbitelle"}), QStringList());
        // The next file may be one that is refused, and its check for strays needs a folder
        // without this result.
        QFile::remove(path("end.orbitelle"));
    }
}

TEST_F(RunnerProgram, BadCommandLinesEndWithCodeTwo)
{
    const Outcome o = run({world, "--updates", "-5"});
    // Code 2 stands for a refused command line, apart from 1 for an unreadable world and 3 for an
    // output that failed.
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(o.err.contains("--updates wants")) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains("--help"));
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("Exit codes"));
}

TEST_F(RunnerProgram, VersionIsTheProjectVersion)
{
    const Outcome o = run({"--version"});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out.toStdString(), std::string("orbitelle-run ") + ORBITELLE_PROJECT_VERSION + "\n");
}

TEST_F(RunnerProgram, AFailedOutputOverwritesNothing)
{
    // Recognisable old contents: if either text changes, a failed run has touched the file.
    write(path("end.orbitelle"), "old world\n");
    write(path("s.csv"), "old table\n");

    // The table cannot go where it is asked: the world file stays the old one.
    const Outcome noFolder = run({world, "--updates", "5", "--out", path("end.orbitelle"), "--csv",
        path("nowhere/s.csv")});
    EXPECT_EQ(noFolder.exitCode, 3);
    EXPECT_TRUE(noFolder.err.contains("nowhere/s.csv")) << noFolder.err.toStdString();
    // The world's own path was writable. It stays old because the table failed, so the outputs are
    // replaced together or not at all.
    EXPECT_EQ(read(path("end.orbitelle")), "old world\n");

    // A file system that fills up while the files are written.
    QProcess limited;
    // The modifier runs in the child between fork and exec, so the limit binds the runner and not
    // the test program.
    limited.setChildProcessModifier([] {
        struct rlimit limit = {600, 600};
        setrlimit(RLIMIT_FSIZE, &limit);
        // By default this signal would kill the runner at the limit. Ignored, which lasts across
        // exec, it lets the write fail with an error that the runner can report.
        signal(SIGXFSZ, SIG_IGN);
    });
    // Without --every there is a row for the start and for each update, 51 in all. Ten fields,
    // nine commas and a newline make at least 20 bytes a row, so the table needs over 1000 bytes
    // and cannot fit in 600.
    const Outcome full = run({world, "--updates", "50", "--out", path("end.orbitelle"), "--csv", path("s.csv")},
        &limited);
    EXPECT_EQ(full.exitCode, 3) << full.err.toStdString();
    EXPECT_EQ(read(path("end.orbitelle")), "old world\n");
    EXPECT_EQ(read(path("s.csv")), "old table\n");
    EXPECT_EQ(strayFiles({"orbit.orbitelle", "end.orbitelle", "s.csv"}), QStringList());
}

TEST_F(RunnerProgram, WritesIntoDevicesAndPipesAndThroughLinks)
{
    const QString end = path("t.orbitelle");
    // An ordinary run into plain files gives the reference bytes; each target below must receive
    // exactly the same.
    ASSERT_EQ(run({world, "--updates", "5", "--out", end, "--csv", path("t.csv")}).exitCode, 0);
    const QByteArray worldText = read(end);
    const QByteArray table = read(path("t.csv"));

    WriteTargets targets;
    ASSERT_TRUE(targets.make()) << targets.problem.toStdString();
    if (!targets.noDevice.isEmpty())
        std::printf("Without a device node: %s\n", qPrintable(targets.noDevice));
    for (const WriteTarget& target : targets.all) {
        for (const char* option : {"--out", "--csv"}) {
            SCOPED_TRACE(target.name.toStdString() + " " + option);
            const bool csv = QByteArray(option) == "--csv";
            QStringList args{world, "--updates", "5", option, target.path};
            // Without --out the world would go to standard output, so it is sent to a plain file
            // while the table goes to the target.
            if (csv)
                args << "--out" << end;
            // The reader has to be there before the runner starts, because opening a named pipe
            // for writing blocks until someone opens it for reading.
            std::unique_ptr<FifoReader> reader;
            if (target.isPipe)
                reader = std::make_unique<FifoReader>(target.path);
            const Outcome o = run(args, nullptr, 20000);
            EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
            // The target must still be what it was: renaming a finished temporary file over it
            // would turn a pipe, a device or a link into a regular file.
            EXPECT_EQ(kindAt(target.path), target.kind);
            const QByteArray expected = csv ? table : worldText;
            if (reader) {
                EXPECT_EQ(reader->take(), expected);
            }
            if (!target.writtenFile.isEmpty()) {
                EXPECT_EQ(read(target.writtenFile), expected);
            }
        }
    }

    // "-" and /dev/stdout are standard output, a pipe here.
    struct ToStandardOutput {
        QStringList args;
        QByteArray out;
    };
    for (const ToStandardOutput& c : {ToStandardOutput{{"--out", "-"}, worldText},
             ToStandardOutput{{"--out", end, "--csv", "-"}, table},
             ToStandardOutput{{"--out", end, "--csv", "/dev/stdout"}, table},
             ToStandardOutput{{"--out", "/dev/stdout"}, worldText}}) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome o = run(QStringList{world, "--updates", "5"} + c.args);
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        EXPECT_EQ(o.out, c.out);
    }
    // The table and the world cannot share standard output.
    for (const QStringList& both : {QStringList{"--csv", "-"}, QStringList{"--csv", "-", "--out", "-"}}) {
        // The first case names no --out, but the world then goes to standard output by default and
        // meets the table there.
        const Outcome o = run(QStringList{world, "--updates", "5"} + both);
        EXPECT_EQ(o.exitCode, 2) << both.join(' ').toStdString();
        EXPECT_TRUE(o.err.contains("standard output")) << o.err.toStdString();
    }
}

// Tells whether a process has a handler for SIGINT, from the hexadecimal SigCgt mask that Linux
// keeps in /proc. Signal n is bit n - 1, so SIGINT (2) is bit 1: a mask of 4002 shifted right by
// one is odd, hence true. A process that is gone gives false.
bool catchesInterrupt(qint64 pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGINT - 1)) & 1;
    }
    return false;
}

TEST_F(RunnerProgram, CtrlCWritesTheRunSoFar)
{
    for (int signal : {SIGINT, SIGTERM}) {
        QProcess p;
        // Far more updates than can finish before the signal arrives, while a row every 1000
        // updates keeps the table small.
        p.start(ORBITELLE_RUN, {world, "--updates", "1000000000", "--out", path("end.orbitelle"), "--csv",
            path("s.csv"), "--every", "1000"});
        ASSERT_TRUE(p.waitForStarted());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // A signal sent before the handler is installed would kill the runner outright, with no
        // files written. The deadline keeps a runner that never installs one from hanging the
        // test.
        while (!catchesInterrupt(p.processId()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::kill(static_cast<pid_t>(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        // The shell's convention of 128 plus the signal number: 130 for SIGINT (2), 143 for
        // SIGTERM (15). The runner returns the code itself, which is why the status above is a
        // normal exit.
        EXPECT_EQ(p.exitCode(), signal == SIGINT ? 130 : 143);
        const QByteArray err = p.readAllStandardError();
        EXPECT_TRUE(err.contains("stopped after")) << err.toStdString();

        const QList<QByteArray> lines = read(path("s.csv")).trimmed().split('\n');
        // At least the header and the row for the start; the last line is taken apart next.
        ASSERT_GE(lines.size(), 2);
        // The last row is the last update made, which the message names.
        const QByteArray lastUpdate = lines.last().split(',').first();
        EXPECT_TRUE(err.contains("stopped after " + lastUpdate + " updates")) << err.toStdString();
        EXPECT_TRUE(read(path("end.orbitelle")).contains("NAME Earth\n"));
    }
}

TEST_F(RunnerProgram, ProgressBarAndCtrlCOnATerminal)
{
    // `script` gives the runner a terminal; once the bar shows, a Ctrl+C typed
    // on that terminal stops the run, which still writes its result.
    QProcess terminal;
    // -e makes `script` return the runner's exit code, -c gives the command and -q silences its
    // own messages. A shell reads the command, hence the quotes around the paths; the recording
    // goes to /dev/null.
    terminal.start("script", {"-qec",
        QString("'%1' '%2' --updates 1000000000000 --out '%3'").arg(ORBITELLE_RUN, world, path("end.orbitelle")),
        "/dev/null"});
    ASSERT_TRUE(terminal.waitForStarted());
    QByteArray screen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The output arrives in pieces, so it is gathered and searched as a whole; a word may be split
    // between two reads.
    while (!screen.contains("updates/s") && std::chrono::steady_clock::now() < deadline) {
        terminal.waitForReadyRead(200);
        screen += terminal.readAllStandardOutput();
    }
    ASSERT_TRUE(screen.contains("updates/s")) << screen.toStdString();
    EXPECT_TRUE(screen.contains("/1000000000000 updates"));
    // Byte 3 is what Ctrl+C types. The terminal turns it into SIGINT for the program in the
    // foreground, so no process id is needed.
    terminal.write("\x03");
    ASSERT_TRUE(terminal.waitForFinished(60000));
    // Picks up what was written between the last read and the exit, including the closing message.
    screen += terminal.readAllStandardOutput();
    EXPECT_EQ(terminal.exitCode(), 130) << screen.toStdString();
    // The bar wipes its line before the closing word.
    EXPECT_TRUE(screen.contains("\r\x1b[Korbitelle-run: stopped after")) << screen.right(200).toStdString();
    EXPECT_TRUE(read(path("end.orbitelle")).contains("NAME Earth\n"));
}

} // namespace
