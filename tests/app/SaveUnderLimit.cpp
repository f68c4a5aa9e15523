// Saves a world of many bodies the way the window does, in a process whose
// files may not grow past a limit: a file system that fills up during the save.
// Usage: save_under_limit PATH LIMIT_BYTES BODIES (a limit of 0 sets none).
// Exit 0 when saved; 1 with "failed: reason" on stdout when the save failed.

#include "TextFile.h"
#include "World.h"
#include "WorldText.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>

#include <sys/resource.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    const rlim_t limit = args[2].toULongLong();
    World world;
    for (int i = 0; i < args[3].toInt(); ++i)
        world.createBody("Body")->position = Vector(i, -i, 0);

    if (limit > 0) {
        // Past the limit a write fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit bound{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &bound) != 0)
            return 2;
    }
    QString error;
    const bool saved = writeTextFile(args[1], [&](QTextStream& stream) {
        stream << QString::fromStdString(worldText(world));
    }, &error);
    if (!saved) {
        std::printf("failed: %s\n", error.toUtf8().constData());
        return 1;
    }
    return 0;
}
