// Program entry: the splash picture in the resource collection, and the exit
// code of a program whose collection lacks it.

#include "GLFormat.h"
#include "GuiTest.h"

#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>
#include <QtTest>

class ProgramStartTest : public GuiTest {
    Q_OBJECT

private slots:
    void splashPictureIsEmbedded()
    {
        QImageReader reader(":/splash.png");
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage splash = reader.read();
        QVERIFY2(!splash.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(splash.size(), QSize(620, 168));
        QVERIFY(!splash.hasAlphaChannel());
        QVERIFY(!splash.isGrayscale());
        // A white field: the corners belong to it.
        QCOMPARE(splash.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(splash.pixelColor(619, 167), QColor(Qt::white));
        QCOMPARE(QResource(":/splash.png").compressionAlgorithm(), QResource::NoCompression);
    }

    void iconIsEmbeddedAtEverySize()
    {
        // The moon alone on a transparent square: a corner is clear, the middle is not.
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            const QImage icon(QString(":/icons/orbitelle-%1.png").arg(size));
            QCOMPARE(icon.size(), QSize(size, size));
            QVERIFY(icon.hasAlphaChannel());
            QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
            QCOMPARE(icon.pixelColor(size / 2, size / 2).alpha(), 255);
        }
    }

    void missingSplashEndsWithCodeOne()
    {
        QProcess program;
        program.start(ORBITELLE_NOSPLASH, {});
        QVERIFY(program.waitForStarted());
        // Had it entered the event loop it would wait for its window to close.
        QVERIFY2(program.waitForFinished(60000), "the program did not give up without its splash");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
    }

    void withSplashTheProgramRuns()
    {
        QProcess program;
        // Settings and a recovery file of its own, never the user's.
        QTemporaryDir config, data;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", config.path());
        environment.insert("XDG_DATA_HOME", data.path());
        program.setProcessEnvironment(environment);
        program.start(ORBITELLE_PROGRAM, {});
        QVERIFY(program.waitForStarted());
        const bool ended = program.waitForFinished(3000);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        QVERIFY2(!ended, qPrintable("ended with code " + QString::number(program.exitCode())));
    }
};

QTEST_MAIN(ProgramStartTest)
#include "ProgramStartTest.moc"
