// The program's manual page lists the same mouse gestures and shortcuts as
// Help > Mouse and keys, which takes the shortcuts from the window's menus.

#include "GLFormat.h"
#include "GuiTest.h"
#include "MainWindow.h"
#include "MouseAndKeys.h"

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QRegularExpression>
#include <QtTest>

namespace {

QString withoutMnemonic(QString text)
{
    text.replace("&&", "\x01");
    text.remove('&');
    return text.replace("\x01", "&");
}

/// "shortcut: Menu > Entry" for every menu entry that has a shortcut.
QStringList menuShortcuts(const MainWindow& window)
{
    QStringList entries;
    for (const QMenu* menu :
         {window.fileMenu, window.editMenu, window.simulationMenu, window.cameraMenu, window.helpMenu}) {
        for (const QAction* action : menu->actions()) {
            for (const QKeySequence& shortcut : action->shortcuts())
                entries << shortcut.toString(QKeySequence::PortableText) + ": " + withoutMnemonic(menu->title()) +
                               " > " + withoutMnemonic(action->text());
        }
    }
    entries.sort();
    return entries;
}

/// "gesture: what it does" for each row of the mouse table of Help > Mouse and keys.
QStringList windowGestures()
{
    QStringList entries;
    static const QRegularExpression row("<tr><td[^>]*><b>([^<]*)</b></td><td>([^<]*)</td></tr>");
    for (const QRegularExpressionMatch& match : row.globalMatch(mouseAndKeysText({})))
        entries << match.captured(1) + ": " + match.captured(2);
    entries.sort();
    return entries;
}

/// The same from one section of the page: each `.TP` entry is a tag line (the
/// gesture or shortcut) and a line that says what it does.
QStringList pageEntries(const QString& roff, const QString& section)
{
    QStringList entries;
    bool inSection = false;
    const QStringList lines = QString(roff).replace("\\-", "-").split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(".SH"))
            inSection = lines[i] == ".SH " + section;
        else if (inSection && lines[i].startsWith(".TP") && i + 2 < lines.size())
            entries << lines[i + 1] + ": " + lines[i + 2];
    }
    entries.sort();
    return entries;
}

} // namespace

class ManualPageTest : public GuiTest {
    Q_OBJECT

private slots:
    void pageListsTheWindowsGesturesAndShortcuts()
    {
        QFile page(ORBITELLE_MANUAL_PAGE);
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        const QString roff = QString::fromUtf8(page.readAll());

        const QStringList gestures = windowGestures();
        QVERIFY(gestures.size() >= 4);
        QCOMPARE(pageEntries(roff, "MOUSE"), gestures);

        MainWindow window;
        const QStringList menus = menuShortcuts(window);
        QVERIFY(menus.size() > 10);
        QCOMPARE(pageEntries(roff, "KEYS"), menus);
    }
};

QTEST_MAIN(ManualPageTest)
#include "ManualPageTest.moc"
