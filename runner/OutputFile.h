#pragma once

#include <QSaveFile>
#include <QString>

#include <memory>

/// A result file written whole or not at all: the text goes to a new file
/// beside the target, which takes the target's place only on commit(). An
/// empty path means standard output, written on commit().
class OutputFile {
public:
    explicit OutputFile(const QString& path);

    /// Creates the new file now, so that a run does not compute for hours
    /// before it finds it cannot write. False, with `error` set, on failure.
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
    QString target;
    std::unique_ptr<QSaveFile> file;
    QByteArray standardOutput;
};
