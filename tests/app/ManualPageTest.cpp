// The program's manual page lists the same shortcuts as the window's menus,
// each with the menu entry it runs, as Help > Mouse and keys shows them.

#include "GLFormat.h"
#include "MainWindow.h"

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
    for (const QMenu* menu : {window.fileMenu, window.simulationMenu, window.cameraMenu, window.helpMenu}) {
        for (const QAction* action : menu->actions()) {
            if (!action->shortcut().isEmpty())
                entries << action->shortcut().toString(QKeySequence::PortableText) + ": " +
                               withoutMnemonic(menu->title()) + " > " + withoutMnemonic(action->text());
        }
    }
    entries.sort();
    return entries;
}

/// The same from the page's KEYS section: each `.TP` entry is a tag line (the
/// shortcut) and a line that names the menu entry.
QStringList pageShortcuts(const QString& roff)
{
    QStringList entries;
    bool inKeys = false;
    const QStringList lines = QString(roff).replace("\\-", "-").split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(".SH"))
            inKeys = lines[i] == ".SH KEYS";
        else if (inKeys && lines[i].startsWith(".TP") && i + 2 < lines.size())
            entries << lines[i + 1] + ": " + lines[i + 2];
    }
    entries.sort();
    return entries;
}

} // namespace

class ManualPageTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { useCompatibilityContext(); }

private slots:
    void pageListsTheMenuShortcuts()
    {
        QFile page(ORBITELLE_MANUAL_PAGE);
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        MainWindow window;
        const QStringList menus = menuShortcuts(window);
        QVERIFY(menus.size() > 10);
        QCOMPARE(pageShortcuts(QString::fromUtf8(page.readAll())), menus);
    }
};

QTEST_MAIN(ManualPageTest)
#include "ManualPageTest.moc"
