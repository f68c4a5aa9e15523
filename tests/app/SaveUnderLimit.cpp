// Saves a world of many bodies the way the window does, or a picture the way
// the graph does, in a process whose files may not grow past a limit: a file
// system that fills up during the save.
// Usage: save_under_limit PATH LIMIT_BYTES SIZE [text|png] (a limit of 0 sets
// none; SIZE is the world's bodies, or the picture's width).
// Exit 0 when saved; 1 with "failed: reason" on stdout when the save failed.

#include "TextFile.h"
#include "World.h"
#include "WorldText.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QTextStream>

#include <csignal>
#include <cstdio>

#include <sys/resource.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 && args.size() != 5)
        return 2;
    const bool picture = args.size() == 5 && args[4] == "png";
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
    // Noise, so that the picture does not compress below the limit.
    QImage image;
    if (picture) {
        image = QImage(args[3].toInt(), 100, QImage::Format_RGB32);
        quint32 noise = 12345;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, noise = noise * 1664525u + 1013904223u);
    }
    QString error;
    const bool saved = picture
        ? writeFileSafely(args[1], [&](QIODevice& device) {
              QImageWriter writer(&device, "png");
              return writer.write(image) ? QString() : writer.errorString();
          }, &error)
        : writeTextFile(args[1], [&](QTextStream& stream) {
              stream << QString::fromStdString(worldText(world));
          }, &error);
    if (!saved) {
        std::printf("failed: %s\n", error.toUtf8().constData());
        return 1;
    }
    return 0;
}
