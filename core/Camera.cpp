/*
 * Moves the view by writing its centre, size and grid width into the World. applyFrameToWorld()
 * lets the track mode reframe the view first and floors the grid after, since the floor depends on
 * the view size.
 */
#include "Camera.h"

#include "World.h"

#include <cmath>

namespace {

void frameAround(World& world, const Vector& centre)
{
    world.viewX = centre.x;
    world.viewY = centre.y;
    world.viewSize = world.getSize();
}

} // namespace

void frameCenterOfMass(World& world)
{
    frameAround(world, world.getCenterOfMass());
}

bool frameSelectedBody(World& world)
{
    // If no body has the selected id, the view stays where it was.
    const Body* body = world.getBody(world.selectedId);
    if (!body)
        return false;
    frameAround(world, body->position);
    return true;
}

void trackCamera(World& world)
{
    if (world.trackMode == World::kTrackCenterOfMass)
        frameCenterOfMass(world);
    else if (world.trackMode == World::kTrackSelectedObject)
        frameSelectedBody(world);
}

bool cameraFollows(const World& world)
{
    return world.trackMode == World::kTrackCenterOfMass
        || (world.trackMode == World::kTrackSelectedObject && world.getBody(world.selectedId) != nullptr);
}

void zoomAbout(World& world, double factor, double x, double y)
{
    const double size = world.viewSize * factor;
    // Written as !(x > 0) so that a NaN is refused too; the view is then left untouched.
    if (!(factor > 0) || !(size > 0) || !std::isfinite(size))
        return;
    // The centre moves towards the point by what the view shrinks: every
    // point's offset from the fixed point scales with the view.
    world.viewX = x + (world.viewX - x) * factor;
    world.viewY = y + (world.viewY - y) * factor;
    world.viewSize = size;
}

double flooredGridWidth(double gridWidth, double viewSize)
{
    // A view 500 wide gets a grid of at least 5.
    return gridWidth < viewSize / 100 ? viewSize / 100 : gridWidth;
}

void applyFrameToWorld(World& world)
{
    trackCamera(world);
    world.gridWidth = flooredGridWidth(world.gridWidth, world.viewSize);
}
