// Saving and opening world files through the window, as the File menu does:
// a 10,000-body world, and files of 100,000 NAME lines with distinct names and
// with one name. Opening includes the panel refreshes the open makes, each of
// which sums the energy over all pairs of bodies.
// Run under a display: xvfb-run -a -s "-screen 0 1600x1200x24" bench/app/bench_files

#include "GLFormat.h"
#include "MainWindow.h"
#include "World.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

double seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void writeNameLines(const QString& path, bool distinct)
{
    QByteArray content;
    for (int i = 0; i < 100000; ++i)
        content += distinct ? "NAME Body_" + QByteArray::number(i) + "\n" : QByteArray("NAME Twin\n");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

} // namespace

int main(int argc, char** argv)
{
    useCompatibilityContext();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    MainWindow window;

    for (int i = 0; i < 10000; ++i) {
        Body* body = window.world->createBody(("Body_" + std::to_string(i)).c_str());
        body->position = Vector(i * 0.1234567, -i * 3.3e-7, 0);
        body->velocity = Vector(1.0 / (i + 1), 2.0 / 3.0, 0);
        body->mass = 1e-3 * i;
    }
    const QString world = dir.filePath("world.txt");
    std::printf("save 10,000 bodies: %.3f s\n", seconds([&] { window.saveWorldFile(world); }));
    std::printf("open 10,000 bodies: %.3f s\n", seconds([&] { window.openWorldFile(world); }));

    for (bool distinct : {true, false}) {
        const QString names = dir.filePath("names.txt");
        writeNameLines(names, distinct);
        std::printf("open 100,000 NAME lines, %s: %.3f s\n", distinct ? "distinct names" : "one name",
            seconds([&] { window.openWorldFile(names); }));
        std::printf("save those 100,000 bodies: %.3f s\n", seconds([&] { window.saveWorldFile(world); }));
    }
    return 0;
}
