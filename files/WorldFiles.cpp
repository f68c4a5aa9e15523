/*
 * Carries world text between files and a World, and puts into words what went wrong on the way.
 * Reading goes in stages: the bytes come in whole, are made valid UTF-8 and are checked to be a
 * world's, and only then is the world reset and filled. Writing runs the other way: the world
 * becomes one byte array, which goes out in a single write. The report filled while reading
 * becomes sentences in a separate call, so the caller decides when to show it.
 */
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

// The view borrows the array's bytes, so `text` must outlive it and stay unchanged meanwhile.
std::string_view viewOf(const QByteArray& text)
{
    return std::string_view(text.constData(), static_cast<std::size_t>(text.size()));
}

QString fromStd(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// "line N: TEXT (REASON)" for each line, or "line N: REASON" when the
/// reason says it all.
QStringList quotedLines(const std::vector<WorldTextReport::Line>& lines, bool reasonOnly)
{
    QStringList quoted;
    for (const WorldTextReport::Line& line : lines) {
        // The number goes in first and the file's own text last, so a "%1" inside that text is not
        // taken for a placeholder.
        QString entry = tr("line %1: %2").arg(line.number).arg(fromStd(reasonOnly ? line.reason : line.text));
        if (!reasonOnly && !line.reason.empty())
            entry += QStringLiteral(" (%1)").arg(fromStd(line.reason));
        quoted << entry;
    }
    return quoted;
}

/// A head, the lines quoted, and how many more there were.
QString reportPart(const QString& head, const QStringList& quoted, std::size_t count)
{
    QString part = head + QLatin1Char('\n') + quoted.join(QLatin1Char('\n'));
    // `count` is the full total, `quoted` just the first few: 12 lines with 5 quoted end in "and 7
    // more." The test also keeps the unsigned subtraction from wrapping.
    if (count > static_cast<std::size_t>(quoted.size()))
        part += QLatin1Char('\n') + tr("and %1 more.").arg(count - quoted.size());
    return part;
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
    // The reset waits until the text has passed its checks; moved up, it would lose the old world
    // on a failed read. From here on the result is true, and lines that make no sense are left to
    // the report.
    world.cleanup();
    world.setDefaults();
    readWorldText(world, viewOf(text), report);
    return true;
}

// Builds up to three parts, each left out when its count is zero, with a blank line between them.
QString worldFileReportText(const QString& path, const WorldTextReport& report)
{
    QStringList parts;
    const QString shown = QDir::toNativeSeparators(path);
    if (report.notUnderstood > 0) {
        const QString head = report.notUnderstood == 1
            ? tr("1 line of %1 was not understood and was skipped:").arg(shown)
            : tr("%1 lines of %2 were not understood and were skipped:").arg(report.notUnderstood).arg(shown);
        parts << reportPart(head, quotedLines(report.firstNotUnderstood, false), report.notUnderstood);
    }
    if (report.misread > 0) {
        const QString head = report.misread == 1
            ? tr("1 line of %1 was not read as written:").arg(shown)
            : tr("%1 lines of %2 were not read as written:").arg(report.misread).arg(shown);
        // A misread line is shown by its reason alone; the other two parts quote the line itself.
        parts << reportPart(head, quotedLines(report.firstMisread, true), report.misread);
    }
    if (report.refused > 0) {
        const QString head = report.refused == 1
            ? tr("1 value was loaded that the panel would refuse:")
            : tr("%1 values were loaded that the panel would refuse:").arg(report.refused);
        parts << reportPart(head, quotedLines(report.firstRefused, false), report.refused);
    }
    return parts.join(QStringLiteral("\n\n"));
}

QByteArray worldFileText(const World& world)
{
    return QByteArray::fromStdString(worldText(world));
}

bool writeWorldFile(const QString& path, const World& world, QString* error)
{
    return writeWorldFileText(path, worldFileText(world), error);
}

bool writeWorldFileText(const QString& path, const QByteArray& text, QString* error)
{
    // A short write counts as a failure, and the device's error text becomes the reason handed
    // back.
    return writeFileSafely(
        path,
        [&text](QIODevice& device) {
            return device.write(text) == text.size() ? QString() : device.errorString();
        },
        error);
}
