/*
 * Sends a result to one of two kinds of target, chosen in open() and remembered by which of `file`
 * and `stream` is set. A regular file is written through QSaveFile as the text arrives, and
 * commit() puts it in place. What goes to standard output, a device or a pipe cannot be taken
 * back, so that text collects in memory until commit(). Callers open, write, then end with
 * commit() or discard(), and either leaves the object closed.
 */
#include "OutputFile.h"

#include "TextFile.h"

#include <cstdio>

bool isStandardOutput(const QString& path)
{
    return path.isEmpty() || path == QLatin1String("-");
}

OutputFile::OutputFile(const QString& path) : target(path)
{
}

bool OutputFile::open(QString& error)
{
    if (isStandardOutput(target)) {
        stream = std::make_unique<QFile>();
        // QFile does not close a handle it was given this way, so stdout stays open after the
        // reset.
        if (!stream->open(stdout, QIODevice::WriteOnly)) {
            error = stream->errorString();
            stream.reset();
            return false;
        }
        return true;
    }
    switch (writeTargetAt(target, &error)) {
    case WriteTarget::Unsuitable:
        return false;
    case WriteTarget::Stream:
        // Written into as a shell's ">>" would: there is nothing to truncate.
        stream = std::make_unique<QFile>(target);
        if (!stream->open(QIODevice::WriteOnly | QIODevice::Append)) {
            error = stream->errorString();
            stream.reset();
            return false;
        }
        return true;
    case WriteTarget::File:
        break;
    }
    file = std::make_unique<QSaveFile>(target);
    if (!file->open(QIODevice::WriteOnly)) {
        error = file->errorString();
        file.reset();
        return false;
    }
    return true;
}

bool OutputFile::write(const char* data, qint64 size)
{
    // Held bytes have met no device yet, so an error there shows first in commit().
    if (!file) {
        held.append(data, size);
        return true;
    }
    return file->write(data, size) == size;
}

bool OutputFile::commitHeld(QString& error)
{
    const bool written = stream->write(held) == held.size() && stream->flush();
    if (!written)
        error = stream->errorString();
    held.clear();
    stream.reset();
    return written;
}

bool OutputFile::commit(QString& error)
{
    if (stream)
        return commitHeld(error);
    if (!file) {
        error = "not opened";
        return false;
    }
    // Qt's commit() can report success after a write that failed for lack of
    // space; the flush and the error state are what tell.
    if (!file->flush() || file->error() != QFileDevice::NoError) {
        // The reason is taken before the calls below can change it. After cancelWriting(),
        // commit() drops the new file and leaves the target alone.
        error = file->errorString();
        file->cancelWriting();
        file->commit();
        file.reset();
        return false;
    }
    if (!file->commit()) {
        error = file->errorString();
        file.reset();
        return false;
    }
    file.reset();
    return true;
}

void OutputFile::discard()
{
    if (file) {
        file->cancelWriting();
        file->commit();
        file.reset();
    }
    stream.reset();
    held.clear();
}
