// The world data file as the window reads and writes it: thin over the core's
// text format, on a QTextStream so files, snapshots and printing share it.
#include "MainWindow.h"

#include "ValueRanges.h"
#include "World.h"
#include "WorldText.h"

#include <QTextStream>

#include <cstring>
#include <string>

void MainWindow::writeTextStream(QTextStream* stream) const
{
    const std::string text = worldText(*world);
    *stream << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void MainWindow::readTextStream(QTextStream* stream)
{
    while (!stream->atEnd())
        parseLine(stream->readLine().toStdString().c_str());
    world->simSpeed = speedWithinRange(world->simSpeed);
    // Shown as arrows before the first update computes them, as readWorldText does.
    world->getAllAccelerations();
}

void MainWindow::parseLine(const char* line)
{
    readWorldLine(*world, line);
}

char* MainWindow::combine(char* buffer, const char* first, const char* second)
{
    const std::size_t length = std::strlen(first);
    std::memcpy(buffer, first, length);
    std::strcpy(buffer + length, second);
    return buffer;
}
