#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;
class QTextStream;

/// The largest file readTextFile reads: 1 GiB. A world of a million bodies
/// with names of a dozen letters takes about 300 MB.
constexpr qint64 kLargestTextFile = qint64(1) << 30;

/// Writes a file through QSaveFile: the file at `path` is replaced only once
/// all of it is on disk, so a failed save leaves the old file whole and no
/// partial file behind. `write` puts the content on the device and returns
/// the reason it could not, or an empty string. False with `error` set to the
/// reason when the file cannot be created, written or put in place.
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
