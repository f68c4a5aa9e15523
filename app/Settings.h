#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

// What the window remembers between runs: the recent world files and the
// labels choice. Nothing is kept until the program, or a test with a file of
// its own, says where: a test never reads or writes the user's settings.

/// The program's settings in the user's configuration folder (main calls it).
void keepSettingsInUserConfig();
/// The settings in the INI file at `path` (tests).
void keepSettingsIn(const QString& path);
/// The settings chosen above, or null when none was chosen.
std::unique_ptr<QSettings> openSettings();

/// A list of the most recent world files first: `path` (made absolute) in
/// front, no entry twice, at most kRecentFiles.
constexpr int kRecentFiles = 8;
QStringList withRecentFile(const QStringList& recent, const QString& path);
/// The recent files as stored, tolerating anything the settings may hold:
/// entries that are not texts, empty or relative names, too many entries.
QStringList readRecentFiles();
void writeRecentFiles(const QStringList& recent);

/// The labels choice as stored: 0 all, 1 the selected body, 2 none; 0 for
/// anything else.
int readLabelsChoice();
void writeLabelsChoice(int choice);
