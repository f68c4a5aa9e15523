#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QTextStream;

/// Writes a UTF-8 text file through QSaveFile: the file at `path` is replaced
/// only once the whole new text is on disk, so a failed save leaves the old file
/// whole and no partial file behind. `write` puts the text on the stream. False
/// with `error` set to the reason when the file cannot be created, written or
/// put in place.
bool writeTextFile(const QString& path, const std::function<void(QTextStream&)>& write, QString* error);

/// The whole content of the file at `path`. False with `error` set to the reason
/// when it cannot be opened or read to its end.
bool readTextFile(const QString& path, QByteArray* content, QString* error);
