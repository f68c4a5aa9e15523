#pragma once

#include <string>

class World;

/// One row of the table of measurements that the runner writes and the
/// conservation graph saves: the world after `update` updates.
struct Measurements {
    long long update = 0;
    double time = 0.0;
    double energy = 0.0;
    /// (energy - start energy) / |start energy|; NaN when the start energy is 0.
    double relativeEnergyError = 0.0;
    double momentumX = 0.0;
    double momentumY = 0.0;
    double centerOfMassX = 0.0;
    double centerOfMassY = 0.0;
    int bodies = 0;
    /// Each merge absorbs one body and nothing else removes any, so this is
    /// the bodies at the start less the bodies now.
    int merges = 0;
};

/// The measurements of `world` with its energy already known (it costs a pass
/// over all pairs, which the caller may have made).
Measurements measure(const World& world, long long update, double energy, double startEnergy, int startBodies);

/// The table's header line, without the line end.
std::string csvHeader();
/// One row, without the line end: numbers in the shortest text that reads back
/// to the same double, "." as decimal point whatever the locale.
std::string csvRow(const Measurements& m);
