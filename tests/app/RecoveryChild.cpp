// A program that crashes with unsaved changes: it keeps a recovery file for
// a world it edited and ran, says "written" once the file holds it, and waits
// to be killed.
// Usage: recovery_child PATH. Exit 2 when another program keeps PATH.

#include "CrashRecovery.h"
#include "WorldDocument.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2)
        return 2;
    WorldDocument document;
    CrashRecovery recovery(document, app.arguments().at(1));
    if (!recovery.keepsFile())
        return 2;
    QObject::connect(&recovery, &CrashRecovery::written, [](const QString& error) {
        std::printf("%s\n", error.isEmpty() ? "written" : qPrintable(error));
        std::fflush(stdout);
    });
    document.createBody();
    document.startRun();
    for (int tick = 0; tick < 3; ++tick)
        document.tick();
    document.stopRun();
    return app.exec();
}
