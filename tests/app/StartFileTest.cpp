// `orbitelle FILE`: the world named on the command line is opened at start as
// "&Open" opens a file; without one the program starts as before.
#include "AnsweredWindow.h"
#include "GLFormat.h"
#include "GuiTest.h"
#include "StartFile.h"
#include "World.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class StartFileTest : public GuiTest {
    Q_OBJECT

private slots:
    void opensTheNamedWorld()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("moon.orbitelle");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("G 2\n\nNAME Moon\nPOSITION_X Moon 5\n\nNAME Earth\n");
        file.close();

        AnsweredWindow window;
        openStartFile(&window, {"orbitelle", path});
        QCOMPARE(window.world->gravityConstant, 2.0);
        QCOMPARE(window.world->bodies->getElements(), 2);
        QCOMPARE(window.world->getBody("Moon")->position.x, 5.0);
        // As after Open: stopped, unmodified, the world as opened stored to return to.
        QVERIFY(!window.running);
        QVERIFY(!window.modified);
        QCOMPARE(window.storeCombo->count(), 1);
        QVERIFY(window.warnings.isEmpty());
    }

    void anUnreadableFileWarnsAndLeavesTheEmptyWorld()
    {
        AnsweredWindow window;
        openStartFile(&window, {"orbitelle", "/nonexistent/world.orbitelle"});
        QCOMPARE(window.warnings.size(), 1);
        QVERIFY2(window.warnings.first().contains("/nonexistent/world.orbitelle"), qPrintable(window.warnings.first()));
        QCOMPARE(window.world->bodies->getElements(), 0);
        QCOMPARE(window.storeCombo->count(), 0);
        QVERIFY(!window.modified);
    }

    void withoutAnArgumentNothingChanges()
    {
        AnsweredWindow window;
        openStartFile(&window, {"orbitelle"});
        QCOMPARE(window.world->bodies->getElements(), 0);
        QCOMPARE(window.storeCombo->count(), 0);
        QVERIFY(window.warnings.isEmpty());
    }
};

QTEST_MAIN(StartFileTest)
#include "StartFileTest.moc"
