#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <memory>

/// A result file written whole or not at all. A regular file (or a new one)
/// gets the text in a new file beside it, which takes its place only on
/// commit(); a symbolic link stays a link to the file so written. "-" or an
/// empty path means standard output, and what is not a regular file (a
/// device such as /dev/null, a pipe, /dev/stdout) is written into, never
/// replaced: both get the whole text on commit().
class OutputFile {
public:
    explicit OutputFile(const QString& path);

    /// Creates the new file, or opens the device, now, so that a run does not
    /// compute for hours before it finds it cannot write (a pipe waits here
    /// for its reader). False, with `error` set, on failure.
    bool open(QString& error);
    /// Appends; false once anything has failed (the reason stays for commit()).
    bool write(const char* data, qint64 size);
    /// Puts the whole text in place; on any failure the old file stays and
    /// the new one is removed.
    bool commit(QString& error);
    /// Drops what was written; the old file stays as it was.
    void discard();

    const QString& path() const { return target; }

private:
    bool commitHeld(QString& error);

    QString target;
    std::unique_ptr<QSaveFile> file;
    /// Standard output or a device or pipe, and what waits for it.
    std::unique_ptr<QFile> stream;
    QByteArray held;
};

/// Whether `path` names standard output for --out or --csv: "-", or nothing.
bool isStandardOutput(const QString& path);
