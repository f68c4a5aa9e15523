// orbitelle-run: runs a world without a window and writes the result.
#include "ExitCodes.h"
#include "OutputFile.h"
#include "ProgressBar.h"
#include "RunOptions.h"
#include "StopSignals.h"
#include "Version.h"
#include "WorldFiles.h"
#include "WorldRun.h"

#include "PairThreads.h"
#include "World.h"
#include "WorldText.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// Messages go to stderr because standard output may be carrying the world or the table.
void complain(const QString& message)
{
    std::fprintf(stderr, "orbitelle-run: %s\n", qUtf8Printable(message));
}

QString describe(const QString& path)
{
    return isStandardOutput(path) ? QString("standard output") : "\"" + path + "\"";
}

// Takes one job from reading to writing and returns the process's exit code. Both outputs are
// opened before the run but replace their old files only on commit, so a failure after opening has
// to discard what was begun.
int run(const RunOptions& options)
{
    setPairThreads(options.threads);
    World world;
    QString error;
    WorldTextReport report;
    if (!readWorldFile(options.world, world, &report, &error)) {
        complain(error);
        return kExitUnreadableWorld;
    }
    // Told, but the run goes on as the window's would.
    const QString skipped = worldFileReportText(options.world, report);
    if (!skipped.isEmpty())
        complain(skipped);

    OutputFile out(options.out);
    // Opened before the run, so that a path that cannot be written is told at once and not after a
    // long computation.
    if (!out.open(error)) {
        complain(QString("cannot write %1: %2").arg(describe(options.out), error));
        return kExitUnwritableOutput;
    }
    const bool withTable = !options.csv.isEmpty();
    OutputFile csv(options.csv);
    if (withTable && !csv.open(error)) {
        out.discard();
        complain(QString("cannot write %1: %2").arg(describe(options.csv), error));
        return kExitUnwritableOutput;
    }

    // Holds csv by reference, so it must not be called after run() returns. A false from it comes
    // back as RunEnd::RowsFailed.
    RowSink writeRow = [&csv](const Measurements& m) {
        const std::string line = csvRow(m) + '\n';
        return csv.write(line.data(), static_cast<qint64>(line.size()));
    };
    if (withTable) {
        const std::string header = csvHeader() + '\n';
        csv.write(header.data(), static_cast<qint64>(header.size()));
    }

    RunLimits limits;
    limits.byTime = options.byTime;
    limits.updates = options.updates;
    limits.untilTime = options.untilTime;
    limits.every = options.every;

    // Until here Ctrl+C ends the process as usual; from now on it ends the run between two
    // updates, and the results are still written.
    catchStopSignals();
    ProgressBar progress(ProgressBar::stderrIsTerminal());
    // A null sink turns off the rows and the energy measurement at the start. stopSignal goes in
    // by reference because the handler changes it during the call.
    const RunResult result = runWorld(world, limits, withTable ? &writeRow : nullptr, progress, stopSignal);

    if (result.end == RunEnd::TimeStands) {
        out.discard();
        csv.discard();
        complain(QString("the simulated time stands still at %1 after update %2 (the time step is %3), so "
                         "--until %4 cannot be reached; nothing was written")
                     .arg(world.elapsedTime)
                     .arg(result.updatesDone)
                     .arg(world.timeStep)
                     .arg(options.untilTime));
        return kExitTimeStands;
    }

    const QByteArray text = worldFileText(world);
    // The && keeps the world from being written after a refused row; the failure branch below then
    // discards both outputs.
    const bool written = result.end != RunEnd::RowsFailed && out.write(text.constData(), text.size());
    QString outError, csvError;
    // Neither file replaces its old one before both are known to be complete.
    bool committed = written;
    if (committed && withTable)
        committed = csv.commit(csvError);
    if (committed)
        committed = out.commit(outError);
    if (!committed) {
        out.discard();
        csv.discard();
        // A filled csvError or a refused row points to the table; otherwise the world's file is
        // the one named. The error texts are set only by commit(), so a failed write leaves both
        // empty and gets the general wording.
        if (!csvError.isEmpty() || result.end == RunEnd::RowsFailed)
            complain(QString("cannot write %1: %2").arg(describe(options.csv),
                csvError.isEmpty() ? QString("writing failed") : csvError));
        else
            complain(QString("cannot write %1: %2").arg(describe(options.out),
                outError.isEmpty() ? QString("writing failed") : outError));
        return kExitUnwritableOutput;
    }

    // Reached only after the commits, so an interrupted run differs from a finished one just in
    // its message and exit code.
    if (result.end == RunEnd::Interrupted) {
        complain(QString("stopped after %1 updates, at time %2; the world so far was written")
                     .arg(result.updatesDone)
                     .arg(world.elapsedTime));
        return stopSignal == SIGTERM ? kExitTerminated : kExitInterrupted;
    }
    return kExitDone;
}

} // namespace

int main(int argc, char** argv)
{
    // Comes before the parsing because QCoreApplication::arguments() needs an application object.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("orbitelle-run");
    QCoreApplication::setApplicationVersion(kOrbitelleVersion);

    RunOptions options;
    QString message;
    switch (parseRunOptions(QCoreApplication::arguments(), options, message)) {
    case ParseResult::Help:
        std::fputs(qUtf8Printable(runHelpText()), stdout);
        return kExitDone;
    case ParseResult::Version:
        std::printf("orbitelle-run %s\n", kOrbitelleVersion);
        return kExitDone;
    case ParseResult::Error:
        complain(message);
        std::fprintf(stderr, "Try 'orbitelle-run --help' for the options.\n");
        return kExitBadCommandLine;
    case ParseResult::Run:
        break;
    }
    return run(options);
}
