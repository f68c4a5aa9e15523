#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;
class QTextStream;

/// The largest file readTextFile reads: 1 GiB. A world of a million bodies
/// with names of a dozen letters takes about 300 MB.
constexpr qint64 kLargestTextFile = qint64(1) << 30;

/// What a write finds at a path, symbolic links followed.
enum class WriteTarget {
    /// A regular file, or nothing yet: written whole, then put in place.
    File,
    /// A character device or a pipe (/dev/null, a terminal, a FIFO): written
    /// into, never replaced.
    Stream,
    /// A folder, a block device or a socket: nothing to write a file into.
    Unsuitable,
};

/// What `path` is for a write; `reason` says why when it is Unsuitable.
WriteTarget writeTargetAt(const QString& path, QString* reason);

/// Writes a file through QSaveFile: the file at `path` is replaced only once
/// all of it is on disk, so a failed save leaves the old file whole and no
/// partial file behind. A symbolic link stays a link: the file it points to
/// is the one written. `write` puts the content on the device and returns
/// the reason it could not, or an empty string. False with `error` set to the
/// reason when the file cannot be created, written or put in place, and
/// without writing anything when `path` is not a regular file (a device, a
/// pipe), which a rename would replace.
bool writeFileSafely(const QString& path, const std::function<QString(QIODevice&)>& write, QString* error);

/// Writes a UTF-8 text file through QSaveFile: the file at `path` is replaced
/// only once the whole new text is on disk, so a failed save leaves the old file
/// whole and no partial file behind. `write` puts the text on the stream. False
/// with `error` set to the reason when the file cannot be created, written or
/// put in place.
bool writeTextFile(const QString& path, const std::function<void(QTextStream&)>& write, QString* error);

/// The whole content of the regular file (or resource) at `path`. False at
/// once, with `error` set to the reason, for anything else: a folder, a pipe,
/// a device such as /dev/zero, a file larger than kLargestTextFile, a file
/// that cannot be opened or read. Never waits for a writer.
bool readTextFile(const QString& path, QByteArray* content, QString* error);
