/*
 * Takes one set of figures from a world and writes such sets as CSV. The caller supplies the
 * energies and the body count at the start, so measure keeps no state between calls. The column
 * order is fixed twice, in csvHeader and in csvRow, and the two must change together.
 */
#include "Measurements.h"

#include "World.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

void appendNumber(std::string& line, double value)
{
    // Without a precision to_chars writes the shortest text that reads back as the same double,
    // whatever the locale. It adds no terminator, hence the append up to result.ptr.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    line.append(buffer, result.ptr);
}

void appendNumber(std::string& line, long long value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    line.append(buffer, result.ptr);
}

} // namespace

Measurements measure(const World& world, long long update, double energy, double startEnergy, int startBodies)
{
    Measurements m;
    m.update = update;
    m.time = world.elapsedTime;
    m.energy = energy;
    // Dividing by the magnitude keeps the sign of the drift: from -2 to -1.9 gives about +0.05, a
    // gain. A start at zero has no relative error and gives NaN.
    m.relativeEnergyError = startEnergy == 0.0 ? std::numeric_limits<double>::quiet_NaN()
                                               : (energy - startEnergy) / std::fabs(startEnergy);
    const Vector p = world.getMomentum();
    m.momentumX = p.x;
    m.momentumY = p.y;
    const Vector c = world.getCenterOfMass();
    m.centerOfMassX = c.x;
    m.centerOfMassY = c.y;
    m.bodies = world.bodies->getElements();
    // Inferred from the counts: 10 bodies at the start and 7 in the list now give 3.
    m.merges = startBodies - m.bodies;
    return m;
}

std::string csvHeader()
{
    return "update,time,energy,relative_energy_error,momentum_x,momentum_y,"
           "center_of_mass_x,center_of_mass_y,bodies,merges";
}

std::string csvRow(const Measurements& m)
{
    std::string line;
    line.reserve(200);
    appendNumber(line, m.update);
    for (double value : {m.time, m.energy, m.relativeEnergyError, m.momentumX, m.momentumY, m.centerOfMassX,
             m.centerOfMassY}) {
        line += ',';
        appendNumber(line, value);
    }
    line += ',';
    // The cast picks the integer overload; a plain int would be ambiguous between the two.
    appendNumber(line, static_cast<long long>(m.bodies));
    line += ',';
    appendNumber(line, static_cast<long long>(m.merges));
    return line;
}
