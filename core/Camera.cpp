#include "Camera.h"

#include "World.h"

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

double flooredGridWidth(double gridWidth, double viewSize)
{
    return gridWidth < viewSize / 100 ? viewSize / 100 : gridWidth;
}

void applyFrameToWorld(World& world)
{
    trackCamera(world);
    world.gridWidth = flooredGridWidth(world.gridWidth, world.viewSize);
}
