// The runner's command line: what it accepts, and a clear word for what it does not.
#include "RunOptions.h"

#include <gtest/gtest.h>

namespace {

// The parser takes a whole argument list with the program name first, so the name is put in front
// here and the tests list just what follows it.
ParseResult parse(const QStringList& args, RunOptions& options, QString& message)
{
    return parseRunOptions(QStringList{"orbitelle-run"} + args, options, message);
}

TEST(RunOptions, ReadsEveryOption)
{
    RunOptions o;
    QString message;
    ASSERT_EQ(parse({"w.orbitelle", "--updates", "250", "--out", "r.orbitelle", "--csv", "s.csv", "--every", "10",
                      "--threads", "3"},
                  o, message),
        ParseResult::Run)
        << message.toStdString();
    EXPECT_EQ(o.world, "w.orbitelle");
    EXPECT_FALSE(o.byTime);
    EXPECT_EQ(o.updates, 250);
    EXPECT_EQ(o.out, "r.orbitelle");
    EXPECT_EQ(o.csv, "s.csv");
    EXPECT_EQ(o.every, 10);
    EXPECT_EQ(o.threads, 3);

    // A fresh object, because the checks below read defaults that the first line's values would
    // hide: `every` would still be 10 and `threads` 3.
    RunOptions t;
    // A value may be joined to its option with an equals sign, and the world may come after the
    // options. 12.5 is exact in binary, so plain equality works for untilTime.
    ASSERT_EQ(parse({"--until=12.5", ":/examples/x"}, t, message), ParseResult::Run) << message.toStdString();
    EXPECT_TRUE(t.byTime);
    EXPECT_EQ(t.untilTime, 12.5);
    EXPECT_EQ(t.world, ":/examples/x");
    EXPECT_TRUE(t.out.isEmpty());
    EXPECT_TRUE(t.csv.isEmpty());
    EXPECT_EQ(t.every, 1);
    // One thread per processor.
    EXPECT_EQ(t.threads, 0);
}

TEST(RunOptions, HelpAndVersion)
{
    RunOptions o;
    QString message;
    // None of these lines names a world or a limit, so help and version must be recognised before
    // those are asked for.
    EXPECT_EQ(parse({"--help"}, o, message), ParseResult::Help);
    EXPECT_EQ(parse({"-h"}, o, message), ParseResult::Help);
    EXPECT_EQ(parse({"--version"}, o, message), ParseResult::Version);
    // Every option is explained, with an example.
    const QString help = runHelpText();
    for (const char* word : {"--updates", "--until", "--out", "--csv", "--every", "--threads", "Exit codes", "Examples"})
        EXPECT_TRUE(help.contains(word)) << word;
}

// One refused line: `name` labels a failure, `args` leaves out the program name, and `says` is a
// piece the message must contain, so the rest of the wording is free to change.
struct BadLine {
    const char* name;
    QStringList args;
    const char* says;
};

TEST(RunOptions, RefusesBadLinesWithAReason)
{
    const BadLine cases[] = {
        {"no world", {"--updates", "5"}, "No world"},
        {"two worlds", {"a", "b", "--updates", "5"}, "One world at a time"},
        {"neither limit", {"w"}, "exactly one"},
        {"both limits", {"w", "--updates", "5", "--until", "3"}, "exactly one"},
        {"negative updates", {"w", "--updates", "-1"}, "--updates wants"},
        {"text for updates", {"w", "--updates", "ten"}, "not \"ten\""},
        {"fraction for updates", {"w", "--updates", "2.5"}, "--updates wants"},
        {"updates beyond 64 bits", {"w", "--updates", "99999999999999999999"}, "--updates wants"},
        {"negative time", {"w", "--until", "-3"}, "--until wants"},
        {"text for time", {"w", "--until", "soon"}, "--until wants"},
        {"infinite time", {"w", "--until", "inf"}, "--until wants"},
        {"nan time", {"w", "--until", "nan"}, "--until wants"},
        {"decimal comma", {"w", "--until", "1,5"}, "--until wants"},
        {"zero every", {"w", "--updates", "5", "--csv", "s.csv", "--every", "0"}, "--every wants"},
        {"every without a table", {"w", "--updates", "5", "--every", "3"}, "--csv"},
        {"zero threads", {"w", "--updates", "5", "--threads", "0"}, "--threads wants"},
        {"too many threads", {"w", "--updates", "5", "--threads", "257"}, "from 1 to 256"},
        {"text for threads", {"w", "--updates", "5", "--threads", "all"}, "not \"all\""},
        {"repeated option", {"w", "--updates", "5", "--updates", "6"}, "more than once"},
        {"empty out", {"w", "--updates", "5", "--out", ""}, "--out wants"},
        {"out and csv one file", {"w", "--updates", "5", "--out", "x", "--csv", "./x"}, "same file"},
        {"unknown option", {"w", "--updates", "5", "--speed", "3"}, "speed"},
        {"missing value", {"w", "--updates"}, "updates"},
    };
    for (const BadLine& c : cases) {
        // Fresh options and message for each case, so text left by an earlier refusal cannot
        // satisfy a later one.
        RunOptions o;
        QString message;
        // An expectation, not an assertion: a failing case is named and the loop still tries the
        // others.
        EXPECT_EQ(parse(c.args, o, message), ParseResult::Error) << c.name;
        EXPECT_TRUE(message.contains(c.says)) << c.name << ": " << message.toStdString();
    }
}

TEST(RunOptions, ZeroUpdatesAndZeroTimeAreRuns)
{
    RunOptions o;
    QString message;
    // Zero counts as a limit given, unlike a line with no limit, which is refused.
    EXPECT_EQ(parse({"w", "--updates", "0"}, o, message), ParseResult::Run);
    // The object still holds the update limit from the call above. The result must follow this
    // line alone and not be taken for both limits at once.
    EXPECT_EQ(parse({"w", "--until", "0"}, o, message), ParseResult::Run);
}

} // namespace
