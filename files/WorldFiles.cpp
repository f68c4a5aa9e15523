#include "WorldFiles.h"

#include "TextFile.h"

#include "World.h"
#include "WorldText.h"

#include <QCoreApplication>
#include <QDir>
#include <QIODevice>
#include <QStringList>

#include <string_view>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("WorldFiles", text);
}

std::string_view viewOf(const QByteArray& text)
{
    return std::string_view(text.constData(), static_cast<std::size_t>(text.size()));
}

QString quotedLines(const std::vector<WorldTextReport::Line>& lines)
{
    QStringList quoted;
    for (const WorldTextReport::Line& line : lines) {
        QString entry = tr("line %1: %2").arg(line.number).arg(QString::fromUtf8(line.text.data(), line.text.size()));
        if (!line.reason.empty())
            entry += QStringLiteral(" (%1)").arg(QString::fromUtf8(line.reason.data(), line.reason.size()));
        quoted << entry;
    }
    return quoted.join(QLatin1Char('\n'));
}

} // namespace

bool readWorldFileText(const QString& path, QByteArray* text, QString* message)
{
    const QString shown = QDir::toNativeSeparators(path);
    QString error;
    if (!readTextFile(path, text, &error)) {
        *message = tr("Cannot open %1: %2.").arg(shown, error);
        return false;
    }
    // Names are UTF-8 throughout; bytes that are not (a Latin-1 name) read as
    // the replacement letter, in the window and the runner alike.
    if (!QByteArrayView(*text).isValidUtf8())
        *text = QString::fromUtf8(*text).toUtf8();
    if (!isWorldText(viewOf(*text))) {
        *message = tr("%1 is not a world file.").arg(shown);
        return false;
    }
    return true;
}

bool readWorldFile(const QString& path, World& world, WorldTextReport* report, QString* message)
{
    QByteArray text;
    if (!readWorldFileText(path, &text, message))
        return false;
    world.cleanup();
    world.setDefaults();
    readWorldText(world, viewOf(text), report);
    return true;
}

QString worldFileReportText(const QString& path, const WorldTextReport& report)
{
    QStringList parts;
    const QString shown = QDir::toNativeSeparators(path);
    if (report.notUnderstood > 0) {
        const QString head = report.notUnderstood == 1
            ? tr("1 line of %1 was not understood and was skipped:").arg(shown)
            : tr("%1 lines of %2 were not understood and were skipped:").arg(report.notUnderstood).arg(shown);
        QString part = head + QLatin1Char('\n') + quotedLines(report.firstNotUnderstood);
        if (report.notUnderstood > report.firstNotUnderstood.size())
            part += QLatin1Char('\n') + tr("and %1 more.").arg(report.notUnderstood - report.firstNotUnderstood.size());
        parts << part;
    }
    if (report.refused > 0) {
        const QString head = report.refused == 1
            ? tr("1 value was loaded that the panel would refuse:")
            : tr("%1 values were loaded that the panel would refuse:").arg(report.refused);
        QString part = head + QLatin1Char('\n') + quotedLines(report.firstRefused);
        if (report.refused > report.firstRefused.size())
            part += QLatin1Char('\n') + tr("and %1 more.").arg(report.refused - report.firstRefused.size());
        parts << part;
    }
    return parts.join(QStringLiteral("\n\n"));
}

QByteArray worldFileText(const World& world)
{
    return QByteArray::fromStdString(worldText(world));
}

bool writeWorldFile(const QString& path, const World& world, QString* error)
{
    const QByteArray text = worldFileText(world);
    return writeFileSafely(
        path,
        [&text](QIODevice& device) {
            return device.write(text) == text.size() ? QString() : device.errorString();
        },
        error);
}
