// Save As names world files; File > Open Recent remembers the last eight
// world files across runs, in a settings file of the test's own.

#include "AnsweredWindow.h"
#include "GLFormat.h"
#include "RecentFiles.h"
#include "Settings.h"
#include "TestSupport.h"
#include "WindowTest.h"
#include "World.h"
#include "WorldText.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Saves and opens world files in a window whose dialogs are answered in advance, then compares the
// paths carried by the Open Recent menu's actions with the expected ones. Before each test, and
// each data row, the settings file is removed and a new window built, so no list carries over. A
// later run is played by putting a second window in place of the first while the settings file
// stays.
class RecentFilesTest : public WindowTest<AnsweredWindow> {
    Q_OBJECT

private:

    // Reads the path from each action's data, since the text also carries a number such as "&1 ".
    // Menu order is kept, so value(0) is the newest entry, or an empty string when the list is
    // empty.
    QStringList shown() const
    {
        QStringList paths;
        for (const QAction* action : window->recentFiles->menu->actions())
            paths << action->data().toString();
        return paths;
    }

    // The name has to be set before the trigger, because the callers look at the file and the menu
    // as soon as this returns.
    void saveAs(const QString& name)
    {
        window->saveName = name;
        window->saveAction->trigger();
    }

private slots:
    void initTestCase() { keepSettingsInFolder(); }
    void init()
    {
        // Removed before the window is built, as a window takes its list from the settings when it
        // starts.
        QFile::remove(settingsPath());
        window = std::make_unique<AnsweredWindow>();
    }
    void cleanup() { window.reset(); }

    void saveAsAddsTheWorldSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no suffix") << "orbit" << "orbit.orbitelle";
        // The dot already typed is not doubled.
        QTest::newRow("a dot at the end") << "dot." << "dot.orbitelle";
        QTest::newRow("text file") << "notes.txt" << "notes.txt";
        QTest::newRow("world file") << "world.orbitelle" << "world.orbitelle";
        // Only the last part of the path counts: the dot in "v1.2" must not pass for a suffix of
        // "plain".
        QTest::newRow("dot in a folder name") << "v1.2/plain" << "v1.2/plain.orbitelle";
    }
    void saveAsAddsTheWorldSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        // The row with a folder in its name can be saved only if that folder exists; mkpath also
        // succeeds when it is already there.
        QDir(dir.path()).mkpath("v1.2");
        window->world->createBody("Rock");
        saveAs(path(typed));
        QVERIFY2(window->warnings.isEmpty(), qPrintable(window->warnings.join('\n')));
        QCOMPARE(contentOf(path(saved)).toStdString(), worldText(*window->world));
        // The list holds the completed name, not the typed one.
        QCOMPARE(shown().value(0), path(saved));
    }

    void saveDialogOffersWorldFilesFirst()
    {
        // A plain MainWindow, because the file dialog itself is examined here, while the other
        // tests pass their name through saveName.
        MainWindow real;
        QStringList filters;
        QString suffix;
        // Set up before the trigger, which does not return while the modal dialog is open;
        // reject() closes it without saving.
        answerNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            filters = dialog->nameFilters();
            suffix = dialog->defaultSuffix();
            dialog->reject();
        });
        real.saveAction->trigger();
        QCOMPARE(filters.value(0), QString("World files (*.orbitelle)"));
        QCOMPARE(suffix, QString("orbitelle"));
    }

    void lastEightNewestFirstAcrossRuns()
    {
        QCOMPARE(window->recentFiles->menu->title(), QString("Open &Recent"));
        QVERIFY(!window->recentFiles->menu->isEnabled());
        QStringList expected;
        for (int i = 0; i < 10; ++i) {
            const QString name = path(QString("w%1.orbitelle").arg(i));
            saveAs(name);
            expected.prepend(name);
        }
        // Opening one that is listed moves it to the top, once.
        QVERIFY(window->openWorldFile(path("w3.orbitelle")));
        // The saves leave w9 down to w2 in the menu. Opening w3 gives w3, w9, w8, w7, w6, w5, w4,
        // w2, which is also what the ten expected names give once w3 is moved and the list is cut
        // to eight.
        expected.removeAll(path("w3.orbitelle"));
        expected.prepend(path("w3.orbitelle"));
        expected = expected.mid(0, 8);
        QCOMPARE(shown(), expected);
        QVERIFY(window->recentFiles->menu->isEnabled());
        QCOMPARE(window->recentFiles->menu->actions().at(0)->text(), "&1 " + path("w3.orbitelle"));

        // The next run lists the same; an entry opens its file, after the question.
        window = std::make_unique<AnsweredWindow>();
        QCOMPARE(shown(), expected);
        // Set by hand so that opening another file has to ask first.
        window->modified = true;
        window->answers = {QMessageBox::Discard};
        window->recentFiles->menu->actions().at(1)->trigger();
        QCOMPARE(window->questions.size(), 1);
        QVERIFY(!window->modified);
        // The entry at index 1 was w9; opening it moves it above w3.
        QCOMPARE(shown().value(0), expected.at(1));
        QCOMPARE(window->storeCombo->count(), 1);

        // A file that is gone warns and leaves the list.
        QVERIFY(QFile::remove(expected.at(2)));
        // The move of w9 only swapped the first two entries, so index 2 is still w8 in both the
        // menu and the expected list.
        window->recentFiles->menu->actions().at(2)->trigger();
        QCOMPARE(window->warnings.size(), 1);
        QVERIFY(!shown().contains(expected.at(2)));
        QCOMPARE(shown().size(), 7);
    }

    void examplesAreNotRecent()
    {
        window->openWorldFile(":/examples/01-star-planets-moon.txt");
        QCOMPARE(shown(), QStringList());
    }

    // Each row gives the raw bytes of a settings file and the paths the menu should show for them.
    // None of the listed files is created, so a path is listed at startup without its file having
    // to exist.
    void garbageInTheSettings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("listed");
        const QString a = path("a.orbitelle");
        // The length is given because the first byte is zero, where a plain C string would end.
        QTest::newRow("binary junk") << QByteArray("\x00\xff\x01[[[=\n\x80", 9) << QStringList();
        QTest::newRow("a number") << QByteArray("[General]\nrecentFiles=42\n") << QStringList();
        // Without a comma QSettings reads a single string, not a list; it must still count as one
        // entry.
        QTest::newRow("one name") << ("[General]\nrecentFiles=" + a.toUtf8() + "\n") << QStringList{a};
        // The comma makes this a list of four, of which only the absolute path stays, once.
        QTest::newRow("relative, empty and twice")
            << ("[General]\nrecentFiles=rel.orbitelle, , " + a.toUtf8() + ", " + a.toUtf8() + "\n") << QStringList{a};
        QByteArray many = "[General]\nrecentFiles=";
        QStringList first;
        for (int i = 0; i < 20; ++i) {
            const QString name = path(QString("m%1.orbitelle").arg(i));
            many += (i ? ", " : "") + name.toUtf8();
            // The file lists the newest first, so m0 to m7 are kept and m8 to m19 dropped.
            if (i < 8)
                first << name;
        }
        QTest::newRow("twenty") << many + "\n" << first;
    }
    void garbageInTheSettings()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, listed);
        QVERIFY(writeFile(settingsPath(), content));
        // The window from init() started before this content was written, so another one is needed
        // to read it.
        window = std::make_unique<AnsweredWindow>();
        QCOMPARE(shown(), listed);
        // And the window goes on remembering.
        saveAs(path("after.orbitelle"));
        QCOMPARE(shown().value(0), path("after.orbitelle"));
        // Another start shows that the saved name reached the settings file and not just the open
        // menu.
        window = std::make_unique<AnsweredWindow>();
        QCOMPARE(shown().value(0), path("after.orbitelle"));
    }
};

QTEST_MAIN(RecentFilesTest)
#include "RecentFilesTest.moc"
