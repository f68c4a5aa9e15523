/*
 * Opens the settings anew for each read or write, at the place last chosen through the two
 * keepSettings functions. Until one of them is called, openSettings() returns null, reads give
 * their defaults and writes do nothing. What is read is checked before it is used; what is written
 * is stored as given.
 */
#include "Settings.h"

#include <QFileInfo>
#include <QSettings>
#include <QVariant>

namespace {

enum class Place { Nowhere, UserConfig, File };
Place place = Place::Nowhere;
QString filePath;

const char kRecentKey[] = "recentFiles";
const char kLabelsKey[] = "labels";

} // namespace

void keepSettingsInUserConfig()
{
    place = Place::UserConfig;
}

void keepSettingsIn(const QString& path)
{
    place = Place::File;
    filePath = path;
}

std::unique_ptr<QSettings> openSettings()
{
    switch (place) {
    case Place::UserConfig:
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orbitelle"),
                                           QStringLiteral("orbitelle"));
    case Place::File:
        return std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    case Place::Nowhere:
        break;
    }
    return nullptr;
}

QStringList withRecentFile(const QStringList& recent, const QString& path)
{
    // Made absolute before the comparison below, so a relative name matches its own earlier entry.
    // Symbolic links are not resolved.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList list{absolute};
    for (const QString& entry : recent) {
        // With eight entries and a new path, the list is full after seven of them and the oldest
        // drops out. A path already listed only moves to the front.
        if (list.size() == kRecentFiles)
            break;
        if (entry != absolute)
            list << entry;
    }
    return list;
}

QStringList readRecentFiles()
{
    const std::unique_ptr<QSettings> settings = openSettings();
    if (!settings)
        return {};
    QStringList recent;
    // A single text comes back as a QString, a list as a QStringList; garbage
    // of any other type gives an empty list.
    const QVariant value = settings->value(kRecentKey);
    const QStringList stored = value.typeId() == QMetaType::QString ? QStringList{value.toString()} : value.toStringList();
    for (const QString& entry : stored) {
        if (recent.size() == kRecentFiles)
            break;
        // Entries rejected here do not count towards the limit, so they take no place from good
        // ones after them.
        if (!entry.isEmpty() && QFileInfo(entry).isAbsolute() && !recent.contains(entry))
            recent << entry;
    }
    return recent;
}

void writeRecentFiles(const QStringList& recent)
{
    if (const std::unique_ptr<QSettings> settings = openSettings())
        settings->setValue(kRecentKey, recent);
}

int readLabelsChoice()
{
    const std::unique_ptr<QSettings> settings = openSettings();
    if (!settings)
        return 0;
    bool ok = false;
    // A missing or non-numeric value leaves ok false; a stored 3 converts but is out of range, so
    // both end as 0.
    const int choice = settings->value(kLabelsKey).toInt(&ok);
    return ok && choice >= 0 && choice <= 2 ? choice : 0;
}

void writeLabelsChoice(int choice)
{
    if (const std::unique_ptr<QSettings> settings = openSettings())
        settings->setValue(kLabelsKey, choice);
}
