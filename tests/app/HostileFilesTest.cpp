// Open with what is not a world file, or a world file that says more than the
// reader understands: each refused at once with its reason, or loaded with the
// skipped lines and doubtful values told, and the world that stays.

#include "AnsweredWindow.h"
#include "GLFormat.h"
#include "HostileFiles.h"
#include "TestSupport.h"
#include "WindowTest.h"
#include "World.h"
#include "WorldText.h"

#include <QComboBox>
#include <QtTest>

#include <memory>

class HostileFilesTest : public WindowTest<AnsweredWindow> {
    Q_OBJECT

private:
    HostileFiles files;

private slots:
    void initTestCase() { QVERIFY2(files.make(), qPrintable(files.problem)); }
    void init() { window = std::make_unique<AnsweredWindow>(); }
    void cleanup() { window.reset(); }

    void openRefusesOrTells_data();
    void openRefusesOrTells();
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
    window->world->createBody("Kept");
    window->s_store();
    window->modified = true;
    const std::string before = worldText(*window->world);

    bool opened;
    {
        Watchdog watchdog("opening a hostile file", 5);
        opened = window->openWorldFile(file.path);
    }

    QCOMPARE(opened, file.opens);
    QCOMPARE(window->warnings.size(), file.message.isEmpty() ? 0 : 1);
    if (!file.message.isEmpty())
        QCOMPARE(window->warnings[0], "Open Datafile: " + file.message);
    if (opened) {
        QCOMPARE(QString::fromStdString(worldText(*window->world)), file.world);
        QVERIFY(!window->modified);
        QCOMPARE(window->storeCombo->count(), 1);
    } else {
        QCOMPARE(worldText(*window->world), before);
        QVERIFY(window->modified);
        QCOMPARE(window->snapshots.size(), 1);
    }
}

QTEST_MAIN(HostileFilesTest)
#include "HostileFilesTest.moc"
