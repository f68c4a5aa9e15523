#include "OutputFile.h"

#include <cstdio>

OutputFile::OutputFile(const QString& path) : target(path)
{
}

bool OutputFile::open(QString& error)
{
    if (target.isEmpty())
        return true;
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
    if (!file) {
        standardOutput.append(data, size);
        return true;
    }
    return file->write(data, size) == size;
}

bool OutputFile::commit(QString& error)
{
    if (!file) {
        const bool written = std::fwrite(standardOutput.constData(), 1, standardOutput.size(), stdout)
                == static_cast<std::size_t>(standardOutput.size())
            && std::fflush(stdout) == 0;
        if (!written)
            error = "standard output failed";
        return written;
    }
    // Qt's commit() can report success after a write that failed for lack of
    // space; the flush and the error state are what tell.
    if (!file->flush() || file->error() != QFileDevice::NoError) {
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
    standardOutput.clear();
}
