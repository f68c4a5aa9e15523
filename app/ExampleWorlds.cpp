#include "ExampleWorlds.h"

#include <QDir>
#include <QFile>

namespace {

QString titleOf(const QFileInfo& info)
{
    QFile file(info.filePath());
    if (file.open(QIODevice::ReadOnly)) {
        const QString first = QString::fromUtf8(file.readLine()).trimmed();
        // A comment line is ignored by the reader, so the file can carry its own title.
        if (first.startsWith('#')) {
            const QString title = first.mid(1).trimmed();
            if (!title.isEmpty())
                return title;
        }
    }
    return info.fileName();
}

} // namespace

QList<ExampleWorld> exampleWorlds(const QString& folder)
{
    QList<ExampleWorld> examples;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QFileInfo& info : files)
        examples.append({info.filePath(), titleOf(info)});
    return examples;
}
