/*
 * Holds the limits of each kind of number and checks values against them. outsideRange takes its
 * limits from boundsOf and answers with a short reason, or null when the value is acceptable,
 * while speedWithinRange forces a speed into its range instead of refusing it. The reasons spell
 * the limits out as text, so a limit changed in boundsOf needs its wording changed too.
 */
#include "ValueRanges.h"

#include "World.h"

#include <cmath>
#include <limits>

ValueBounds boundsOf(ValueRange range)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    switch (range) {
    // Both kinds have infinite limits, so the bounds alone cannot tell them apart; outsideRange
    // adds the finiteness test.
    case ValueRange::Any:
    case ValueRange::Finite:
        return {-infinity, infinity};
    case ValueRange::NonNegative:
        return {0.0, kLargestValue};
    case ValueRange::Colour:
        return {0.0, 1.0};
    case ValueRange::Speed:
        return {1.0, 10.0};
    case ValueRange::Track:
        return {0.0, 2.0};
    case ValueRange::OpeningAngle:
        return {0.0, World::kLargestGravityTheta};
    }
    return {-infinity, infinity};
}

const char* outsideRange(ValueRange range, double value)
{
    const ValueBounds bounds = boundsOf(range);
    switch (range) {
    case ValueRange::Any:
        return nullptr;
    case ValueRange::Finite:
        return std::isfinite(value) ? nullptr : "not a finite number";
    case ValueRange::NonNegative:
        if (!std::isfinite(value))
            return "not a finite number";
        if (value < bounds.lowest)
            return "below 0";
        return value > bounds.highest ? "above 1e300" : nullptr;
    case ValueRange::Colour:
        // Comparisons with NaN are false, so NaN gets the reason too.
        return value >= bounds.lowest && value <= bounds.highest ? nullptr : "outside 0 to 1";
    case ValueRange::Speed:
        return value >= bounds.lowest && value <= bounds.highest ? nullptr : "outside 1 to 10";
    case ValueRange::Track:
        // Stricter than the bounds: 1.5 lies within 0 to 2 but is refused.
        return value == 0 || value == 1 || value == 2 ? nullptr : "not 0, 1 or 2";
    case ValueRange::OpeningAngle:
        return value >= bounds.lowest && value <= bounds.highest ? nullptr : "outside 0 to 1.2";
    }
    return nullptr;
}

int speedWithinRange(double speed)
{
    const ValueBounds bounds = boundsOf(ValueRange::Speed);
    // Clamped before the conversion, so a huge speed or NaN cannot overflow it.
    if (!(speed >= bounds.lowest))
        return static_cast<int>(bounds.lowest);
    if (speed >= bounds.highest)
        return static_cast<int>(bounds.highest);
    // The fraction is dropped, so 3.7 becomes 3.
    return static_cast<int>(speed);
}
