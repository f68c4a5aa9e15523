#pragma once

// The values each field of a world may take, written once: the panel's
// validators and sliders take their bounds from here, and the file reader
// names what lies outside (WorldText.h), so the two never disagree.

/// What a field of the world or of a body accepts on the panel.
enum class ValueRange {
    /// A flag: every value means on or off.
    Any,
    /// Any finite number: positions, velocities, G, the view's centre.
    Finite,
    /// Finite, from 0 to kLargestValue: mass, radius, view size, grid width.
    NonNegative,
    /// 0 to 1, a colour component; the sliders show it in kColourSteps steps.
    Colour,
    /// 1 to 10 whole updates per tick: the speed slider.
    Speed,
    /// 0, 1 or 2: World's tracking modes.
    Track,
    /// 0 to World::kLargestGravityTheta: the gravity tree's opening angle.
    OpeningAngle,
};

/// The panel's bound on its non-negative fields.
constexpr double kLargestValue = 1e300;
/// The steps of a colour slider: a component c shows as c times this.
constexpr int kColourSteps = 255;

struct ValueBounds {
    double lowest;
    double highest;
};

/// The lowest and the highest value `range` takes; ±infinity (themselves
/// refused) where it has no bound.
ValueBounds boundsOf(ValueRange range);

/// Why `value` lies outside `range` ("below 0", "outside 1 to 10"); null when
/// it lies within.
const char* outsideRange(ValueRange range, double value);

/// The speed factor the speed slider shows for `speed`: truncated to whole
/// updates and kept within ValueRange::Speed (NaN gives the lowest). A world
/// runs at this speed once read, so a speed of 1e12 cannot run hours unseen.
int speedWithinRange(double speed);
