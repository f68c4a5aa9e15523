/*
 * Runs speed, rounded up, in updates, then reframes the view once.
 */
#include "Clock.h"

#include "Camera.h"
#include "World.h"

int clockTick(World& world, double speed)
{
    int updates = 0;
    for (; speed > updates; ++updates)
        world.update();
    applyFrameToWorld(world);
    return updates;
}
