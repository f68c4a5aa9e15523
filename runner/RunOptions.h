#pragma once

#include <QString>
#include <QStringList>

/// What one run of orbitelle-run is asked to do.
struct RunOptions {
    /// A world file, or an example by its resource name (":/examples/...").
    QString world;
    /// True for --until: run until the simulated time reaches untilTime;
    /// otherwise make exactly `updates` updates.
    bool byTime = false;
    long long updates = 0;
    double untilTime = 0.0;
    /// Where the resulting world goes; empty for standard output.
    QString out;
    /// Where the table of measurements goes; empty for none.
    QString csv;
    /// A table row every `every` updates.
    long long every = 1;
    /// Threads that share each update; 0 for one per processor.
    int threads = 0;
};

enum class ParseResult { Run, Help, Version, Error };

/// Reads the command line (arguments[0] is the program). On Error, `message`
/// says what is wrong in words a user can act on.
ParseResult parseRunOptions(const QStringList& arguments, RunOptions& options, QString& message);

/// The text of --help: every option, the exit codes and examples.
QString runHelpText();
