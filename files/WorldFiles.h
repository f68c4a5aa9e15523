#pragma once

#include <QByteArray>
#include <QString>

class World;
struct WorldTextReport;

/// Reads the world file at `path` (a file or a resource) whole and checks that
/// it is one, changing no world. False, with `message` the sentence to show,
/// when it cannot be read ("Cannot open PATH: REASON.") or is not a world file
/// ("PATH is not a world file.").
bool readWorldFileText(const QString& path, QByteArray* text, QString* message);

/// readWorldFileText, then the text read into `world`, reset first, as the
/// window's Open reads it. `report` learns what was not understood. On failure
/// the world is as it was.
bool readWorldFile(const QString& path, World& world, WorldTextReport* report, QString* message);

/// What the user should hear after `path` was read with `report`: how many
/// lines were not understood and which values the panel would refuse, the
/// first few of each with their line numbers. Empty when there is nothing.
QString worldFileReportText(const QString& path, const WorldTextReport& report);

/// The world in the world file format, every number exact.
QByteArray worldFileText(const World& world);

/// Writes `text`, a world file's, to `path` through writeFileSafely. Any
/// thread may call it.
bool writeWorldFileText(const QString& path, const QByteArray& text, QString* error);
/// Writes worldFileText of `world` to `path` through writeFileSafely: a file
/// there is replaced only once the whole text is written. False with `error`
/// set to the reason otherwise.
bool writeWorldFile(const QString& path, const World& world, QString* error);
