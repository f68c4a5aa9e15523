/*
 * Turns a command line into a RunOptions, or into a sentence saying what is wrong, and words the
 * help. Checks run in order: syntax, help and version, repeated options, the one world, then the
 * values and how the options fit together. The first failure returns at once, so `options` may be
 * partly filled and counts only when the result is Run. No world or output is opened here; output
 * paths are merely compared. The help takes its exit codes and thread limit from shared constants,
 * so a changed constant shows up there too.
 */
#include "RunOptions.h"

#include "ExitCodes.h"
#include "PairThreads.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

// Succeeds only when the whole trimmed text is one number of at least `minimum`. "1e3", "10.5" and
// a number too large for long long all fail through `ok`. On failure `value` is left alone, so a
// default set before the call survives.
bool parseCount(const QString& text, long long minimum, long long& value)
{
    bool ok = false;
    const long long n = text.trimmed().toLongLong(&ok);
    if (!ok || n < minimum)
        return false;
    value = n;
    return true;
}

bool parseTime(const QString& text, double& value)
{
    bool ok = false;
    // QString::toDouble reads the C locale's notation whatever the user's locale.
    const double t = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(t) || t < 0)
        return false;
    value = t;
    return true;
}

// Sorted by name, so the help lists the examples in a steady order. The list is empty when the
// resource folder is missing or has no files.
QStringList exampleNames()
{
    QStringList names;
    for (const QString& name : QDir(":/examples").entryList(QDir::Files, QDir::Name))
        names << ":/examples/" + name;
    return names;
}

// The examples built in, a few to a line under the option's explanation.
QString exampleList()
{
    const QStringList names = exampleNames();
    if (names.isEmpty())
        return "                   (none built in)";
    QString list;
    for (const QString& name : names)
        list += "                   " + name + "\n";
    // Drops the last line end, because the help text has its own after the list.
    list.chop(1);
    return list;
}

bool samePath(const QString& a, const QString& b)
{
    // Relative paths are completed from the current folder: in /home, "a.csv" matches
    // "/home/a.csv". The comparison must work for outputs that do not exist yet, for which
    // canonicalFilePath() would return an empty string.
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

ParseResult parseRunOptions(const QStringList& arguments, RunOptions& options, QString& message)
{
    QCommandLineParser parser;
    // Makes "-csv" mean "--csv"; by default Qt would read it as the short options c, s and v.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The descriptions stay empty because runHelpText() words the help, not the parser. The third
    // argument is what makes an option take a value.
    const QCommandLineOption updates("updates", "", "N");
    const QCommandLineOption until("until", "", "TIME");
    const QCommandLineOption out("out", "", "RESULT");
    const QCommandLineOption csv("csv", "", "STATS.csv");
    const QCommandLineOption every("every", "", "K");
    const QCommandLineOption threads("threads", "", "N");
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version("version");
    parser.addOptions({updates, until, out, csv, every, threads, help, version});

    // Unlike process(), parse() returns on a bad command line instead of ending the program, so
    // the caller keeps control of the exit code.
    if (!parser.parse(arguments)) {
        message = parser.errorText();
        return ParseResult::Error;
    }
    // Tested before a world or a goal is demanded, so --help works by itself. It also wins over
    // --version when both are given.
    if (parser.isSet(help))
        return ParseResult::Help;
    if (parser.isSet(version))
        return ParseResult::Version;

    // value() returns just the last of several values, so without this check an earlier one would
    // be dropped silently.
    for (const QCommandLineOption* option : {&updates, &until, &out, &csv, &every, &threads}) {
        if (parser.values(*option).size() > 1) {
            message = QString("--%1 is given more than once.").arg(option->names().first());
            return ParseResult::Error;
        }
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        message = "No world given: name a world file or an example (:/examples/...).";
        return ParseResult::Error;
    }
    if (positional.size() > 1) {
        // The separator closes one quote and opens the next: for the worlds a, b and c the message
        // ends with "b" "c".
        message = QString("One world at a time; also given: \"%1\".").arg(positional.mid(1).join("\" \""));
        return ParseResult::Error;
    }
    options.world = positional.first();

    // The two flags are equal when both options or neither is given, so one test catches both
    // mistakes.
    if (parser.isSet(updates) == parser.isSet(until)) {
        message = "Give either --updates N or --until TIME (exactly one of them).";
        return ParseResult::Error;
    }
    options.byTime = parser.isSet(until);
    if (parser.isSet(updates) && !parseCount(parser.value(updates), 0, options.updates)) {
        message = QString("--updates wants a whole number of updates, 0 or more, not \"%1\".")
                      .arg(parser.value(updates));
        return ParseResult::Error;
    }
    if (parser.isSet(until) && !parseTime(parser.value(until), options.untilTime)) {
        message = QString("--until wants a simulated time, a finite number 0 or more, not \"%1\".")
                      .arg(parser.value(until));
        return ParseResult::Error;
    }
    if (parser.isSet(every) && !parseCount(parser.value(every), 1, options.every)) {
        message = QString("--every wants a whole number of updates, 1 or more, not \"%1\".")
                      .arg(parser.value(every));
        return ParseResult::Error;
    }
    // Zero remains when --threads is absent and stands for one thread per processor. A typed 0 is
    // refused, as the minimum below is 1.
    long long threadCount = 0;
    if (parser.isSet(threads)
        && (!parseCount(parser.value(threads), 1, threadCount) || threadCount > kMostPairThreads)) {
        message = QString("--threads wants a whole number of threads from 1 to %1, not \"%2\".")
                      .arg(kMostPairThreads)
                      .arg(parser.value(threads));
        return ParseResult::Error;
    }
    // The value is at most kMostPairThreads here, so the cast loses nothing as long as that
    // constant fits an int.
    options.threads = static_cast<int>(threadCount);
    if (parser.isSet(every) && !parser.isSet(csv)) {
        message = "--every sets the rows of the table: give --csv STATS.csv with it.";
        return ParseResult::Error;
    }

    // value() is empty for an option not given, which RunOptions reads as standard output for
    // `out` and as no table for `csv`.
    options.out = parser.value(out);
    options.csv = parser.value(csv);
    // Only isSet() tells an empty name from a missing option. An empty shell variable after --out
    // is thus reported instead of sending the world to standard output.
    if (parser.isSet(out) && options.out.isEmpty()) {
        message = "--out wants a file name.";
        return ParseResult::Error;
    }
    if (parser.isSet(csv) && options.csv.isEmpty()) {
        message = "--csv wants a file name.";
        return ParseResult::Error;
    }
    // `out` means standard output both when empty and when "-", so "--csv -" is refused by itself
    // as well as with "--out -".
    if (options.csv == QLatin1String("-") && (options.out.isEmpty() || options.out == QLatin1String("-"))) {
        message = "--csv - puts the table on standard output, where the world goes too: give --out a file name.";
        return ParseResult::Error;
    }
    if (!options.out.isEmpty() && !options.csv.isEmpty() && samePath(options.out, options.csv)) {
        message = QString("--out and --csv name the same file, \"%1\"; one would overwrite the other.")
                      .arg(options.out);
        return ParseResult::Error;
    }
    return ParseResult::Run;
}

QString runHelpText()
{
    // Each arg() call fills the lowest number left, wherever it stands in the text, so the calls
    // must keep their order: seven exit codes for %1 to %7, the pair of strings for %8 and %9, the
    // thread limit for %10. value() with a fallback covers an empty example list, where first()
    // would not be allowed. %6 is followed by two spaces and %1 to %5 by four, because 130 is two
    // digits wider than the codes above it.
    return QString(R"(Usage: orbitelle-run WORLD (--updates N | --until TIME) [--out RESULT]
                     [--csv STATS.csv [--every K]] [--threads N]

Runs an Orbitelle world without a window. WORLD is read as File > Open reads
it, advanced by the same updates that the window's clock makes at speed
factor 1, and the resulting world is written in the same world file format,
with every number exact. No display is needed.

  WORLD            a world file, or an example by its resource name:
%8
  --updates N      make N updates (a whole number, 0 or more)
  --until TIME     make updates until the simulated time reaches TIME
                   (a number 0 or more; the last update may pass it)
  --out RESULT     write the resulting world to RESULT
                   (without --out, or with --out -, it goes to standard output)
  --csv STATS.csv  write a table of measurements (- for standard output,
                   with --out RESULT): a header, then one row at
                   the start, one every K updates and one at the end, with
                   update, time, energy, relative_energy_error (against the
                   start), momentum_x, momentum_y, center_of_mass_x,
                   center_of_mass_y, bodies and merges (so far)
  --every K        a row every K updates (1 or more; default 1)
  --threads N      share each update among N threads (1 to %10; default:
                   one per processor); every number of threads gives the
                   same result to the last bit
  -h, --help       show the options, the exit codes and examples
  --version        show the version

A world that tracks its centre of mass (TRACK 1) has its camera follow the
world before every update, as the window's view does between two ticks: the
longest time step is a tenth of a tenth of the view's size.

Lines of WORLD that are not understood, and values that the window's panel
would refuse (a negative mass), are listed on standard error; the run goes on.

Files are written whole or not at all: a run that fails leaves every file as
it was. A symbolic link stays a link to the file written; a device or a pipe
(/dev/null, /dev/stdout, a FIFO) is written into, never replaced. On a terminal a progress bar shows on standard error once a run takes
longer than a second. Ctrl+C stops the run after the update in progress and
writes the world and the table as far as they got; press it again to quit
at once without writing.

Exit codes:
  %1    done
  %2    the world could not be read: not a regular file (a folder, a pipe,
       a device), larger than 1 GiB, unreadable, or not a world file
  %3    bad command line
  %4    an output could not be written
  %5    the simulated time does not advance, so --until cannot be reached
  %6  stopped by Ctrl+C (%7 by SIGTERM); the result so far was written

Examples:
  orbitelle-run solar.orbitelle --updates 10000 --out solar-later.orbitelle
  orbitelle-run %9 --until 50 --csv energy.csv --every 10 > end.orbitelle
)")
        .arg(kExitDone)
        .arg(kExitUnreadableWorld)
        .arg(kExitBadCommandLine)
        .arg(kExitUnwritableOutput)
        .arg(kExitTimeStands)
        .arg(kExitInterrupted)
        .arg(kExitTerminated)
        .arg(exampleList(), exampleNames().value(0, ":/examples/NAME"))
        .arg(kMostPairThreads);
}
