/*
 * Builds the help on mouse and keys as one HTML string: a table of gestures written out here, then
 * a table read from the menus at the time of the call, so it shows the shortcuts then in force.
 * Each line goes through row, which escapes its texts, after menu titles and entries have lost
 * their mnemonic marks. Only the menus' own actions are visited, not those of submenus.
 */
#include "MouseAndKeys.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QObject>

namespace {

// Both texts are escaped, so a key such as "<" shows as itself instead of opening a tag.
QString row(const QString& what, const QString& does)
{
    return QStringLiteral("<tr><td style=\"padding-right:16px\"><b>%1</b></td><td>%2</td></tr>")
        .arg(what.toHtmlEscaped(), does.toHtmlEscaped());
}

QString withoutMnemonic(QString text)
{
    // A doubled ampersand stands for a real one, so it is parked as character 1 while the single
    // ones are removed: "&Cut && Paste" becomes "Cut & Paste".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

} // namespace

QString mouseAndKeysText(const QList<QMenu*>& menus)
{
    QString text = QStringLiteral("<h3>%1</h3><table>").arg(QObject::tr("Mouse"));
    text += row(QObject::tr("Click"), QObject::tr("selects the body under the pointer, or the nearest one within 6 pixels"));
    text += row(QObject::tr("Drag"), QObject::tr("moves the view"));
    text += row(QObject::tr("Shift + drag"), QObject::tr("zooms: down or right out, up or left in"));
    text += row(QObject::tr("Wheel"), QObject::tr("zooms about the point under the pointer (not while the camera tracks)"));
    text += row(QObject::tr("Ctrl + drag on a body"),
                QObject::tr("sets its velocity to reach the pointer in one time unit (while stopped); Escape undoes"));
    text += row(QObject::tr("Right click"),
                QObject::tr("creates a body there, or deletes the one there, or puts it on a circular orbit around "
                            "the body that pulls it hardest (while stopped)"));
    text += QStringLiteral("</table><h3>%1</h3><table>").arg(QObject::tr("Keys"));
    for (const QMenu* menu : menus) {
        for (const QAction* action : menu->actions()) {
            // Every key of an entry (Redo has two).
            const QVariant fixed = action->property(kMenuEntryProperty);
            const QString entry = withoutMnemonic(fixed.isValid() ? fixed.toString() : action->text());
            // Separators and entries without a shortcut run this loop zero times and get no row.
            for (const QKeySequence& shortcut : action->shortcuts())
                text += row(shortcut.toString(QKeySequence::NativeText),
                            withoutMnemonic(menu->title()) + QStringLiteral(" > ") + entry);
        }
    }
    return text + QStringLiteral("</table><p>%1</p>").arg(QObject::tr("Escape leaves full screen."));
}
