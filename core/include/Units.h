#pragma once

#include <string>
#include <string_view>

class World;

/// The units a world may name. A system fixes G; the numbers of the world stay
/// plain numbers in those units, and only their display gains a unit.
enum class Units { None, AuYearSolarMass, AuDaySolarMass, KmSecondKg, MetreSecondKg };

struct UnitSystem {
    Units units;
    /// What the panel's choice says, "AU, year, solar mass".
    const char* choice;
    /// The names of the file's UNITS line, which the display uses as well.
    const char* length;
    const char* time;
    const char* mass;
    /// G in these units; 0 for Units::None, which names no G.
    double gravityConstant;
};

/// Every system, Units::None first, in the order of the panel's choices.
constexpr int kUnitSystemCount = 5;
const UnitSystem* unitSystems();
const UnitSystem& unitSystem(Units units);
/// The system whose three names these are, exactly; null for any other.
const UnitSystem* unitSystemNamed(std::string_view length, std::string_view time, std::string_view mass);

/// False when the world names units and its G is not theirs (edited by hand):
/// the names then no longer tell what the numbers mean.
bool gravityMatchesUnits(const World& world);

/// What a number of the panel measures, for the unit shown beside it.
enum class Quantity { Length, Time, Mass, Speed, Acceleration, Energy, Momentum, GravityConstant };

/// The unit of `quantity` in `units` as the window shows it ("AU", "d",
/// "km/s", "AU³/(Msun·yr²)"), UTF-8; empty for Units::None.
std::string unitText(Units units, Quantity quantity);
