/*
 * Moves the camera by writing it into the World itself, so following a target changes the world
 * being shown.
 */
#include "CameraTracking.h"

#include "SceneMath.h"
#include "World.h"

void trackCamera(World& world)
{
    if (world.trackMode == World::kTrackCenterOfMass) {
        const Vector c = world.getCenterOfMass();
        world.viewX = c.x;
        world.viewY = c.y;
        world.viewSize = world.getSize();
    } else if (world.trackMode == World::kTrackSelectedObject) {
        if (const Body* body = world.getBody(world.selectedId)) {
            world.viewX = body->position.x;
            world.viewY = body->position.y;
            world.viewSize = world.getSize();
        }
    }
}

void applyFrameToWorld(World& world)
{
    trackCamera(world);
    // Comes after the tracking because the floor depends on viewSize, which trackCamera may just
    // have changed.
    world.gridWidth = flooredGridWidth(world.gridWidth, world.viewSize);
}
