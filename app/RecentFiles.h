#pragma once

#include <QObject>
#include <QStringList>

class QMenu;
class QWidget;
class WorldDocument;

/// File > Open Recent: the last world files the document opened or saved,
/// newest first, numbered for the keyboard, kept in the settings
/// (Settings.h). Worlds that ship inside the program are not recent files.
class RecentFiles : public QObject {
    Q_OBJECT

public:
    /// The menu is made for `parent` and listed from the settings.
    RecentFiles(const WorldDocument& document, QWidget* parent);

    QMenu* menu = nullptr;

    /// The files listed, newest first.
    QStringList paths() const;
    /// Takes `path` off the list, here and in the settings (it no longer opens).
    void forget(const QString& path);

signals:
    /// An entry was chosen.
    void chosen(const QString& path);

private:
    /// Puts `path` first, here and in the settings.
    void remember(const QString& path);
    void show(const QStringList& recent);
};
