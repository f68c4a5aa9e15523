#pragma once

#include <QByteArray>
#include <QString>

class World;

/// Reads a world file, or an example by its resource name, into a world just
/// reset, as the window's Open does. False, with the reason in `error`, when
/// the file cannot be read.
bool readWorldFile(const QString& path, World& world, QString& error);

/// The world in the world file format, every number exact.
QByteArray worldFileText(const World& world);
