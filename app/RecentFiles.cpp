/*
 * The menu itself is the list: paths() reads the entries back from the actions' data, remember()
 * and forget() derive a new list from them, store it and rebuild the menu through show(). The
 * document's signals for opening and saving lead to remember(), while choosing an entry only emits
 * chosen().
 */
#include "RecentFiles.h"

#include "Settings.h"
#include "WorldDocument.h"

#include <QAction>
#include <QDir>
#include <QMenu>

RecentFiles::RecentFiles(const WorldDocument& document, QWidget* parent) : QObject(parent)
{
    menu = new QMenu(tr("Open &Recent"), parent);
    show(readRecentFiles());
    // A path that starts with ":" names a Qt resource, so it is not remembered.
    connect(&document, &WorldDocument::fileOpened, this, [this](const QString& path) {
        if (!path.startsWith(QLatin1Char(':')))
            remember(path);
    });
    connect(&document, &WorldDocument::fileSaved, this, &RecentFiles::remember);
}

QStringList RecentFiles::paths() const
{
    QStringList recent;
    for (const QAction* action : menu->actions())
        recent << action->data().toString();
    return recent;
}

void RecentFiles::remember(const QString& path)
{
    const QStringList recent = withRecentFile(paths(), path);
    writeRecentFiles(recent);
    show(recent);
}

void RecentFiles::forget(const QString& path)
{
    QStringList recent = paths();
    // The comparison is by exact text, so path must be spelled as it is listed.
    recent.removeAll(path);
    writeRecentFiles(recent);
    show(recent);
}

void RecentFiles::show(const QStringList& recent)
{
    menu->clear();
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        // Numbered for the keyboard; "&" in a name is not a mnemonic.
        QString shown = QDir::toNativeSeparators(path);
        shown.replace("&", "&&");
        // The name goes in last, so a "%1" inside it is not taken for a placeholder.
        QAction* action = menu->addAction(QString("&%1 %2").arg(i + 1).arg(shown));
        action->setData(path);
        connect(action, &QAction::triggered, this, [this, path] { emit chosen(path); });
    }
    menu->setEnabled(!recent.isEmpty());
}
