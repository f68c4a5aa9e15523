/*
 * Turns a file into a world and a world into text; a failed read leaves the caller's world
 * untouched, because the reset comes after the last check.
 */
#include "WorldFiles.h"

#include "World.h"
#include "WorldText.h"

#include <QFile>

#include <string_view>

bool readWorldFile(const QString& path, World& world, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    // readAll() returns whatever it got even when reading fails, so error() has to tell a partial
    // text from a whole one.
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    world.cleanup();
    world.setDefaults();
    readWorldText(world, std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    return true;
}

QByteArray worldFileText(const World& world)
{
    return QByteArray::fromStdString(worldText(world));
}
