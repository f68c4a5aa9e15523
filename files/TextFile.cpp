#include "TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QString largerThanTheBound()
{
    return QStringLiteral("it is larger than 1 GiB");
}

/// What a file that is not a regular one is, for the message.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a pipe, not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a file");
    return QStringLiteral("it is not a regular file");
}

/// Resources live in the program's memory; QFile reads them.
bool readResource(const QString& path, QByteArray* content, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    if (file.size() > kLargestTextFile) {
        *error = largerThanTheBound();
        return false;
    }
    *content = file.readAll();
    return true;
}

struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

WriteTarget writeTargetAt(const QString& path, QString* reason)
{
    struct stat status;
    // Nothing there (or nothing that can be looked at) is a file to create;
    // creating it tells what is wrong.
    if (path.startsWith(QLatin1Char(':')) || ::stat(QFile::encodeName(path).constData(), &status) != 0
        || S_ISREG(status.st_mode))
        return WriteTarget::File;
    if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode))
        return WriteTarget::Stream;
    *reason = kindOf(status.st_mode);
    return WriteTarget::Unsuitable;
}

bool writeFileSafely(const QString& path, const std::function<QString(QIODevice&)>& write, QString* error)
{
    // QSaveFile renames its new file over the target, which turns a device
    // such as /dev/null into a regular file.
    QString unsuitable;
    if (writeTargetAt(path, &unsuitable) != WriteTarget::File) {
        *error = QStringLiteral("it is not a regular file");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    const QString reason = write(file);
    // commit() has been seen to report success after a write that failed for
    // lack of space, so every stage is checked before the file is put in place.
    // Flushed first in any case: the file's own reason says more than a writer's.
    const bool flushed = file.flush();
    if (!reason.isEmpty() || !flushed || file.error() != QFileDevice::NoError) {
        *error = file.error() != QFileDevice::NoError ? file.errorString()
            : !reason.isEmpty()                       ? reason
                                                      : QStringLiteral("write failed");
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool writeTextFile(const QString& path, const std::function<void(QTextStream&)>& write, QString* error)
{
    return writeFileSafely(
        path,
        [&write](QIODevice& device) {
            QTextStream stream(&device);
            stream.setEncoding(QStringConverter::Utf8);
            write(stream);
            stream.flush();
            return stream.status() == QTextStream::Ok ? QString() : QStringLiteral("write failed");
        },
        error);
}

bool readTextFile(const QString& path, QByteArray* content, QString* error)
{
    if (path.startsWith(QLatin1Char(':')))
        return readResource(path, content, error);

    // Opened without blocking and judged on the opened descriptor: opening a
    // pipe for reading would otherwise wait for a writer, and a name checked
    // before opening could be another file by the time it is opened.
    const QByteArray name = QFile::encodeName(path);
    Descriptor file{::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        *error = systemError(errno);
        return false;
    }
    struct stat status;
    if (::fstat(file.fd, &status) != 0) {
        *error = systemError(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        *error = kindOf(status.st_mode);
        return false;
    }
    if (status.st_size > kLargestTextFile) {
        *error = largerThanTheBound();
        return false;
    }

    // A file that grows while it is read is read up to the bound, never past it.
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(status.st_size) + 1);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > kLargestTextFile) {
                *error = largerThanTheBound();
                return false;
            }
            bytes.resize(qMin<qint64>(bytes.size() * 2 + 4096, kLargestTextFile + 1));
        }
        const ssize_t got = ::read(file.fd, bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            *error = systemError(errno);
            return false;
        }
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    *content = std::move(bytes);
    return true;
}
