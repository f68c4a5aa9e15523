/*
 * Copies the view, tracking and speed settings out of a World and back, and compares two such
 * copies. sameAs() wants each field equal bit for bit, while sameChoices() passes over what the
 * camera code changes by itself: the view in a tracking mode and the raising of the grid to its
 * floor.
 */
#include "ClockInputs.h"

#include "Camera.h"
#include "World.h"

#include <cstring>

namespace {

// Bits, not values: a NaN view size is the same choice as itself.
bool sameBits(double a, double b)
{
    // With == a NaN would differ from itself. By bits, 0.0 and -0.0 differ.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

ClockInputs ClockInputs::of(const World& world)
{
    ClockInputs inputs;
    inputs.viewX = world.viewX;
    inputs.viewY = world.viewY;
    inputs.viewSize = world.viewSize;
    inputs.gridWidth = world.gridWidth;
    inputs.trackMode = world.trackMode;
    inputs.selectedId = world.selectedId;
    inputs.simSpeed = world.simSpeed;
    return inputs;
}

void ClockInputs::applyTo(World& world) const
{
    world.viewX = viewX;
    world.viewY = viewY;
    world.viewSize = viewSize;
    world.gridWidth = gridWidth;
    world.trackMode = trackMode;
    world.selectedId = selectedId;
    world.simSpeed = simSpeed;
}

bool ClockInputs::sameAs(const ClockInputs& other) const
{
    return sameBits(viewX, other.viewX) && sameBits(viewY, other.viewY) && sameBits(viewSize, other.viewSize)
        && sameBits(gridWidth, other.gridWidth) && trackMode == other.trackMode && selectedId == other.selectedId
        && sameBits(simSpeed, other.simSpeed);
}

bool ClockInputs::sameChoices(const ClockInputs& other) const
{
    if (trackMode != other.trackMode || selectedId != other.selectedId || !sameBits(simSpeed, other.simSpeed))
        return false;
    // In these modes the view is left to trackCamera(), so neither it nor the grid is compared.
    if (trackMode == World::kTrackCenterOfMass || trackMode == World::kTrackSelectedObject)
        return true;
    // The view raises the grid to its floor when it draws; that is no choice.
    return sameBits(viewX, other.viewX) && sameBits(viewY, other.viewY) && sameBits(viewSize, other.viewSize)
        && sameBits(flooredGridWidth(gridWidth, viewSize), flooredGridWidth(other.gridWidth, other.viewSize));
}
