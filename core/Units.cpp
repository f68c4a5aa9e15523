/*
 * Looks unit systems up in one fixed table, checks a world's gravity constant against it and
 * builds the unit texts of derived quantities. Units::None is the fallback for a value the table
 * lacks, and it accepts any gravity constant.
 */
#include "Units.h"

#include "World.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// G = 4π² makes a circular orbit of 1 AU about one solar mass last one
// (Gaussian) year; the day's value is the square of Gauss's constant.
const UnitSystem kSystems[kUnitSystemCount] = {
    {Units::None, "None", "", "", "", 0.0},
    {Units::AuYearSolarMass, "AU, year, solar mass", "AU", "yr", "Msun", 4.0 * kPi * kPi},
    {Units::AuDaySolarMass, "AU, day, solar mass", "AU", "d", "Msun", 2.959122082855911e-4},
    {Units::KmSecondKg, "km, s, kg", "km", "s", "kg", 6.674e-20},
    {Units::MetreSecondKg, "m, s, kg", "m", "s", "kg", 6.674e-11},
};

// Files written by hand may round G in the last digits.
constexpr double kMatchingDigits = 1e-12;

} // namespace

const UnitSystem* unitSystems()
{
    return kSystems;
}

// Searches by value rather than indexing, so the table's order need not follow the enum's.
const UnitSystem& unitSystem(Units units)
{
    for (const UnitSystem& system : kSystems) {
        if (system.units == units)
            return system;
    }
    return kSystems[0];
}

// All three names must match exactly, case included. Null means no system fits, and Units::None is
// never returned.
const UnitSystem* unitSystemNamed(std::string_view length, std::string_view time, std::string_view mass)
{
    for (const UnitSystem& system : kSystems) {
        if (system.units != Units::None && length == system.length && time == system.time && mass == system.mass)
            return &system;
    }
    return nullptr;
}

bool gravityMatchesUnits(const World& world)
{
    if (world.units == Units::None)
        return true;
    const double g = unitSystem(world.units).gravityConstant;
    // The tolerance is relative because the constants differ by many orders of magnitude: for
    // 6.674e-11 it is about 6.7e-23. A NaN constant fails the comparison and counts as no match.
    return std::fabs(world.gravityConstant - g) <= kMatchingDigits * g;
}

std::string unitText(Units units, Quantity quantity)
{
    const UnitSystem& s = unitSystem(units);
    if (units == Units::None)
        return std::string();
    const std::string length = s.length;
    const std::string time = s.time;
    const std::string mass = s.mass;
    switch (quantity) {
    case Quantity::Length:
        return length;
    case Quantity::Time:
        return time;
    case Quantity::Mass:
        return mass;
    case Quantity::Speed:
        return length + "/" + time;
    case Quantity::Acceleration:
        return length + "/" + time + "²";
    case Quantity::Energy:
        return mass + "·" + length + "²/" + time + "²";
    case Quantity::Momentum:
        return mass + "·" + length + "/" + time;
    case Quantity::GravityConstant:
        // In metres, seconds and kilograms this gives m³/(kg·s²).
        return length + "³/(" + mass + "·" + time + "²)";
    }
    // Reached only by a value outside the cases above; without a default, compilers can warn when
    // a new quantity is left out.
    return std::string();
}
