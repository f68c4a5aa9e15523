// Open with what is not a world file, or a world file that says more than the
// reader understands: each refused at once with its reason, or loaded with the
// skipped lines and doubtful values told, and the world that stays.

#include "AnsweredWindow.h"
#include "GLFormat.h"
#include "GraphsDock.h"
#include "HostileFiles.h"
#include "TestSupport.h"
#include "WindowTest.h"
#include "World.h"
#include "WorldText.h"

#include <QComboBox>
#include <QtTest>

#include <functional>
#include <memory>

// Runs prepared files through openWorldFile, and the world, CSV and picture saves onto prepared
// targets, then checks the return value, the warnings and the state the window is left in. The
// fixtures are built once, before Qt Test calls the data functions, because the rows are taken
// from them; each row then gets a window of its own. Both tests put a body in the world first, so
// that its text tells a kept world from a replaced one.
class HostileFilesTest : public WindowTest<AnsweredWindow> {
    Q_OBJECT

private:
    HostileFiles files;
    WriteTargets targets;

private slots:
    void initTestCase()
    {
        // Qt Test runs no further test function once initTestCase fails, so fixtures that cannot
        // be made are told once, with their problem.
        QVERIFY2(files.make(), qPrintable(files.problem));
        QVERIFY2(targets.make(), qPrintable(targets.problem));
        if (!targets.noDevice.isEmpty())
            qWarning("Without a device node: %s", qPrintable(targets.noDevice));
    }
    void init() { window = std::make_unique<AnsweredWindow>(); }
    void cleanup() { window.reset(); }

    void openRefusesOrTells_data();
    void openRefusesOrTells();
    void savesKeepWhatIsNotAFile_data();
    void savesKeepWhatIsNotAFile();
};

void HostileFilesTest::openRefusesOrTells_data()
{
    QTest::addColumn<HostileFile>("file");
    for (const HostileFile& file : files.all)
        QTest::newRow(file.name.toUtf8().constData()) << file;
}

void HostileFilesTest::openRefusesOrTells()
{
    QFETCH(HostileFile, file);
    // A body, a snapshot and a raised mark: a refused open must leave all three as they are.
    window->world->createBody("Kept");
    window->s_store();
    window->modified = true;
    const std::string before = worldText(*window->world);

    bool opened;
    {
        // The braces end the watchdog's life before the comparisons, so it spans the open alone.
        Watchdog watchdog("opening a hostile file", 5);
        opened = window->openWorldFile(file.path);
    }

    QCOMPARE(opened, file.opens);
    // Opening and warning are independent: a file can load and still have a message, and then it
    // is one warning however much was skipped.
    QCOMPARE(window->warnings.size(), file.message.isEmpty() ? 0 : 1);
    if (!file.message.isEmpty())
        QCOMPARE(window->warnings[0], "Open Datafile: " + file.message);
    if (opened) {
        QCOMPARE(QString::fromStdString(worldText(*window->world)), file.world);
        QVERIFY(!window->modified);
        // A count of two would mean that the open added its entry to the snapshot stored above.
        QCOMPARE(window->storeCombo->count(), 1);
    } else {
        QCOMPARE(worldText(*window->world), before);
        QVERIFY(window->modified);
        QCOMPARE(window->snapshots.size(), 1);
    }
}

using Save = std::function<bool(MainWindow&, const QString&)>;
// Lets the save call itself be a column, so one set of checks serves all three kinds.
Q_DECLARE_METATYPE(Save)

void HostileFilesTest::savesKeepWhatIsNotAFile_data()
{
    QTest::addColumn<WriteTarget>("target");
    QTest::addColumn<Save>("save");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("begins");
    struct Kind {
        const char* what;
        Save save;
        const char* title;
        // The first bytes a finished save of this kind must have.
        QByteArray begins;
    };
    const Kind kinds[] = {
        {"world", [](MainWindow& w, const QString& p) { return w.saveWorldFile(p); }, "Save Datafile", "G "},
        {"CSV", [](MainWindow& w, const QString& p) { return w.graphsDock->saveData(p); }, "Save Graph Data", "update,"},
        {"picture", [](MainWindow& w, const QString& p) { return w.graphsDock->savePicture(p); }, "Save Graph Picture",
            "\x89PNG"},
    };
    // Every target meets every kind, which gives three rows per target, named like "CSV onto" and
    // the target.
    for (const WriteTarget& target : targets.all)
        for (const Kind& kind : kinds)
            QTest::newRow(qPrintable(kind.what + QString(" onto ") + target.name))
                << target << kind.save << kind.title << kind.begins;
}

void HostileFilesTest::savesKeepWhatIsNotAFile()
{
    QFETCH(WriteTarget, target);
    QFETCH(Save, save);
    QFETCH(QString, title);
    QFETCH(QByteArray, begins);
    window->world->createBody("Kept");
    const std::string before = worldText(*window->world);

    std::unique_ptr<FifoReader> reader;
    // The reader is there before the save starts, so that bytes sent into the pipe would be caught
    // by take() below.
    if (target.isPipe)
        reader = std::make_unique<FifoReader>(target.path);
    bool saved;
    {
        Watchdog watchdog("saving onto a place that is not a file", 5);
        saved = save(*window, target.path);
    }

    QCOMPARE(kindAt(target.path), target.kind);
    QCOMPARE(worldText(*window->world), before);
    // An empty writtenFile means the save must be refused, with nothing sent into a pipe.
    // Otherwise it names the file where the bytes must arrive, which is read instead of
    // target.path.
    if (target.writtenFile.isEmpty()) {
        QVERIFY(!saved);
        QCOMPARE(window->warnings,
            QStringList{title + ": Cannot save " + target.path + ": it is not a regular file."});
        if (reader)
            QCOMPARE(reader->take(), QByteArray());
    } else {
        QVERIFY2(saved, qPrintable(window->warnings.join('\n')));
        QFile written(target.writtenFile);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().startsWith(begins));
    }
}

QTEST_MAIN(HostileFilesTest)
#include "HostileFilesTest.moc"
